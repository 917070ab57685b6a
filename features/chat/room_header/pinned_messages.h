#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tessaly::core {
class MatrixRoomService;
struct TimelineState;
} // namespace tessaly::core

namespace tessaly::features::chat {

// The room's pinned messages that can be shown, in the pinned order: each id
// is looked up in the service's cached messages and the timeline state (the
// state's copy wins), then in the service's open timeline; ids found nowhere
// and redacted messages are left out.
std::vector<core::TimelineMessage> resolvePinnedMessages(const QStringList& pinnedIds, const QString& roomId,
                                                         core::MatrixRoomService* service,
                                                         const core::TimelineState* state);

// The summary of a pinned message on its card.
QString pinnedCardText(const core::TimelineMessage& message);

// The sender as a pinned card names him: the display name, else the id's local part.
QString pinnedSenderName(const core::TimelineMessage& message);

} // namespace tessaly::features::chat
