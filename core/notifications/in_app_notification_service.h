#pragma once

#include <QObject>
#include <QString>

namespace tessaly::core {

struct InAppNotification {
    QString body;
    QString notificationId;
    QString roomId;
    QString title;
    QString type = QStringLiteral("message");
    bool forceShow = false;
};

// The in-app notification stream. Dropping items for the open room or by push
// rule belongs to the notification pipeline; this form publishes every item.
class InAppNotificationService : public QObject {
    Q_OBJECT
public:
    static InAppNotificationService& instance();

    void notify(const InAppNotification& notification) { Q_EMIT published(notification); }

Q_SIGNALS:
    void published(const tessaly::core::InAppNotification& notification);
};

} // namespace tessaly::core
