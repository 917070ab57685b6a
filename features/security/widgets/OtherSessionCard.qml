import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// Another session of the account: its name, id, trust and last activity,
// its actions, or a check box in selection mode.
Rectangle {
    id: card

    property var session: ({})
    property bool selectionMode: false
    property bool removalRunning: false
    readonly property bool selected: session.selected === true
    readonly property color trustColor: session.verified ? Theme.success : "#FFA000"
    signal toggle()
    signal rename()
    signal showKeys()
    signal verify()
    signal signOut()

    objectName: "otherSession_" + (session.deviceId || "")
    implicitHeight: content.implicitHeight + 28
    radius: 14
    color: selected ? Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.06) : Theme.surface
    border.width: selected ? 2 : 1
    border.color: selected ? Theme.error : Theme.border

    MouseArea {
        anchors.fill: parent
        enabled: card.selectionMode && !card.removalRunning
        onClicked: card.toggle()
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 14
        spacing: 8

        RowLayout {
            spacing: 12
            CheckBox {
                id: check
                objectName: "sessionCheck"
                visible: card.selectionMode
                enabled: !card.removalRunning
                checked: card.selected
                onClicked: card.toggle()
                indicator: Rectangle {
                    x: check.leftPadding
                    y: (check.height - height) / 2
                    implicitWidth: 20
                    implicitHeight: 20
                    radius: 4
                    border.color: Theme.error
                    color: check.checked ? Theme.error : "transparent"
                    VeskaIcon {
                        anchors.centerIn: parent
                        width: 14
                        height: 14
                        visible: check.checked
                        name: "check"
                        color: "white"
                    }
                }
            }
            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 10
                color: Qt.rgba(card.trustColor.r, card.trustColor.g, card.trustColor.b, 0.14)
                VeskaIcon {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    name: card.session.icon || "devices"
                    color: card.trustColor
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    spacing: 4
                    Text {
                        objectName: "sessionName"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        text: card.session.displayName || ""
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.bold: true
                    }
                    ToolButton {
                        objectName: "sessionRename"
                        implicitWidth: 28
                        implicitHeight: 28
                        ToolTip.visible: hovered
                        ToolTip.text: "Đổi tên"
                        contentItem: VeskaIcon { name: "edit"; color: Theme.textSecondary }
                        onClicked: card.rename()
                    }
                }
                Text {
                    text: "ID: " + (card.session.deviceId || "")
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: "monospace"
                    font.pixelSize: 12
                }
            }
            Rectangle {
                implicitWidth: trustRow.implicitWidth + 14
                implicitHeight: trustRow.implicitHeight + 6
                radius: 10
                color: Qt.rgba(card.trustColor.r, card.trustColor.g, card.trustColor.b, 0.14)
                Row {
                    id: trustRow
                    anchors.centerIn: parent
                    spacing: 4
                    VeskaIcon {
                        width: 14
                        height: 14
                        anchors.verticalCenter: parent.verticalCenter
                        name: card.session.verified ? "shield" : "gpp_maybe"
                        color: card.trustColor
                    }
                    Text {
                        objectName: "sessionTrust"
                        text: card.session.verified ? "Đã xác thực" : "Chưa xác thực"
                        textFormat: Text.PlainText
                        color: card.trustColor
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.bold: true
                    }
                }
            }
        }

        RowLayout {
            spacing: 6
            Text {
                objectName: "sessionActivity"
                text: "Hoạt động: " + ((card.session.lastSeen || "").length > 0 ? card.session.lastSeen : "Chưa có thông tin")
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            VeskaIcon {
                visible: (card.session.lastSeenIp || "").length > 0
                width: 14
                height: 14
                name: "location_on"
                color: Theme.textSecondary
            }
            Text {
                visible: (card.session.lastSeenIp || "").length > 0
                text: card.session.lastSeenIp || ""
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }

        RowLayout {
            visible: !card.selectionMode
            Layout.alignment: Qt.AlignRight
            spacing: 8
            SessionSmallButton {
                objectName: "sessionKeys"
                iconName: "key"
                text: "Xem mã khóa"
                onClicked: card.showKeys()
            }
            SessionSmallButton {
                objectName: "sessionVerify"
                visible: !card.session.verified
                iconName: "verified_user"
                text: "Xác thực"
                onClicked: card.verify()
            }
            SessionSmallButton {
                objectName: "sessionSignOut"
                accent: Theme.error
                iconName: "logout"
                enabled: !card.removalRunning
                text: "Đăng xuất"
                onClicked: card.signOut()
            }
        }
    }
}
