#pragma once

#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

// Where a notification leads; travels with every card as JSON text.
struct NotificationPayload {
    std::optional<QString> roomId;
    std::optional<QString> eventId;
    std::optional<QString> sender;
    std::optional<QString> senderDisplayName;
    std::optional<QString> body;
    std::optional<QString> roomName;
    std::optional<QString> route;
    std::optional<QString> targetUserId;
    std::optional<QString> socialPostId;
    std::optional<QString> socialCommentId;
    std::optional<QString> socialKind;
    bool isEncrypted = false;
    nlohmann::ordered_json extras = nlohmann::ordered_json::object();

    bool isSocial() const;
    nlohmann::ordered_json toMap() const;
    // Every field, for a push tap kept until the app can navigate.
    QString encodeNavigationPayload() const;
    // Only the non-empty target fields: what a shown card carries.
    QString encodeLocalNavigationPayload() const;

    // Throws std::invalid_argument when a read key holds no text.
    static NotificationPayload fromMap(const nlohmann::ordered_json& map);
    // Text that is no JSON object reads as a bare room id.
    static NotificationPayload decode(const QString& text);
};

// The route a tap opens; none when the payload names nothing. isSocialRoom
// tells the social network's rooms.
std::optional<QString> resolveNavigationTarget(const NotificationPayload& payload,
                                               const std::function<bool(const QString&)>& isSocialRoom);

// One path segment, every reserved character percent-encoded.
QString encodeRouteSegment(const QString& text);

} // namespace tessaly::core
