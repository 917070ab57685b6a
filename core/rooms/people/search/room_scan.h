#pragma once

#include "core/rooms/people/search/message_search_records.h"
#include "platform/matrix/room.h"
#include "platform/matrix/sync_changes.h"

#include <QString>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace tessaly::core {

bool isRedactedEvent(const platform::matrix::StoredEvent& event);
// The event an m.replace relation of the event names; none for any other event.
std::optional<std::string> editTargetOf(const platform::matrix::StoredEvent& event);
// The text a search looks in, for a message content; none for a message without one.
std::optional<QString> searchableBody(const nlohmann::ordered_json& content);

// What one room's search has seen and found: each message by the latest
// valid edit of it, redacted ones never.
class RoomScan {
public:
    RoomScan(platform::matrix::Room room, QString query);

    const platform::matrix::Room& room() const { return room_; }
    const QString& query() const { return query_; }
    bool hasBaseMessage(const std::string& eventId) const { return baseMessages_.count(eventId) > 0; }
    std::optional<QDateTime> oldestTimestamp() const;

    void consider(const platform::matrix::StoredEvent& event);
    // Newest first; equal times in no defined order.
    QList<MessageSearchHit> sortedHits() const;

private:
    void refresh(const std::string& baseEventId);
    QString senderName(const std::string& userId) const;

    platform::matrix::Room room_;
    QString query_;
    std::map<std::string, MessageSearchHit> hits_;
    std::map<std::string, platform::matrix::StoredEvent> baseMessages_;
    std::map<std::string, std::map<std::string, platform::matrix::StoredEvent>> edits_;
    // Edit event id to the message it edits.
    std::map<std::string, std::string> editTargets_;
    std::set<std::string> examined_;
    std::optional<long long> oldest_;
    std::optional<QString> roomName_;
};

} // namespace tessaly::core
