import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Home

// This computer's crypto store lost what it held: said once, in plain words,
// while sessions and keys are being recovered.
Item {
    property CryptoStoreLossAlertController alert: CryptoStoreLossAlertController {}

    // Made with the first loss and kept, as most starts have none.
    Loader {
        active: alert.open
        sourceComponent: SecurityAlertDialog {
            objectName: "cryptoStoreLossDialog"
            closePolicy: Popup.NoAutoClose
            visible: alert.open

            contentItem: ColumnLayout {
                spacing: 12
                SecurityAlertHeading {
                    objectName: "cryptoStoreLossTitle"
                    text: L10n.cryptoStoreLostTitle
                }
                Text {
                    objectName: "cryptoStoreLossText"
                    Layout.fillWidth: true
                    Layout.leftMargin: 48
                    text: L10n.cryptoStoreLostText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.textSecondary
                }
                Button {
                    objectName: "cryptoStoreLossUnderstood"
                    Layout.alignment: Qt.AlignRight
                    text: L10n.understood
                    flat: true
                    onClicked: alert.dismiss()
                }
            }
        }
    }
}
