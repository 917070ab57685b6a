import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// Three equally wide shortcuts: add a friend, create a group, the QR code.
Item {
    id: actions

    // addFriend, createGroup, qrCode.
    required property var labels

    implicitHeight: 76

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 8
        Repeater {
            model: [
                {key: "addFriend", icon: "person_add", color: "#3B82F6", route: "/add-friend"},
                {key: "createGroup", icon: "groups", color: "#10B981", route: "/create-group"},
                {key: "qrCode", icon: "qr_code_scanner", color: "#8B5CF6", route: "/add-friend"}
            ]
            delegate: Rectangle {
                required property var modelData
                objectName: "contactsQuick_" + modelData.key
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                Layout.topMargin: 4
                Layout.bottomMargin: 4
                radius: 12
                color: Theme.surface
                border.color: Theme.border
                Column {
                    anchors.centerIn: parent
                    width: parent.width - 8
                    spacing: 4
                    VeskaIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 24
                        height: 24
                        name: modelData.icon
                        color: modelData.color
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: actions.labels[modelData.key] || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.textPrimary
                        font: Theme.labelMedium
                    }
                }
                TapHandler {
                    onTapped: AppRouter.push(modelData.route)
                }
            }
        }
    }
}
