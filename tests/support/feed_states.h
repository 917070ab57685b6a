#pragma once

#include "core/social/feed/feed_state.h"

#include <QDateTime>
#include <QString>

namespace tessaly::testing {

// Pieces of feed states for the tests of the screens that read the feed.

inline core::SocialNotificationItem feedNotification(const QString& id, const QString& type = QStringLiteral("comment"))
{
    return core::SocialNotificationItem({.id = id,
                                         .postId = QStringLiteral("$post_") + id,
                                         .roomId = QStringLiteral("!wall:example.org"),
                                         .actorId = QStringLiteral("@peer:example.org"),
                                         .actorName = QStringLiteral("Peer"),
                                         .type = type,
                                         .createdAt = QDateTime::currentDateTimeUtc()});
}

// That many notifications, none read.
inline QList<core::SocialNotificationItem> feedNotifications(int count)
{
    QList<core::SocialNotificationItem> items;
    for (int i = 0; i < count; ++i)
        items << feedNotification(QStringLiteral("n") + QString::number(i));
    return items;
}

// A story of another user that the viewer has not seen: the feed then has unread content.
inline core::StoryItem unseenStoryOf(const QString& authorId, const QString& id = QStringLiteral("$story"))
{
    return core::StoryItem{.id = id,
                           .authorId = authorId,
                           .authorName = authorId,
                           .mediaUrl = QStringLiteral("gradient:1"),
                           .createdAt = QDateTime::currentDateTimeUtc()};
}

} // namespace tessaly::testing
