#pragma once

namespace tessaly::core {

// Send state of an event: a local echo, accepted by the server, seen in a sync, or failed.
enum class MessageStatus { sending, sent, synced, error };

} // namespace tessaly::core
