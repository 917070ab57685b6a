#pragma once

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
class Room;
}

namespace tessaly::core {

// A room member that "@" can name.
struct MentionCandidate {
    QString userId;
    QString displayName;

    bool operator==(const MentionCandidate&) const = default;
};

struct MatrixMentionPayload {
    QString plainText;
    QString htmlText;
    // Each once, in order of first mention, never the sender.
    QStringList userIds;
    bool mentionsRoom = false;
};

// The m.text content of a typed message.
struct MatrixTextContent {
    QString body;
    QString formattedBody;
    // The m.mentions block: "room" and "user_ids" when there are any.
    nlohmann::ordered_json mentions = nlohmann::ordered_json::object();

    // extraContent entries come last and may override the others.
    nlohmann::ordered_json toEventContent(const nlohmann::ordered_json& extraContent = nullptr) const;
};

// "@" and a member's name becomes a link to that member, longer names tried
// first; "@" and a room-wide keyword becomes "@room".
MatrixMentionPayload buildMentionPayload(std::vector<MentionCandidate> candidates,
                                         const std::optional<QString>& ownUserId, const QString& text);
// The room-wide keyword that starts the text after an "@", as written.
std::optional<QString> matchRoomWideKeyword(const QString& rest);
// Whether a received message content names the user: its m.mentions block
// (the room or the user's id), else the user's id in its body.
bool mentionsUser(const nlohmann::ordered_json& content, const QString& userId);
// The content of a text for a room, with the room's members as candidates.
MatrixTextContent buildTextContent(const platform::matrix::Room& room, const QString& ownUserId, const QString& text);

} // namespace tessaly::core
