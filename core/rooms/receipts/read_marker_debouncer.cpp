/*
 * Decides per room whether a read marker may go out now, holding back the newest event that came
 * too early. Callers report each send through markSent(), since shouldSendNow() records none
 * itself.
 */
#include "core/rooms/receipts/read_marker_debouncer.h"

namespace tessaly::core {

bool ReadMarkerDebouncer::shouldSendNow(const QString& roomId, const QString& eventId)
{
    if (eventId.isEmpty() || lastSentEventIds_.value(roomId) == eventId)
        return false;
    const auto sentAt = lastSentAt_.constFind(roomId);
    if (sentAt == lastSentAt_.cend())
        return true;
    // After a send at 0.0 s, an event at 0.4 s is held and one at 0.8 s replaces it; at exactly
    // 1.0 s sending is allowed again.
    if (now_() - *sentAt < kInterval) {
        pendingEventIds_.insert(roomId, eventId);
        return false;
    }
    pendingEventIds_.remove(roomId);
    return true;
}

void ReadMarkerDebouncer::markSent(const QString& roomId, const QString& eventId)
{
    lastSentEventIds_.insert(roomId, eventId);
    lastSentAt_.insert(roomId, now_());
    // A different event held back meanwhile stays pending.
    if (pendingEventIds_.value(roomId) == eventId)
        pendingEventIds_.remove(roomId);
}

std::optional<QString> ReadMarkerDebouncer::pendingEventId(const QString& roomId) const
{
    const auto it = pendingEventIds_.constFind(roomId);
    if (it == pendingEventIds_.cend())
        return std::nullopt;
    return *it;
}

void ReadMarkerDebouncer::reset()
{
    lastSentEventIds_.clear();
    lastSentAt_.clear();
    pendingEventIds_.clear();
}

} // namespace tessaly::core
