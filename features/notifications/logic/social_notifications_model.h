#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::notifications {

// The feed's interaction notifications for the page and the popover: the rows
// of the visible list, the counts, the unread-only filter, and what opening,
// marking and refreshing do.
class SocialNotificationsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY changed)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY changed)
    Q_PROPERTY(bool unreadOnly READ unreadOnly WRITE setUnreadOnly NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

public:
    explicit SocialNotificationsModel(QObject* parent = nullptr);

    QVariantList rows() const { return rows_; }
    int totalCount() const { return totalCount_; }
    int unreadCount() const { return unreadCount_; }
    bool unreadOnly() const { return unreadOnly_; }
    void setUnreadOnly(bool unreadOnly);
    bool refreshing() const { return refreshing_; }

    // Marks it read at once and gives the location to open: the sender's wall
    // or the post's page; empty for an unknown id.
    Q_INVOKABLE QString open(const QString& id);
    // The sender's wall; empty for a blank id. Nothing is marked read.
    Q_INVOKABLE static QString senderWall(const QString& senderId);
    Q_INVOKABLE void markAllRead();
    Q_INVOKABLE void refresh();
    // {top, rightInset, width, maxHeight} under the button in its window (its box when laid out).
    Q_INVOKABLE static QVariantMap popoverGeometry(QQuickItem* button, qreal windowWidth, qreal windowHeight);

Q_SIGNALS:
    void changed();

private:
    void follow();

    platform::ProviderContainer* providers_ = nullptr;
    platform::Subscription feed_;
    QVariantList rows_;
    int totalCount_ = 0;
    int unreadCount_ = 0;
    bool unreadOnly_ = false;
    bool refreshing_ = false;
};

} // namespace tessaly::features::notifications
