#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace tessaly::core {

struct InAppNotification {
    QString body;
    QString notificationId;
    QString roomId;
    QString title;
    QString type = QStringLiteral("message");
    bool forceShow = false;
    std::optional<QString> roomName;
    std::optional<QString> avatarUrl;
};

// The in-app notification stream. Items of the room the user has open are
// dropped unless forced; dropping muted rooms is the caller's.
class InAppNotificationService : public QObject {
    Q_OBJECT
public:
    static InAppNotificationService& instance();

    void notify(const InAppNotification& notification);

    // Set and cleared by the room screen.
    void setActiveRoomId(const std::optional<QString>& roomId) { activeRoomId_ = roomId; }
    const std::optional<QString>& activeRoomId() const { return activeRoomId_; }

Q_SIGNALS:
    void published(const tessaly::core::InAppNotification& notification);

private:
    std::optional<QString> activeRoomId_;
};

} // namespace tessaly::core
