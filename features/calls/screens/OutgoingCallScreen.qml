import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Calls

// The page of a call being placed: the callee, the call's progress and the
// cancel button. It gives way to the active call page once the call connects.
CallPage {
    id: screen
    objectName: "outgoingCallScreen"

    property string roomId
    property string calleeUserId
    property string calleeName
    property string calleeAvatarUrl
    property bool isVideo: false

    readonly property OutgoingCallController controller: controller

    OutgoingCallController {
        id: controller
        roomId: screen.roomId
        calleeUserId: screen.calleeUserId
        isVideo: screen.isVideo
        languageCode: L10n.languageCode
        onConnected: screen.replaceWith(Qt.resolvedUrl("ActiveCallScreen.qml"),
                                        {peerName: screen.calleeName, peerAvatarUrl: screen.calleeAvatarUrl,
                                         isVideo: screen.isVideo})
        onCloseRequested: screen.closePage()
        onStartFailed: (text, offerVoice) => {
            // The page goes at once: its navigator carries the snackbar and the retry.
            const navigator = screen.StackView.view
            if (!navigator)
                return
            if (!offerVoice) {
                SnackBar.show(navigator, text, 4000)
                return
            }
            const voiceCall = {roomId: screen.roomId, calleeUserId: screen.calleeUserId,
                               calleeName: screen.calleeName, calleeAvatarUrl: screen.calleeAvatarUrl,
                               isVideo: false}
            const page = Qt.resolvedUrl("OutgoingCallScreen.qml")
            SnackBar.showWithAction(navigator, text, "Gọi thoại", () => navigator.push(page, voiceCall), 8000)
        }
    }
    Component.onCompleted: controller.start()

    ColumnLayout {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: Math.max(48, parent.height * 0.18)
        width: Math.min(parent.width - 48, 420)
        spacing: 20

        CallAvatar {
            objectName: "outgoingCallAvatar"
            Layout.alignment: Qt.AlignHCenter
            avatarUrl: screen.calleeAvatarUrl
            name: screen.calleeName
            ringing: controller.shownState === "ringing"
        }
        Text {
            objectName: "outgoingCallName"
            Layout.fillWidth: true
            Layout.topMargin: 12
            horizontalAlignment: Text.AlignHCenter
            text: screen.calleeName
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 28
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        // The label of the shown state, cross-fading when it changes.
        Item {
            Layout.fillWidth: true
            implicitHeight: stateText.implicitHeight
            Text {
                id: stateText
                objectName: "outgoingCallState"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: controller.stateLabel
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.75)
                font.pixelSize: 17
                Behavior on text {
                    SequentialAnimation {
                        NumberAnimation { target: stateText; property: "opacity"; to: 0; duration: 150 }
                        PropertyAction {}
                        NumberAnimation { target: stateText; property: "opacity"; to: 1; duration: 150 }
                    }
                }
            }
        }
    }

    CallRoundButton {
        objectName: "outgoingCallCancel"
        visible: controller.canCancel
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 56
        iconName: "call_end"
        label: "Hủy"
        onActivated: controller.cancel()
    }
}
