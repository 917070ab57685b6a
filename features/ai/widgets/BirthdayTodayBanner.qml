import QtQuick
import Tessaly.App
import Tessaly.Ai

// Today's birthdays above the narrow room list; opens the birthdays screen.
Item {
    id: banner
    // From the text, not from the strip: a hidden parent would hide the strip for good.
    visible: today.text !== ""
    implicitHeight: visible ? strip.implicitHeight + 8 : 0

    BirthdayTodayBannerController { id: today }

    BirthdayBannerStrip {
        id: strip
        objectName: "birthday_today_banner"
        dismissName: "birthday_today_banner_dismiss"
        x: 12
        y: 4
        width: banner.width - 24
        height: implicitHeight
        radius: 10
        text: today.text
        fontSize: 12
        onActivated: AppRouter.push("/ai/birthdays")
        onDismissed: today.dismiss()
    }
}
