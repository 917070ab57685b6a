#pragma once

#include <QString>
#include <nlohmann/json.hpp>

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

    // Missing texts are empty, a missing msgtype is "text", missing times 0.
    static StarredMessage fromJson(const nlohmann::ordered_json& json);
    bool operator==(const StarredMessage&) const = default;
};

} // namespace tessaly::core
