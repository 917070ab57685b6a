#pragma once

#include "core/rooms/people/presence/presence_presentation.h"

#include <QDateTime>
#include <QString>

namespace tessaly::core {

enum class PresenceVisualState { online, away, offline, unknown };

struct PresenceFormattedValue {
    QString label;
    PresenceVisualState state = PresenceVisualState::unknown;

    bool operator==(const PresenceFormattedValue&) const = default;
};

// The wording of a presence at a reference time.
struct PresenceFormatter {
    static PresenceFormattedValue format(const PresencePresentation& presence, const QDateTime& reference);
};

} // namespace tessaly::core
