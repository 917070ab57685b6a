#pragma once

#include "core/rooms/social_alerts/social_event_rules.h"

namespace tessaly::core {

// One decided social alert with the event and people it is about.
struct SocialDispatch {
    SocialAlert alert;
    QString eventId;
    QString roomId;
    QString senderName;
    // Displayable, for the banner.
    std::optional<QString> senderAvatarUrl;
    QString groupLabel;
    bool showMessagePreview = true;
};

// The in-app banner and the desktop notification; for the post the user has
// open in the foreground only the event's notification is withdrawn.
QCoro::Task<void> dispatchSocialNotification(SocialDispatch dispatch);

} // namespace tessaly::core
