#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace tessaly::core {

struct InAppNotification {
    QString body;
    QString notificationId;
    QString roomId;
    QString title;
    QString type = QStringLiteral("message");
    bool forceShow = false;
    std::optional<QString> avatarUrl;
    std::optional<QString> postId;
    std::optional<QString> roomName;
    std::optional<QString> route;
};

// What became of an item: published, or dropped for the open room, a muted room or the open post.
enum class InAppDelivery { published, roomOpen, roomMuted, postOpen };

// The in-app notification stream. Unless forced, it drops the items of the
// room the user has open and of rooms whose push rule is do-not-notify;
// social items follow the open post instead and are never muted.
class InAppNotificationService : public QObject {
    Q_OBJECT
public:
    static InAppNotificationService& instance();

    InAppDelivery notify(const InAppNotification& notification);

    // Set by whichever view shows a room: the room screen, the desktop frame.
    void setActiveRoomId(const std::optional<QString>& roomId) { activeRoomId_ = roomId; }
    // Withdraws the room only while it is still the active one, so a view
    // going away does not clear the room another view has set since.
    void clearActiveRoomId(const QString& roomId)
    {
        if (activeRoomId_ == roomId)
            activeRoomId_.reset();
    }
    const std::optional<QString>& activeRoomId() const { return activeRoomId_; }
    // Whether a room's push rule is do-not-notify; none mutes nothing.
    void setMutedRoomTest(std::function<bool(const QString& roomId)> isMuted) { isMuted_ = std::move(isMuted); }

    // The post the user has open, set by the post screen; its social items
    // are dropped unless forced. Cleared only by the screen that still holds it.
    const std::optional<QString>& activePostId() const { return activePostId_; }
    void setActivePostId(const QString& postId) { activePostId_ = postId; }
    void clearActivePostId(const QString& postId)
    {
        if (activePostId_ == postId)
            activePostId_.reset();
    }

Q_SIGNALS:
    void published(const tessaly::core::InAppNotification& notification);

private:
    std::optional<QString> activeRoomId_;
    std::function<bool(const QString&)> isMuted_;
    std::optional<QString> activePostId_;
};

} // namespace tessaly::core
