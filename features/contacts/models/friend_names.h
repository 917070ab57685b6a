#pragma once

#include "platform/matrix/sync_changes.h"

#include <QString>
#include <optional>

namespace tessaly::features::contacts {

// The part of a user id before the first ":", every "@" removed.
QString friendLocalpart(const QString& userId);

// The name a friend or request shows: the member's display name as the
// client computes it, unless it is empty, starts with "@" or contains "="
// (then the plain localpart). memberState is the room's m.room.member
// state of that user, when the room has one.
QString friendReadableName(const std::optional<platform::matrix::StoredEvent>& memberState, const QString& userId);

} // namespace tessaly::features::contacts
