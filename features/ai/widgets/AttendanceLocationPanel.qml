import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The card through which the user agrees to one location capture for the
// attendance check and sees what it gave.
Rectangle {
    id: panel

    // Any object; a different one resets the card.
    property var resetToken: null
    readonly property alias controller: location
    // The captured snapshot as a map, or null when there is none (any more).
    signal locationChanged(var snapshot)

    implicitHeight: content.implicitHeight + 32
    radius: 12
    color: Theme.surface
    border.color: Theme.border

    AttendanceLocationPanelController {
        id: location
        resetToken: panel.resetToken
        onLocationChanged: snapshot => panel.locationChanged(snapshot)
    }

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 10

        Text {
            Layout.fillWidth: true
            text: "Vị trí chỉ được lấy một lần khi bạn đồng ý để kiểm tra chấm công. Không theo dõi nền và không thay đổi kết quả sinh trắc học."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font: Theme.bodyMedium
        }

        ColumnLayout {
            visible: location.loading
            Layout.fillWidth: true
            spacing: 6
            BusyIndicator {
                objectName: "attendanceLocationBusy"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                running: location.loading
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Đang lấy vị trí…"
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font: Theme.bodyMedium
            }
        }

        Text {
            objectName: "attendanceLocationError"
            visible: !location.loading && location.errorText !== ""
            Layout.fillWidth: true
            text: location.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.error
            font: Theme.bodyMedium
        }

        Repeater {
            model: !location.loading && location.captured
                   ? [location.latitudeLine, location.longitudeLine, location.accuracyLine, location.capturedAtLine] : []
            Text {
                objectName: "attendanceLocationLine"
                required property string modelData
                Layout.fillWidth: true
                text: modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font: Theme.bodyMedium
            }
        }

        Button {
            objectName: "attendanceLocationCapture"
            visible: !location.loading
            Layout.fillWidth: true
            readonly property bool again: location.captured || location.errorText !== ""
            text: again ? "Lấy lại vị trí" : "Đồng ý lấy vị trí một lần để kiểm tra chấm công"
            icon.source: again ? "qrc:/qt/qml/Tessaly/Widgets/icons/refresh.svg"
                               : "qrc:/qt/qml/Tessaly/Widgets/icons/my_location.svg"
            onClicked: location.capture()
        }
    }
}
