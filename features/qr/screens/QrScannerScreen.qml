import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Qr

// Reads a QR code with the camera, or from a picture without one; a code
// that names a user closes the scanner and opens that user's profile.
Rectangle {
    id: screen
    objectName: "qrScannerScreen"
    color: "black"

    // The camera view; tests hand in their own frames.
    property Component scanSource: CameraQrScanSource {}
    readonly property var source: sourceLoader.item

    QrScannerController {
        id: controller
        objectName: "qrScannerController"
        view: screen
        languageCode: L10n.languageCode
        onUserFound: userId => screen.openProfile(userId)
        onSignInRefused: signInDialog.open()
    }

    AppBarNavigation {
        id: navigation
        item: screen
    }

    // The profile opens over the window: this screen is gone by then.
    function openProfile(userId) {
        const host = screen.Window.window ? screen.Window.window.contentItem : null
        const opener = host ? profileOpener.createObject(host, {context: host}) : null
        if (opener)
            opener.open({userId: userId})
        if (navigation.canGoBack)
            navigation.navigator.pop()
    }

    Component {
        id: profileOpener
        UserProfileOpener {}
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: controller.title

        ToolButton {
            objectName: "qrTorchButton"
            enabled: !!screen.source && screen.source.torchState !== "unavailable"
            contentItem: VeskaIcon {
                objectName: "qrTorchIcon"
                readonly property string state: screen.source ? screen.source.torchState : "unavailable"
                name: state === "auto" ? "flash_auto" : state === "off" ? "flash_off"
                    : state === "on" ? "flash_on" : "no_flash"
                color: state === "auto" ? "white" : state === "on" ? "#FFEB3B" : "#9E9E9E"
            }
            onClicked: screen.source.toggleTorch()
        }
        ToolButton {
            objectName: "qrCameraButton"
            enabled: !!screen.source && screen.source.hasCamera
            contentItem: VeskaIcon {
                name: screen.source && screen.source.frontCamera ? "camera_front" : "camera_rear"
                color: bar.titleColor
            }
            onClicked: screen.source.switchCamera()
        }
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Loader {
            id: sourceLoader
            objectName: "qrScanSource"
            anchors.fill: parent
            sourceComponent: screen.scanSource
        }
        Binding {
            target: sourceLoader.item
            property: "noCameraText"
            value: controller.noCameraText
        }
        // The camera stops while a code is handled and while the app is not in front.
        Binding {
            target: sourceLoader.item
            property: "running"
            value: !controller.processing && Qt.application.state === Qt.ApplicationActive
        }
        Connections {
            target: sourceLoader.item
            function onDetected(barcodes) { controller.handleDetect(barcodes) }
        }

        VeskaButton {
            objectName: "qrPickPicture"
            visible: !!screen.source && !screen.source.hasCamera
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.verticalCenter
            anchors.topMargin: 48
            iconName: "image"
            text: controller.pickPictureLabel
            pressedAction: () => controller.pickPicture()
        }

        Rectangle {
            objectName: "qrScanHint"
            visible: !controller.processing && !!screen.source && screen.source.hasCamera
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 48
            width: Math.min(parent.width - 48, hintText.implicitWidth + 32)
            height: hintText.implicitHeight + 20
            radius: 12
            color: Qt.rgba(0, 0, 0, 0.6)

            Text {
                id: hintText
                anchors.centerIn: parent
                width: parent.width - 32
                text: controller.hint
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }

        Rectangle {
            objectName: "qrProcessing"
            visible: controller.processing
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.54)

            BusyIndicator {
                anchors.centerIn: parent
                running: parent.visible
            }
        }
    }

    Popup {
        id: signInDialog
        objectName: "qrSignInDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: parent ? Math.min(parent.width - 48, 420) : 0
        modal: true
        padding: 24
        closePolicy: Popup.CloseOnEscape
        onClosed: controller.resume()

        background: Rectangle {
            radius: 16
            color: Theme.background
        }

        contentItem: Column {
            spacing: 16

            VeskaIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 40
                name: "info_outline"
                color: "#FB8C00"
            }
            Text {
                objectName: "qrSignInTitle"
                width: parent.width
                text: controller.signInTitle
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                text: controller.signInText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            VeskaButton {
                objectName: "qrSignInUnderstood"
                anchors.right: parent.right
                text: controller.understood
                pressedAction: () => signInDialog.close()
            }
        }
    }
}
