import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One row of the feed's sheets: avatar, title with an optional badge,
// subtitle on one line, a trailing icon or item.
ItemDelegate {
    id: row

    property string avatarUrl
    property string title
    property string badge
    property string subtitle
    property string trailingIcon: "chevron_right"
    default property alias trailing: trailingHolder.data

    width: ListView.view ? ListView.view.width : implicitWidth
    padding: 10
    background: Rectangle { color: row.down || row.hovered ? Theme.accentSurface : "transparent" }
    leftPadding: 16
    rightPadding: 12

    contentItem: RowLayout {
        spacing: 12
        VeskaAvatar {
            size: 40
            avatarUrl: row.avatarUrl
            name: row.title
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: "rowTitle"
                    Layout.fillWidth: row.badge.length === 0
                    Layout.maximumWidth: row.width - 160
                    text: row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Theme.textPrimary
                }
                Rectangle {
                    objectName: "rowBadge"
                    visible: row.badge.length > 0
                    implicitWidth: badgeText.implicitWidth + 10
                    implicitHeight: badgeText.implicitHeight + 4
                    radius: 6
                    color: Theme.accentSurface
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: row.badge
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 10
                        font.bold: true
                        color: Theme.accentText
                    }
                }
                Item { Layout.fillWidth: row.badge.length > 0 }
            }
            Text {
                objectName: "rowSubtitle"
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.textSecondary
            }
        }
        Item {
            id: trailingHolder
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            Layout.alignment: Qt.AlignVCenter
        }
        VeskaIcon {
            visible: row.trailingIcon.length > 0
            width: 20
            height: 20
            name: row.trailingIcon
            color: Theme.textSecondary
        }
    }
}
