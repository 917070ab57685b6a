#pragma once

#include "core/rooms/timeline/message_enums.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <vector>

namespace tessaly::core {

// A message the user starred, as kept in the account data "im.veska.starred_messages".
struct StarredMessage {
    QString eventId;
    QString roomId;
    QString roomName;
    QString senderId;
    QString senderName;
    QString body;
    QString msgtype = QStringLiteral("text");
    qint64 originTs = 0;
    qint64 starredAt = 0;

    static constexpr std::size_t kMaxKept = 200;
    static constexpr qsizetype kMaxBody = 500;

    // Missing texts are empty, a missing msgtype is "text", missing times 0.
    static StarredMessage fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;
    // A body longer than kMaxBody keeps its start and ends in "…".
    static QString storedBody(const QString& body);
    bool operator==(const StarredMessage&) const = default;
};

// The name a message type is stored under ("text", "image", "poll" ...).
QString messageTypeName(MessageType type);
// The account data content for the list: its first kMaxKept entries.
nlohmann::ordered_json starredMessagesContent(const std::vector<StarredMessage>& messages);

} // namespace tessaly::core
