import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A centred system notice: an icon by its kind, its text, an action when
// one is given, and its time.
Item {
    id: notice
    property string text
    property string kind: "info"
    property string timeText
    // Empty for none.
    property string actionText
    signal actionTriggered()
    readonly property color iconColour: kind === "joined" ? "#10B981"
                                      : kind === "left" || kind === "identity" ? "#EF4444"
                                      : Theme.isDark ? "#93C5FD" : Theme.primary
    readonly property string iconName: kind === "joined" ? "person_add"
                                     : kind === "left" ? "remove_circle_outline"
                                     : kind === "profile" ? "account_circle"
                                     : kind === "identity" ? "gpp_maybe" : "info_outline"
    visible: text.length > 0
    implicitHeight: visible ? pill.height + 8 : 0

    TextMetrics {
        id: metrics
        text: notice.text
        font.pixelSize: 11
        font.weight: Font.Medium
    }
    Rectangle {
        id: pill
        anchors.centerIn: parent
        width: content.implicitWidth + 24
        height: content.implicitHeight + 10
        radius: height / 2
        color: Qt.rgba(notice.iconColour.r, notice.iconColour.g, notice.iconColour.b, 0.08)
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6
            VeskaIcon {
                objectName: "noticeIcon"
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                name: notice.iconName
                color: notice.iconColour
            }
            Text {
                objectName: "noticeText"
                anchors.verticalCenter: parent.verticalCenter
                // At most 560 px for the whole pill.
                width: Math.min(metrics.advanceWidth + 2, Math.min(560, notice.width) - 24 - 14 - time.implicitWidth - 12
                                                            - (action.visible ? action.implicitWidth + 6 : 0))
                text: notice.text
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: Theme.textSecondary
                font.pixelSize: 11
                font.weight: Font.Medium
            }
            Text {
                id: action
                objectName: "noticeAction"
                visible: notice.actionText.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: notice.actionText
                textFormat: Text.PlainText
                color: notice.iconColour
                font.pixelSize: 11
                font.bold: true
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: notice.actionTriggered()
                }
            }
            Text {
                id: time
                anchors.verticalCenter: parent.verticalCenter
                text: notice.timeText
                textFormat: Text.PlainText
                color: Theme.textTertiary
                font.pixelSize: 9
            }
        }
    }
}
