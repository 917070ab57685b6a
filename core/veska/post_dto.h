/*
 * Holds one social post as a value without setters: the constructor takes a filled Fields, the
 * accessors only read it, and copyWith makes a new post from the old one plus a Changes. The JSON
 * functions turn the same data into its stored form and back. Author, attachments, poll and event
 * are values of their own held inside the post, so an updated poll or event reaches a post through
 * Changes.
 */
#pragma once

#include "core/veska/micro_date_time.h"
#include "core/veska/model_json.h"
#include "core/veska/post_parts.h"
#include "core/veska/post_visibility.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tessaly::core {

// One social post. Its JSON form is stored and read back.
class PostDto {
public:
    struct Fields {
        QString id; // normally the Matrix event id
        std::optional<QString> roomId;
        std::optional<QString> groupId; // the group's room id when posted to a group
        std::optional<QString> groupName;
        QString content;
        QStringList mediaUrls;
        QStringList mediaTypes; // parallel to mediaUrls
        QList<SocialFileAttachment> fileAttachments;
        PostVisibility visibility = PostVisibility::PUBLIC;
        qint64 likesCount = 0;
        qint64 commentsCount = 0;
        qint64 sharesCount = 0;
        qint64 viewsCount = 0;
        QStringList hashtags;
        QStringList mentions; // mentioned user ids
        std::optional<QString> location;
        bool isPinned = false;
        bool isEdited = false;
        std::optional<MicroDateTime> editedAt;
        MicroDateTime createdAt;
        MicroDateTime updatedAt;
        // PostAuthorDto has no default constructor, so a Fields cannot be created without giving
        // an author.
        PostAuthorDto author;
        bool isLiked = false; // whether the current user reacted
        std::optional<QString> userReaction; // the current user's reaction key
        std::optional<QString> aiSummary;
        std::optional<SocialPollData> pollData;
        std::optional<SocialEventData> eventData;
        bool operator==(const Fields&) const = default;
    };

    // Given fields replace the current ones; others are kept.
    struct Changes {
        std::optional<PostAuthorDto> author;
        std::optional<qint64> commentsCount;
        std::optional<QString> content;
        // An empty optional means keep, so a Changes can set an edit time, a poll or an event but
        // cannot remove one.
        std::optional<MicroDateTime> editedAt;
        std::optional<SocialEventData> eventData;
        std::optional<QList<SocialFileAttachment>> fileAttachments;
        // An empty list is still a given value: it clears the hashtags, while nullopt keeps them.
        std::optional<QStringList> hashtags;
        std::optional<bool> isEdited;
        std::optional<bool> isLiked;
        std::optional<qint64> likesCount;
        // Give mediaTypes together with mediaUrls when the media change, since entry i of one
        // describes entry i of the other.
        std::optional<QStringList> mediaTypes;
        std::optional<QStringList> mediaUrls;
        std::optional<SocialPollData> pollData;
        std::optional<qint64> sharesCount;
        std::optional<MicroDateTime> updatedAt;
        std::optional<QString> userReaction;
        // An empty userReaction already means keep, so removing the reaction needs a flag of its
        // own.
        bool clearUserReaction = false; // wins over userReaction
    };

    explicit PostDto(Fields fields) : f_(std::move(fields)) {}

    // The references returned by these accessors point into this post and must not be used once it
    // is gone, for example after a temporary made by copyWith has ended.
    const QString& id() const { return f_.id; }
    const std::optional<QString>& roomId() const { return f_.roomId; }
    const std::optional<QString>& groupId() const { return f_.groupId; }
    const std::optional<QString>& groupName() const { return f_.groupName; }
    const QString& content() const { return f_.content; }
    const QStringList& mediaUrls() const { return f_.mediaUrls; }
    const QStringList& mediaTypes() const { return f_.mediaTypes; }
    const QList<SocialFileAttachment>& fileAttachments() const { return f_.fileAttachments; }
    PostVisibility visibility() const { return f_.visibility; }
    qint64 likesCount() const { return f_.likesCount; }
    qint64 commentsCount() const { return f_.commentsCount; }
    qint64 sharesCount() const { return f_.sharesCount; }
    qint64 viewsCount() const { return f_.viewsCount; }
    const QStringList& hashtags() const { return f_.hashtags; }
    const QStringList& mentions() const { return f_.mentions; }
    const std::optional<QString>& location() const { return f_.location; }
    bool isPinned() const { return f_.isPinned; }
    bool isEdited() const { return f_.isEdited; }
    const std::optional<MicroDateTime>& editedAt() const { return f_.editedAt; }
    const MicroDateTime& createdAt() const { return f_.createdAt; }
    const MicroDateTime& updatedAt() const { return f_.updatedAt; }
    const PostAuthorDto& author() const { return f_.author; }
    bool isLiked() const { return f_.isLiked; }
    const std::optional<QString>& userReaction() const { return f_.userReaction; }
    const std::optional<QString>& aiSummary() const { return f_.aiSummary; }
    const std::optional<SocialPollData>& pollData() const { return f_.pollData; }
    const std::optional<SocialEventData>& eventData() const { return f_.eventData; }

    PostDto copyWith(const Changes& changes) const;

    // Accepts camelCase keys first, then the snake_case aliases.
    // Throws ModelJsonError when a strictly typed field has another type.
    static PostDto fromJson(const ModelJson& json);
    ModelJson toJson() const;

    // Compares the whole of Fields, counters and the current user's reaction included. Two
    // snapshots of one post with 4 and 5 likes are therefore unequal; compare id() to ask whether
    // they are the same post.
    bool operator==(const PostDto&) const = default;

private:
    Fields f_;
};

} // namespace tessaly::core
