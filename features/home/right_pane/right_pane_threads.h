#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace tessaly::features::home {

// The threads tab's state in the right pane: the list's filter, the thread
// open in the tab and the room's unread thread count its headers show. The
// thread list, the open thread's replies and the reply composer keep their
// own state beside it and follow what the shell tells this object.
class RightPaneThreads : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the right pane's controller")
    // "all", "unread" or "my".
    Q_PROPERTY(QString filter READ filter NOTIFY filterChanged)
    Q_PROPERTY(QString activeRootId READ activeRootId NOTIFY activeThreadChanged)
    Q_PROPERTY(QString activeRoomId READ activeRoomId NOTIFY activeThreadChanged)
    Q_PROPERTY(QString targetEventId READ targetEventId NOTIFY activeThreadChanged)
    Q_PROPERTY(QString searchText READ searchText NOTIFY activeThreadChanged)
    Q_PROPERTY(bool threadOpen READ threadOpen NOTIFY activeThreadChanged)
    Q_PROPERTY(int unreadCount READ unreadCount NOTIFY unreadCountChanged)

public:
    RightPaneThreads(platform::ProviderContainer& providers, QObject* parent);

    QString filter() const { return filter_; }
    QString activeRootId() const { return activeRootId_.value_or(QString()); }
    QString activeRoomId() const { return activeRoomId_.value_or(QString()); }
    QString targetEventId() const { return targetEventId_.value_or(QString()); }
    QString searchText() const { return searchText_.value_or(QString()); }
    bool threadOpen() const { return activeRootId_.has_value(); }
    int unreadCount() const { return unreadCount_; }

    // The header's drop-down.
    Q_INVOKABLE void selectFilter(const QString& filter);
    // The header's back button: the list shows again.
    Q_INVOKABLE void backToList();
    // The header's double tick; the pane tells the count once the marks are made.
    Q_INVOKABLE void markAllRead();

    // What the shell hands over. The room the counts are read for.
    void watchRoom(const QString& roomId);
    // A thread to show, with the event to jump to and the words to highlight.
    void adopt(const QString& roomId, const std::optional<QString>& rootId, const std::optional<QString>& targetEventId,
               const std::optional<QString>& searchText);
    // The pane stands beside another room now: nothing of the old one stays.
    void forgetRoom();

Q_SIGNALS:
    void filterChanged();
    void activeThreadChanged();
    void unreadCountChanged();
    void allMarkedRead(int count);

private:
    void readUnreadCount();

    platform::ProviderContainer& providers_;
    std::vector<platform::Subscription> subscriptions_;
    QString roomId_;
    QString filter_ = QStringLiteral("all");
    std::optional<QString> activeRootId_;
    std::optional<QString> activeRoomId_;
    std::optional<QString> targetEventId_;
    std::optional<QString> searchText_;
    int unreadCount_ = 0;
};

} // namespace tessaly::features::home
