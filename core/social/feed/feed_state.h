#pragma once

#include "core/social/records/post_comment.h"
#include "core/social/records/story_item.h"
#include "core/veska/post_dto.h"
#include "core/veska/social_notification_item.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tessaly::core {

// What the social screens show of the signed-in account's feed; replaced whole on every change.
struct FeedState {
    QList<PostDto> posts; // newest first after every sync
    // Of other users' walls read without joining them: shown on those walls only, never in the feed.
    QList<PostDto> readWallPosts;
    QList<StoryItem> stories; // of the last 24 hours
    QHash<QString, QList<PostComment>> commentsByPost;
    bool isLoading = false;
    QString currentFilter = QStringLiteral("ALL");
    QString sortMode = QStringLiteral("LATEST");
    bool isPublicFeedJoined = false;
    QStringList connectedFriendIds;
    QStringList followingUserIds;
    bool isOptInDismissed = false;
    QSet<QString> savedPostIds;
    QList<SocialNotificationItem> notifications;
    // Without repeats, in the order they were read: the device keeps the latest ones.
    QStringList readNotificationIds;
    qint64 lastSeenFeedTimestampMs = 0;

    // A given value replaces the field; none keeps it.
    struct Changes {
        std::optional<QList<PostDto>> posts;
        std::optional<QList<PostDto>> readWallPosts;
        std::optional<QList<StoryItem>> stories;
        std::optional<QHash<QString, QList<PostComment>>> commentsByPost;
        std::optional<bool> isLoading;
        std::optional<QString> currentFilter;
        std::optional<QString> sortMode;
        std::optional<bool> isPublicFeedJoined;
        std::optional<QStringList> connectedFriendIds;
        std::optional<QStringList> followingUserIds;
        std::optional<bool> isOptInDismissed;
        std::optional<QSet<QString>> savedPostIds;
        std::optional<QList<SocialNotificationItem>> notifications;
        std::optional<QStringList> readNotificationIds;
        std::optional<qint64> lastSeenFeedTimestampMs;
    };
    FeedState copyWith(Changes changes) const;

    // The posts of the current filter in the current sort order; me is the signed-in user's id.
    std::vector<PostDto> filteredPosts(const QString& me) const;
    int unreadNotificationsCount() const;
    // The feed entry's marker: unread notifications, others' unviewed stories, or posts and comments of
    // others newer than the last look.
    bool hasUnreadFeedContent(const QString& me) const;

    bool operator==(const FeedState&) const = default;
};

// The feed filters and sort modes; any other filter text shows every post.
namespace feed_filter {
inline const QString all = QStringLiteral("ALL");
inline const QString company = QStringLiteral("COMPANY");
inline const QString pages = QStringLiteral("PAGES");
inline const QString groups = QStringLiteral("GROUPS");
inline const QString friends = QStringLiteral("FRIENDS");
inline const QString myPosts = QStringLiteral("MY_POSTS");
} // namespace feed_filter
namespace feed_sort {
inline const QString latest = QStringLiteral("LATEST");
inline const QString ranked = QStringLiteral("RANKED");
} // namespace feed_sort

// The ids of first, then those of second it lacks, each once.
QStringList unitedIds(const QStringList& first, const QStringList& second);

} // namespace tessaly::core
