#pragma once

#include <QString>
#include <optional>

namespace tessaly::core {

enum class ActivityStatusKind { online, busy, away, hidden };

// What the activity status screen shows and saves; only busy uses the
// presence status message.
struct ActivityStatusSelection {
    ActivityStatusKind kind = ActivityStatusKind::online;

    // Presence is "online", "unavailable" or "offline".
    static ActivityStatusSelection fromMatrix(const QString& presence, const std::optional<QString>& statusMessage);
    QString presence() const;
    QString statusMessage() const;

    bool operator==(const ActivityStatusSelection&) const = default;
};

} // namespace tessaly::core
