import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The name and topic of a new space; busy while its creation runs.
Popup {
    id: form
    objectName: "spaceDetailsForm"

    property var labels: ({})
    property bool isPublic: true
    property bool busy: false
    signal createRequested(bool isPublic, string name, string topic)

    function ask(publicSpace) {
        isPublic = publicSpace
        nameField.text = ""
        topicField.text = ""
        open()
        nameField.forceActiveFocus()
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    width: 460
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    padding: 20
    closePolicy: busy ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: Theme.surface; radius: 16 }

    contentItem: ColumnLayout {
        spacing: 12
        Text {
            objectName: "spaceDetailsTitle"
            text: form.isPublic ? form.labels.formTitlePublic : form.labels.formTitlePrivate
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: 18
            color: Theme.textPrimary
        }
        Text { text: form.labels.nameLabel; textFormat: Text.PlainText; font.pixelSize: 13; color: Theme.textSecondary }
        TextField {
            id: nameField
            PlainPlaceholder { field: nameField }
            objectName: "spaceNameField"
            Layout.fillWidth: true
            placeholderText: form.labels.nameHint
        }
        Text { text: form.labels.topicLabel; textFormat: Text.PlainText; font.pixelSize: 13; color: Theme.textSecondary }
        TextField {
            id: topicField
            PlainPlaceholder { field: topicField }
            objectName: "spaceTopicField"
            Layout.fillWidth: true
            placeholderText: form.labels.topicHint
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: "spaceDetailsCancel"
                text: form.labels.cancel
                enabled: !form.busy
                onClicked: form.close()
            }
            Button {
                objectName: "spaceDetailsCreate"
                enabled: !form.busy
                text: form.busy ? "" : form.labels.create
                onClicked: form.createRequested(form.isPublic, nameField.text, topicField.text)
                BusyIndicator {
                    objectName: "spaceDetailsSpinner"
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    running: form.busy
                    visible: form.busy
                }
            }
        }
    }
}
