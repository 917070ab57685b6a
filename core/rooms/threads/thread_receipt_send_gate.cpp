/*
 * Remembers one event id per room and thread and compares the next candidate with it. Asking
 * shouldSend records nothing, so the caller reports a receipt through markSent before the gate
 * closes for that event.
 */
#include "core/rooms/threads/thread_receipt_send_gate.h"

#include "core/media/pending_media_message.h"

namespace tessaly::core {

bool ThreadReceiptSendGate::shouldSend(const QString& roomId, const QString& threadRootId,
                                       const QString& eventId) const
{
    if (roomId.isEmpty() || threadRootId.isEmpty() || eventId.isEmpty())
        return false;
    if (PendingMediaMessage::isLocalId(threadRootId) || PendingMediaMessage::isLocalId(eventId))
        return false;
    const auto sent = sentReceipts_.constFind(key(roomId, threadRootId));
    return sent == sentReceipts_.cend() || *sent != eventId;
}

void ThreadReceiptSendGate::markSent(const QString& roomId, const QString& threadRootId, const QString& eventId)
{
    if (roomId.isEmpty() || threadRootId.isEmpty() || eventId.isEmpty())
        return;
    // Replaces the thread's earlier id: after $a and then $b, only $b is held back.
    sentReceipts_.insert(key(roomId, threadRootId), eventId);
}

} // namespace tessaly::core
