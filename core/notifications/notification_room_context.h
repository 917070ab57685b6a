#pragma once

#include <QString>
#include <optional>

namespace tessaly::core {

// What a notification without the Matrix client knows of its room.
struct NotificationRoomContext {
    QString roomId;
    // As the room list shows it, untrimmed.
    QString displayName;
    std::optional<QString> avatarMxc;
    bool isDirect = false;
    qint64 updatedAtMs = 0;

    bool operator==(const NotificationRoomContext&) const = default;
};

namespace NotificationRoomContextPolicy {

constexpr qint64 kFreshMs = 2'592'000'000;

// At most 30 days old; a time in the future counts as fresh.
bool isFresh(const NotificationRoomContext& context, qint64 nowMs);
bool isSafeDisplayName(const QString& name);
// The trimmed name when safe, else the product title.
QString titleFor(const NotificationRoomContext& context);

} // namespace NotificationRoomContextPolicy
} // namespace tessaly::core
