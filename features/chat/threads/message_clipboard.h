#pragma once

#include "core/media/media_file_actions.h"
#include "core/rooms/timeline/timeline_message.h"

#include <QString>

namespace tessaly::features::chat {

// Copies a thread message: its text, or its picture from the room's media
// (decrypted where needed); the target hears how it went.
void copyMessageOfRoom(core::ToastTarget target, const core::TimelineMessage& message, const QString& roomId);

} // namespace tessaly::features::chat
