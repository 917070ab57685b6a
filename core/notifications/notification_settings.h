#pragma once

namespace tessaly::core {

// Per-user notification settings; the fields other screens add come with them.
struct NotificationSettings {
    bool enableAppBadge = true;
    bool showMessagePreview = true;

    bool operator==(const NotificationSettings&) const = default;
};

} // namespace tessaly::core
