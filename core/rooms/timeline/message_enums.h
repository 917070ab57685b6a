#pragma once

namespace tessaly::core {

// Kind of a timeline row. Positions are stored in room message snapshots:
// append only, never reorder.
enum class MessageType {
    text,
    image,
    video,
    audio,
    file,
    location,
    sticker,
    notice,
    emote,
    encrypted,
    redacted,
    poll,
    task,
    unknown,
    call,
};

// Send state of an event: a local echo, accepted by the server, seen in a sync, or failed.
enum class MessageStatus { sending, sent, synced, error };

// Finer kind of a membership notice; stored by name.
enum class SystemNoticeKind { other, joinLeave, displayNameChange, avatarChange, identityChange };

// Why an encrypted event cannot be read; display texts are chosen by name.
enum class DecryptionFailureKind { missingKey, earlierIndex, integrityFailure, unknown };

// What decryption says of who sent a message: nothing to tell (a clear room,
// or a known device of the sender), a sender it cannot vouch for (an unknown
// or deleted device, a key from the backup or a forward), a device its owner's
// cross-signing identity does not sign, or a key of another sender's device,
// whose words are never shown; or a message that reached an encrypted room in
// the clear, which the server could have written.
enum class MessageAuthenticity { unflagged, notGuaranteed, unsignedDevice, senderMismatch, notEncrypted };

} // namespace tessaly::core
