#pragma once

#include "core/rooms/people/presence/presence_presentation.h"

#include <QString>
#include <optional>

namespace tessaly::core {

enum class ActivityStatusKind { online, busy, away, hidden };

// What the activity status screen shows and saves; only busy uses the
// presence status message.
struct ActivityStatusSelection {
    ActivityStatusKind kind = ActivityStatusKind::online;

    static ActivityStatusSelection fromMatrix(MatrixOwnPresence presence, const std::optional<QString>& statusMessage);
    MatrixOwnPresence presence() const;
    QString statusMessage() const;

    bool operator==(const ActivityStatusSelection&) const = default;
};

} // namespace tessaly::core
