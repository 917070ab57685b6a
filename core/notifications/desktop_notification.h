#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tessaly::core {

// One desktop notification as the room service asks for it.
struct DesktopNotification {
    QString body;
    QString title;
    QString eventId;
    QString roomId;
    QString roomName;
    QString senderId;
    QString senderName;
    std::optional<QString> senderAvatarMxc;
    QDateTime receivedAt;
    QString targetUserId;
    bool isSocialNotification = false;
    std::optional<QString> route;
    std::optional<QString> socialPostId;
    std::optional<QString> socialCommentId;
    std::optional<QString> socialKind;
};

// Where desktop notifications appear; every call may throw.
class NotificationDisplay {
public:
    virtual ~NotificationDisplay() = default;
    // False when the notification could not be shown.
    virtual bool show(const DesktopNotification& notification) = 0;
    virtual void withdraw(const QString& eventId, const QString& roomId) = 0;
};

} // namespace tessaly::core
