#pragma once

#include "core/social/records/post_comment.h"
#include "core/social/records/story_item.h"
#include "core/veska/post_dto.h"
#include "core/veska/social_notification_item.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tessaly::core {

// Whether deleted ids (each with the author whose items it hides, empty for anyone's) hide that item.
inline bool hidesDeletedItem(const QHash<QString, QString>& deletedIds, const QString& id, const QString& authorId)
{
    const auto it = deletedIds.constFind(id);
    return it != deletedIds.constEnd() && (it->isEmpty() || *it == authorId);
}

// What one social timeline sync gives the feed; empty without a signed-in client.
struct MatrixSocialTimelineData {
    QList<PostDto> posts; // newest creation time first
    QList<StoryItem> stories; // unexpired, newest first
    QHash<QString, QList<PostComment>> commentsByPost; // each list oldest first
    QList<SocialNotificationItem> notifications; // newest first, all unread
    // Of other users' walls read without joining them: shown on those walls, not in the feed.
    QList<PostDto> readWallPosts;

    // Ids this sync found deleted or taken down, each with the author whose items it hides (empty: anyone's),
    // so that copies held elsewhere go too.
    QHash<QString, QString> deletedIds;
    bool hides(const QString& id, const QString& authorId) const { return hidesDeletedItem(deletedIds, id, authorId); }
};

} // namespace tessaly::core
