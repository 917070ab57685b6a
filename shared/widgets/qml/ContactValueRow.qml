import QtQuick
import Tessaly.Widgets
import QtQuick.Layouts
import Tessaly.App

// A contact value that wraps, with an open action and a copy action.
ContactItemFrame {
    id: row

    property string value
    property string label
    readonly property string shown: value.trim()
    property string openIcon
    property string openTooltip
    property var openAction: null
    property string copyTooltip
    property string copyConfirmation

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            visible: row.label.length > 0
            Layout.fillWidth: true
            text: row.label
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.pixelSize: 12
            elide: Text.ElideRight
        }
        TextEdit {
            Layout.fillWidth: true
            text: row.shown
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: Theme.textPrimary
            font.pixelSize: 14
        }
    }

    Flow {
        Layout.preferredWidth: 66
        spacing: 6
        ContactActionIconButton {
            iconName: row.openIcon
            color: row.accent
            tooltip: row.openTooltip
            tapAction: () => row.openAction(row.shown)
        }
        ContactActionIconButton {
            iconName: "copy"
            color: row.copyColor
            tooltip: row.copyTooltip
            tapAction: () => ContactActions.copy(row, row.shown, row.copyConfirmation)
        }
    }
}
