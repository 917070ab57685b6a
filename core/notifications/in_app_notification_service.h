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
    std::optional<QString> avatarUrl;
    std::optional<QString> postId;
    std::optional<QString> roomName;
    std::optional<QString> route;
};

// The in-app notification stream. Dropping items for the open room or by push
// rule belongs to the notification pipeline; this form publishes every item.
class InAppNotificationService : public QObject {
    Q_OBJECT
public:
    static InAppNotificationService& instance();

    void notify(const InAppNotification& notification) { Q_EMIT published(notification); }

    // The post the user has open, set and cleared by the post screen.
    const std::optional<QString>& openPostId() const { return openPostId_; }
    void setOpenPostId(const QString& postId) { openPostId_ = postId; }
    void clearOpenPostId(const QString& postId)
    {
        if (openPostId_ == postId)
            openPostId_.reset();
    }

Q_SIGNALS:
    void published(const tessaly::core::InAppNotification& notification);

private:
    std::optional<QString> openPostId_;
};

} // namespace tessaly::core
