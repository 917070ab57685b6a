#pragma once

#include "core/rooms/sending/message_send_exception.h"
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

enum class MessageCopy { forward, vault };
// Who wrote the message, as the copy's header (and an image copy's caption).
QString copyHeader(MessageCopy copy, const TimelineMessage& message);

// A media copy goes with the message's own file name and MIME type, else with
// ones made up from the time.
struct MediaCopyFile {
    QString name;
    QString mimeType;
};
MediaCopyFile mediaCopyFile(const TimelineMessage& message, qint64 nowMs);
// The diagnostic line before the error of a failed media copy.
QString mediaCopyFailureLine(MessageCopy copy, MessageType type);
// A media copy whose bytes could not be loaded: nothing is sent, not even a link.
MessageSendException mediaBytesUnavailable(MessageCopy copy, MessageType type);

// The personal vault is the joined, encrypted room we created and are the
// only member of; a name alone proves nothing, anyone can name a room so.
bool isPersonalVaultRoom(const platform::matrix::Room& room, const QString& ownUserId);

} // namespace tessaly::core
