import QtQuick
import Tessaly.App
import Tessaly.Ai

// The direct chat partner's birthday within a week; opens the card screen.
BirthdayBannerStrip {
    id: banner
    required property string peerUserId
    objectName: "chat_birthday_banner"
    dismissName: "chat_birthday_banner_dismiss"
    text: chat.text
    fontSize: 12.5
    onActivated: AppRouter.push(chat.cardRoute)
    onDismissed: chat.dismiss()

    ChatBirthdayBannerController { id: chat; peerUserId: banner.peerUserId }
}
