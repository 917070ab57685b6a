#pragma once

#include "core/veska/micro_date_time.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tessaly::core {

// Who a social event concerns: its kind ("post", "comment", "reaction",
// "profile_like"), the viewer, its sender and the users it points at.
struct SocialEventParties {
    QString kind;
    QString ownUserId;
    QString senderId;
    QString targetAuthorId;
    QString replyToAuthorId;
    QString bodyText;
    QStringList mentionedUserIds;
    QString myDisplayName;
    QString myLocalpart;
};

// What a story's event content is built from.
struct StoryContentInput {
    std::optional<QString> authorAvatar;
    QString authorId;
    QString authorName;
    std::optional<QString> caption;
    MicroDateTime createdAt;
    QString mediaType; // "m.image", "m.video" or "m.text"
    QString mediaUrl;
};

// Where a reaction goes and what it counts for, as the caller knows it.
struct SocialReactionHints {
    std::optional<QString> roomId;
    // Takes back the user's newest reaction on the target instead.
    bool isRemove = false;
    std::optional<QString> targetAuthorIdHint;
    std::optional<QString> rootPostIdHint;
    std::optional<QString> commentIdHint;
};

} // namespace tessaly::core
