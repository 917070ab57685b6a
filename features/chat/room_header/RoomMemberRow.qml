import QtQml
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One member of the group: avatar, name with the role chip, the role line
// and the options menu.
Rectangle {
    id: row

    // userId, name, avatarUrl, isMe, membership, roleKind, roleLabel, chip, entries.
    required property var member

    signal tapped()
    signal optionChosen(string value)

    readonly property color roleColor: {
        switch (member.roleKind) {
        case "owner": return "#D97706"
        case "deputy": return "#2563EB"
        case "invited": return "#EA580C"
        case "banned": return Theme.error
        default: return Theme.textSecondary
        }
    }

    implicitHeight: 58
    color: tap.pressed ? (Theme.isDark ? "#1E293B" : "#F1F5F9") : "transparent"

    TapHandler {
        id: tap
        onTapped: row.tapped()
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 4
        spacing: 12
        VeskaAvatar {
            size: 38
            avatarUrl: row.member.avatarUrl
            name: row.member.name
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            spacing: 2
            Row {
                id: nameRow
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: "memberName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, nameRow.width - (meLabel.visible ? meLabel.width + 6 : 0)
                                    - (roleChip.visible ? roleChip.width + 6 : 0))
                    text: row.member.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.strikeout: row.member.membership === "ban"
                    color: Theme.textPrimary
                    font.pixelSize: 14
                    font.bold: true
                }
                Text {
                    id: meLabel
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.member.isMe
                    text: "(Bạn)"
                    color: Theme.primary
                    font.pixelSize: 13
                }
                Rectangle {
                    id: roleChip
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.member.chip !== ""
                    width: chipText.implicitWidth + 10
                    height: 18
                    radius: 9
                    color: Qt.rgba(row.roleColor.r, row.roleColor.g, row.roleColor.b, 0.15)
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: row.member.chip
                        textFormat: Text.PlainText
                        color: row.roleColor
                        font.pixelSize: 10
                    }
                }
            }
            Text {
                objectName: "memberRole"
                text: row.member.roleLabel
                textFormat: Text.PlainText
                color: row.roleColor
                font: Theme.bodySmall
            }
        }
        ToolButton {
            objectName: "memberOptions"
            contentItem: VeskaIcon { name: "more_vert"; color: Theme.textSecondary }
            ToolTip.visible: hovered
            ToolTip.text: "Tùy chọn"
            Accessible.name: "Tùy chọn"
            onClicked: menu.popup()
            Menu {
                id: menu
                objectName: "memberMenu"
                Instantiator {
                    model: row.member.entries
                    delegate: AppMenuItem {
                        id: entry
                        required property var modelData
                        objectName: "memberOption_" + modelData.value
                        text: modelData.label
                        topInset: modelData.divided ? 9 : 0
                        topPadding: modelData.divided ? 17 : 8
                        background: Item {
                            Rectangle {
                                visible: entry.modelData.divided
                                width: parent.width
                                height: 1
                                y: 4
                                color: Theme.border
                            }
                            Rectangle {
                                anchors.fill: parent
                                anchors.topMargin: entry.modelData.divided ? 9 : 0
                                color: entry.highlighted ? Theme.accentSurface : "transparent"
                            }
                        }
                        onTriggered: row.optionChosen(modelData.value)
                    }
                    onObjectAdded: (index, object) => menu.insertItem(index, object)
                    onObjectRemoved: (index, object) => menu.removeItem(object)
                }
            }
        }
    }
}
