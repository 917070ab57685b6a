import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A group's call: a new meeting on the organisation's meeting server, whose
// link can be copied, posted into the group or opened at once.
Popup {
    id: dialog

    // RoomCallsController, or a test's stand-in.
    property var calls

    signal notice(string text)

    function ask(video) {
        if (calls.prepareMeeting(video))
            open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 420, 460)
    modal: true
    focus: true
    padding: 20
    background: Rectangle { radius: 16; color: Theme.surface }

    Connections {
        target: dialog.calls
        ignoreUnknownSignals: true
        function onFeedback(text) { dialog.notice(text) }
    }

    contentItem: ColumnLayout {
        spacing: 14
        RowLayout {
            spacing: 10
            Rectangle {
                width: 40
                height: 40
                radius: 20
                color: Theme.accentSurface
                VeskaIcon {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    name: dialog.calls && dialog.calls.meetingVideo ? "videocam" : "phone"
                    color: Theme.primary
                }
            }
            Text {
                objectName: "groupCallTitle"
                Layout.fillWidth: true
                text: dialog.calls && dialog.calls.meetingVideo ? "Cuộc gọi video nhóm" : "Cuộc gọi thoại nhóm"
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font: Theme.titleMedium
            }
        }
        Text {
            objectName: "groupCallText"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: dialog.calls ? dialog.calls.meetingText : ""
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font: Theme.bodyMedium
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 44
            radius: 10
            color: Theme.isDark ? "#1E293B" : "#F1F5F9"
            border.color: Theme.border
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 4
                spacing: 8
                VeskaIcon { width: 18; height: 18; name: "link"; color: Theme.textSecondary }
                Text {
                    objectName: "groupCallLink"
                    Layout.fillWidth: true
                    text: dialog.calls ? dialog.calls.meetingLink : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: "monospace"
                    font.pixelSize: 12
                    color: Theme.textPrimary
                }
                ToolButton {
                    objectName: "groupCallCopy"
                    contentItem: VeskaIcon { name: "copy"; color: Theme.primary }
                    ToolTip.visible: hovered
                    ToolTip.text: "Sao chép liên kết"
                    Accessible.name: "Sao chép liên kết"
                    onClicked: dialog.calls.copyMeetingLink()
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: "groupCallClose"
                text: "Đóng"
                flat: true
                onClicked: dialog.close()
            }
            Button {
                objectName: "groupCallSend"
                text: "Gửi link vào nhóm"
                enabled: !!dialog.calls && !dialog.calls.sendingLink
                onClicked: {
                    dialog.close()
                    dialog.calls.sendMeetingLinkAndJoin()
                }
            }
            Button {
                objectName: "groupCallJoin"
                text: "Tham gia ngay"
                highlighted: true
                onClicked: {
                    dialog.close()
                    dialog.calls.joinMeeting()
                }
            }
        }
    }
}
