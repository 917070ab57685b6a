import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Home

// The own account's identity was replaced: said once, with the way to
// verify this device and nothing that would take the new identity as ours.
Item {
    OwnIdentityAlertController {
        id: identity
        objectName: "ownIdentityAlert"
        onNavigate: location => AppRouter.push(location)
        onChanged: if (open) dialog.active = true
    }

    // Made with the first alert and kept, as most starts have none.
    Loader {
        id: dialog
        active: identity.open
        sourceComponent: SecurityAlertDialog {
            objectName: "ownIdentityAlertDialog"
            closePolicy: Popup.NoAutoClose
            visible: identity.open
            onOpened: identity.shown()

            contentItem: ColumnLayout {
                spacing: 12
                SecurityAlertHeading {
                    objectName: "ownIdentityTitle"
                    text: L10n.ownIdentityChanged
                }
                Text {
                    objectName: "ownIdentityText"
                    Layout.fillWidth: true
                    Layout.leftMargin: 48
                    text: L10n.ownIdentityChangedText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.textSecondary
                }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: 8
                    Button {
                        objectName: "ownIdentityLater"
                        text: L10n.later
                        flat: true
                        onClicked: identity.later()
                    }
                    Button {
                        objectName: "ownIdentityVerify"
                        text: L10n.verifyThisDevice
                        palette.buttonText: "white"
                        background: Rectangle {
                            radius: 8
                            color: "#111827"
                        }
                        onClicked: identity.verify()
                    }
                }
            }
        }
    }
}
