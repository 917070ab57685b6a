import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Calls

// The page of a call offered to the user: who calls, answer, decline,
// decline with a reminder, and decline to write instead. It closes itself
// when the call is over by any other means; it plays no ring tone.
CallPage {
    id: screen
    objectName: "incomingCallScreen"

    property string roomId
    property string callerUserId
    property string callerName: "Cuộc gọi đến"
    property string callerAvatarUrl
    property bool isVideo: false

    readonly property IncomingCallController controller: controller

    // The presenter's presentation of this page is over.
    signal presentationEnded()

    StackView.onRemoved: presentationEnded()

    IncomingCallController {
        id: controller
        roomId: screen.roomId
        callerUserId: screen.callerUserId
        callerName: screen.callerName
        isVideo: screen.isVideo
        onAccepted: screen.replaceWith(Qt.resolvedUrl("ActiveCallScreen.qml"),
                                       {peerName: screen.callerName, peerAvatarUrl: screen.callerAvatarUrl,
                                        isVideo: screen.isVideo})
        onCloseRequested: screen.closePage()
    }

    component TextAction: ToolButton {
        id: action
        property string iconName
        contentItem: Row {
            spacing: 8
            VeskaIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                name: action.iconName
                color: Qt.rgba(1, 1, 1, 0.85)
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: action.text
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.85)
                font.pixelSize: 15
            }
        }
        background: Item {}
    }

    function sendMessage() {
        const location = controller.declineForMessage()
        if (location !== "")
            AppRouter.push(location)
    }

    ColumnLayout {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: Math.max(48, parent.height * 0.16)
        width: Math.min(parent.width - 48, 420)
        spacing: 18

        CallAvatar {
            objectName: "incomingCallAvatar"
            Layout.alignment: Qt.AlignHCenter
            avatarUrl: screen.callerAvatarUrl
            name: screen.callerName
            breathing: true
        }
        Text {
            objectName: "incomingCallName"
            Layout.fillWidth: true
            Layout.topMargin: 16
            horizontalAlignment: Text.AlignHCenter
            text: screen.callerName
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 28
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            objectName: "incomingCallKind"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: screen.isVideo ? L10n.incomingVideoCall : L10n.incomingVoiceCall
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.75)
            font.pixelSize: 17
        }
    }

    ColumnLayout {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        spacing: 28

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 72
            CallRoundButton {
                objectName: "incomingCallDecline"
                iconName: "call_end"
                fill: "#EF4444"
                label: L10n.decline
                onActivated: controller.decline()
            }
            CallRoundButton {
                objectName: "incomingCallAnswer"
                iconName: screen.isVideo ? "videocam" : "phone"
                fill: "#22C55E"
                label: L10n.answer
                onActivated: controller.accept(screen.StackView.view)
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 24
            TextAction {
                objectName: "incomingCallRemindLater"
                iconName: "schedule"
                text: L10n.remindLater
                onClicked: controller.remindLater(screen.StackView.view)
            }
            TextAction {
                objectName: "incomingCallMessage"
                iconName: "sms"
                text: L10n.messageAction
                onClicked: screen.sendMessage()
            }
        }
    }
}
