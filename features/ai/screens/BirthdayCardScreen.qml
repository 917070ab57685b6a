import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// A greeting card for one colleague, sent into the direct chat with them.
Item {
    id: screen
    objectName: "birthdayCardScreen"

    property string userId
    property string displayName
    readonly property BirthdayCardController controller: card
    readonly property bool wide: width >= 900

    BirthdayCardController {
        id: card
        userId: screen.userId
        displayName: screen.displayName
        onSnack: message => SnackBar.show(screen, message, 4000)
        onSent: (message, roomId) => {
            // Bound to the router itself: the action outlives this screen.
            SnackBar.showWithAction(screen, message, "Mở trò chuyện",
                                    AppRouter.push.bind(AppRouter, AppRouter.roomPath(roomId)), 6000)
            AppRouter.canPop() ? AppRouter.pop() : AppRouter.go("/ai/birthdays")
        }
    }

    Rectangle { anchors.fill: parent; color: Theme.background }

    Dialog {
        id: confirmAiCard
        objectName: "birthdayAiCardDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: parent ? Math.min(parent.width - 48, 440) : 0
        modal: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        title: "Để AI vẽ cả thiệp"
        contentItem: ColumnLayout {
            Text {
                Layout.fillWidth: true
                text: "Tên người nhận và lời chúc sẽ được gửi tới dịch vụ AI để vẽ thành tấm thiệp có sẵn chữ. Khác với mẫu có sẵn (chữ in ngay trên máy, không gửi đi). Không đưa thông tin nhạy cảm vào lời chúc."
                wrapMode: Text.Wrap
                font: Theme.bodyMedium
                color: Theme.textPrimary
            }
        }
        footer: DialogButtonBox {
            Button {
                objectName: "birthdayAiCardCancel"
                text: "Huỷ"
                flat: true
                onClicked: confirmAiCard.close()
            }
            Button {
                objectName: "birthdayAiCardContinue"
                text: "Tiếp tục"
                flat: true
                onClicked: {
                    confirmAiCard.close()
                    card.drawFullCard()
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            spacing: 4
            ToolButton {
                objectName: "birthdayCardBack"
                contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
                onClicked: AppRouter.canPop() ? AppRouter.pop() : AppRouter.go("/ai/birthdays")
            }
            Text {
                objectName: "birthdayCardTitle"
                Layout.fillWidth: true
                text: "Thiệp cho " + screen.displayName
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.family: Theme.titleLarge.family
                font.pixelSize: 18
                font.bold: true
                color: Theme.textPrimary
            }
        }

        Flickable {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: content.implicitHeight + 32
            ScrollBar.vertical: ScrollBar {}

            GridLayout {
                id: content
                x: (scroller.width - width) / 2
                y: 16
                width: Math.min(scroller.width - 32, 1000)
                columns: screen.wide ? 2 : 1
                columnSpacing: 24
                rowSpacing: 16

                BirthdayCard {
                    id: preview
                    objectName: "birthdayCardPreview"
                    Layout.alignment: Qt.AlignTop | Qt.AlignHCenter
                    Layout.preferredWidth: Math.min(440, screen.wide ? content.width / 2 : content.width)
                    Layout.preferredHeight: Layout.preferredWidth
                    templateIndex: card.templateIndex
                    recipientName: screen.displayName
                    wish: card.wish.trim()
                    signature: card.signature.trim()
                    background: card.aiBackground
                    picture: card.aiCard
                }

                BirthdayCardControls {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    controller: card
                    recipientName: screen.displayName
                    onAiCardAsked: if (card.readyForAiCard()) confirmAiCard.open()
                    onAiBackgroundAsked: card.paintBackground(screen)
                }
            }
        }
    }
}
