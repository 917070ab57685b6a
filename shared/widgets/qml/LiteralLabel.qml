import QtQuick
import QtQuick.Controls.impl
import QtQuick.Templates as T

// Shows a control's text as written in the style's own label. The style's
// label takes a single "&" as the mark of a shortcut letter and hides it;
// the app has no such shortcuts, so every "&" is doubled on its way there.
// A control that draws its own content item is left alone.
QtObject {
    required property T.AbstractButton control
    readonly property Item label: control.contentItem

    function apply() {
        if (label instanceof IconLabel)
            label.text = Qt.binding(() => control.text.replace(/&/g, "&&"))
    }
    onLabelChanged: apply()
    Component.onCompleted: apply()
}
