import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A list row saying that something loads (with a small spinner) or failed
// (with "Thử lại").
Item {
    id: stateRow

    property string text
    property bool loading: false
    property bool retryable: false

    signal retryRequested()

    implicitHeight: 56

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12
        BusyIndicator {
            visible: stateRow.loading
            running: stateRow.loading
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
        }
        Text {
            objectName: "contactsStateText"
            Layout.fillWidth: true
            text: stateRow.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font: Theme.bodyMedium
        }
        AppButton {
            objectName: "contactsStateRetry"
            visible: stateRow.retryable
            flat: true
            text: "Thử lại"
            onClicked: stateRow.retryRequested()
        }
    }
}
