#pragma once

namespace tessaly::core {

// Per-user notification settings; the fields other screens add come with them.
struct NotificationSettings {
    bool enableAppBadge = true;
    // Chat heads for in-app notifications.
    bool enableChatBubbles = false;
    bool showMessagePreview = true;
    bool enableDirectMessages = true;
    bool enableGroupMessages = true;
    bool enableMentions = true;
    bool enableSocialComments = true;
    bool enableSocialReactions = true;
    bool enableSocialMentions = true;
    bool enableSocialNewPosts = true;

    bool operator==(const NotificationSettings&) const = default;
};

} // namespace tessaly::core
