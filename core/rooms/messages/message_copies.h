#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QString>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::core {

// The text a forwarded text message carries: who wrote it, then its body.
QString forwardedText(const TimelineMessage& message);
// The text a text message saved to the personal vault carries.
QString savedToVaultText(const TimelineMessage& message);
bool isMediaMessage(const TimelineMessage& message);

// The personal vault is the joined, encrypted room we created and are the
// only member of; a name alone proves nothing, anyone can name a room so.
bool isPersonalVaultRoom(const platform::matrix::Room& room, const QString& ownUserId);

} // namespace tessaly::core
