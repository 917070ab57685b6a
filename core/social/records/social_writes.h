#pragma once

#include "core/veska/micro_date_time.h"
#include "core/veska/post_dto.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly::core {

// What a new post says and where it goes; a target room (a wall or page) wins over the visibility.
struct PostPublication {
    QString content; // final: any feeling line already in front
    std::optional<SocialEventData> eventData;
    std::optional<QString> feeling;
    QList<SocialFileAttachment> fileAttachments;
    QStringList hashtags;
    std::optional<QString> location;
    QStringList mediaTypes;
    QStringList mediaUrls;
    QStringList mentions;
    std::optional<SocialPollData> pollData;
    std::optional<QString> targetGroupName;
    std::optional<QString> targetGroupRoomId;
    PostVisibility visibility = PostVisibility::PUBLIC;
};

// What a comment's event content is built from; the mentions as the caller resolved them.
struct CommentContentInput {
    std::optional<QString> authorAvatar;
    QString authorId;
    QString authorName;
    MicroDateTime createdAt;
    std::optional<QString> imageUrl;
    QString postId;
    std::optional<QString> replyToAuthorName;
    std::optional<QString> replyToCommentId;
    QString content;
    QStringList mentions;
    std::optional<QString> postAuthorId;
    std::optional<QString> replyToAuthorId;
};

// The optional parts of a new comment.
struct CommentExtras {
    std::optional<QString> imageUrl;
    QStringList mentions;
    std::optional<QString> postAuthorId;
    std::optional<QString> replyToAuthorId;
    std::optional<QString> replyToAuthorName;
};

} // namespace tessaly::core
