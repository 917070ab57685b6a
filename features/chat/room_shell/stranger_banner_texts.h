#pragma once

#include <QString>

namespace tessaly::core {
class L10n;
}

namespace tessaly::features::chat {

// What the invitation banner and its decline confirmation say.
struct StrangerBannerTexts {
    QString heading;
    QString title;
    QString body;
    QString declineLabel;
    QString acceptLabel;
    QString confirmTitle;
    QString confirmText;
    QString confirmButton;
    QString acceptedText;
    QString declinedText;
};

StrangerBannerTexts strangerBannerTexts(bool isGroup, const QString& chatName, const core::L10n& l10n);

} // namespace tessaly::features::chat
