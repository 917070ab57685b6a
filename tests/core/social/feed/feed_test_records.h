/*
 * Makes feed records whose times are ages relative to one clock, and reduces lists of posts or
 * comments to their ids, so that a test can compare both content and order in one expectation.
 */
#pragma once

#include "core/social/feed/feed_state.h"

#include <QDateTime>

namespace tessaly::core {

// Posts, comments and stories for the feed's tests, at times counted from the fake clock.
struct FeedRecords {
    QDateTime now;

    // A larger argument means an older record: ago(1'000) is one second before now, and ago(0) is
    // now itself.
    MicroDateTime ago(qint64 ms) const { return MicroDateTime(now.addMSecs(-ms)); }

    PostDto post(const QString& id, const QString& author, const QString& text, qint64 msAgo = 0,
                 PostVisibility visibility = PostVisibility::PUBLIC, const QString& group = QString()) const
    {
        // An empty group becomes no group at all, not a group with an empty id. The room stays the
        // same even for a group post, and both timestamps are equal, so a post never looks edited.
        return PostDto({.id = id,
                        .roomId = QStringLiteral("!wall:example.org"),
                        .groupId = group.isEmpty() ? std::nullopt : std::optional<QString>(group),
                        .content = text,
                        .visibility = visibility,
                        .createdAt = ago(msAgo),
                        .updatedAt = ago(msAgo),
                        .author = PostAuthorDto({.id = author, .matrixId = author})});
    }

    PostComment comment(const QString& id, const QString& postId, const QString& author, const QString& text,
                        qint64 msAgo = 0) const
    {
        return PostComment({.id = id, .postId = postId, .authorId = author, .authorName = author, .content = text,
                            .createdAt = ago(msAgo)});
    }

    StoryItem story(const QString& id, const QString& author, qint64 msAgo = 0,
                    const QString& media = QStringLiteral("gradient:2")) const
    {
        return StoryItem{.id = id, .authorId = author, .authorName = author, .mediaUrl = media, .createdAt = ago(msAgo)};
    }
};

inline QStringList idsOf(const QList<PostDto>& posts)
{
    QStringList ids;
    for (const PostDto& post : posts)
        ids << post.id();
    return ids;
}

inline QStringList idsOf(const std::vector<PostDto>& posts)
{
    // Copies into a QList so that both containers go through the same loop.
    return idsOf(QList<PostDto>(posts.begin(), posts.end()));
}

inline QStringList commentIdsOf(const QList<PostComment>& comments)
{
    QStringList ids;
    for (const PostComment& comment : comments)
        ids << comment.id();
    return ids;
}

} // namespace tessaly::core
