#pragma once

#include "core/matrix/matrix_social_service/records/post_comment.h"
#include "core/matrix/matrix_social_service/records/story_item.h"
#include "core/veska/post_dto.h"
#include "core/veska/social_notification_item.h"

#include <QHash>
#include <QList>
#include <QString>

namespace tessaly::core {

// What one social timeline sync gives the feed; empty without a signed-in client.
struct MatrixSocialTimelineData {
    QList<PostDto> posts; // newest creation time first
    QList<StoryItem> stories; // unexpired, newest first
    QHash<QString, QList<PostComment>> commentsByPost; // each list oldest first
    QList<SocialNotificationItem> notifications; // newest first, all unread
};

} // namespace tessaly::core
