import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The bar under a thread's root: replies, who answered last and what, and
// whether something is unread. A tap opens the thread.
Rectangle {
    id: bar
    objectName: "threadSummaryBar"

    property alias roomId: summary.roomId
    property alias rootEventId: summary.rootEventId
    property bool isDark: Theme.isDark
    readonly property bool unread: summary.unread

    signal tapped()

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 30
    radius: 8
    color: unread ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, isDark ? 0.22 : 0.12)
                  : (isDark ? "#1E293B" : "#F1F5F9")
    border.width: unread ? 1.2 : 1
    border.color: unread ? Theme.primary : (isDark ? Qt.rgba(1, 1, 1, 0.1) : "#E2E8F0")
    Behavior on color { ColorAnimation { duration: 200 } }
    Accessible.role: Accessible.Button
    Accessible.name: "Mở luồng thảo luận: " + summary.replyCount + " phản hồi"

    ThreadSummaryBarController { id: summary }

    Row {
        id: row
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        VeskaIcon { anchors.verticalCenter: parent.verticalCenter; name: "forum"; width: 14; height: 14; color: Theme.primary }
        Text {
            objectName: "threadSummaryCount"
            anchors.verticalCenter: parent.verticalCenter
            text: summary.replyCount + " phản hồi"
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.bold: true
            color: Theme.accentText
        }
        VeskaAvatar {
            objectName: "threadSummaryAvatar"
            visible: summary.senderAvatar !== ""
            anchors.verticalCenter: parent.verticalCenter
            size: 16
            name: summary.senderName
            avatarUrl: summary.senderAvatar
        }
        Text {
            objectName: "threadSummaryLine"
            visible: text !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 220)
            textFormat: Text.StyledText // sanitised: the controller escapes name and preview
            text: summary.line
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.textSecondary
        }
        Rectangle {
            visible: bar.unread
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: Theme.primary
        }
        Text {
            objectName: "threadSummaryNew"
            visible: bar.unread
            anchors.verticalCenter: parent.verticalCenter
            text: "Mới"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.bold: true
            color: Theme.accentText
        }
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.text: "Mở cuộc thảo luận trong luồng"
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: bar.tapped() }
}
