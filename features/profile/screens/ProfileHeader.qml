import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// The own profile's avatar, name, employee chips and Matrix id.
ColumnLayout {
    id: header
    objectName: "profileHeader"

    required property OwnProfileController controller
    signal avatarTapped()
    signal nameTapped()

    spacing: 10

    Item {
        objectName: "profileAvatar"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 20
        implicitWidth: 108
        implicitHeight: 108
        VeskaAvatar {
            anchors.fill: parent
            size: 108
            avatarUrl: header.controller.avatarUrl
            name: header.controller.displayName
        }
        Rectangle {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 34
            height: 34
            radius: 17
            color: Theme.primary
            border.width: 3
            border.color: Theme.background
            VeskaIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                name: "photo_camera"
                color: "white"
            }
        }
        TapHandler {
            onTapped: header.avatarTapped()
        }
    }

    RowLayout {
        objectName: "profileNameLine"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        visible: header.controller.displayName !== ""
        spacing: 6
        Item { Layout.fillWidth: true }
        Text {
            objectName: "profileName"
            Layout.maximumWidth: header.width - 64
            text: header.controller.displayName
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.bold: true
        }
        VeskaIcon {
            width: 18
            height: 18
            name: "edit"
            color: Theme.textSecondary
            HoverHandler { id: nameHover }
            PlainToolTip {
                visible: nameHover.hovered
                text: "Nhấn để đổi Tên hiển thị trên Matrix"
            }
        }
        Item { Layout.fillWidth: true }
        TapHandler {
            onTapped: header.nameTapped()
        }
    }
    Item {
        objectName: "profileNameLoading"
        Layout.alignment: Qt.AlignHCenter
        visible: header.controller.displayName === ""
        implicitWidth: 24
        implicitHeight: 24
        BusyIndicator {
            anchors.centerIn: parent
            width: 18
            height: 18
            running: parent.visible
        }
    }

    Flow {
        objectName: "profileChips"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.preferredHeight: childrenRect.height
        spacing: 6
        // A Flow cannot centre its rows; each row's chips are offset by hand.
        leftPadding: Math.max(0, (width - chipsWidth) / 2)
        readonly property real chipsWidth: {
            let total = 0
            for (let i = 0; i < chipRepeater.count; ++i)
                total += chipRepeater.itemAt(i) ? chipRepeater.itemAt(i).width + spacing : 0
            return Math.min(width, total - spacing)
        }
        Repeater {
            id: chipRepeater
            model: header.controller.chips
            delegate: Rectangle {
                required property var modelData
                objectName: "profileChip_" + modelData.key
                width: chipRow.implicitWidth + 20
                height: 28
                radius: 14
                color: Qt.rgba(modelData.colour.r, modelData.colour.g, modelData.colour.b, 0.1)
                border.color: Qt.rgba(modelData.colour.r, modelData.colour.g, modelData.colour.b, 0.3)
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 6
                    Rectangle {
                        visible: modelData.icon === ""
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: modelData.colour
                    }
                    VeskaIcon {
                        visible: modelData.icon !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        name: modelData.icon
                        color: modelData.colour
                    }
                    Text {
                        objectName: "profileChipText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.text
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.weight: Font.Medium
                    }
                }
            }
        }
    }

    RowLayout {
        objectName: "profileMatrixId"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        visible: header.controller.userId !== ""
        spacing: 6
        Item { Layout.fillWidth: true }
        Text {
            Layout.maximumWidth: header.width - 64
            text: header.controller.userId
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        VeskaIcon {
            width: 14
            height: 14
            name: "copy"
            color: Theme.textSecondary
        }
        Item { Layout.fillWidth: true }
        TapHandler {
            onTapped: header.controller.copyUserId(header)
        }
    }
}
