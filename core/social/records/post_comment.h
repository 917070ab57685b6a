#pragma once

#include "core/social/records/reaction_type.h"
#include "core/veska/micro_date_time.h"
#include "core/veska/model_json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tessaly::core {

// One comment of a post; changed only by copying.
class PostComment {
public:
    // Reaction keys as the reaction feature stores them (normally the emoji), in stored order.
    using ReactionCounts = QList<std::pair<QString, qint64>>;
    using ReactionsByUsers = QList<std::pair<QString, QString>>;

    struct Fields {
        QString id; // the origin comment id, the event id, or a local id
        QString postId;
        QString authorId;
        QString authorName;
        std::optional<QString> authorAvatar;
        QString content;
        std::optional<QString> imageUrl;
        std::optional<QString> replyToAuthorName;
        std::optional<QString> replyToCommentId;
        MicroDateTime createdAt;
        qint64 likesCount = 0;
        bool isLiked = false;
        QStringList likedByUsers;
        std::optional<ReactionType> userReaction;
        ReactionCounts reactions;
        ReactionsByUsers reactionsByUsers;
        bool isEdited = false;
        std::optional<MicroDateTime> editedAt;
        bool operator==(const Fields&) const = default;
    };

    // A given value replaces the field; none keeps it, so authorAvatar and editedAt cannot be cleared here.
    struct Changes {
        std::optional<QString> authorAvatar;
        std::optional<QString> authorName;
        std::optional<QString> content;
        std::optional<MicroDateTime> editedAt;
        std::optional<QString> id;
        std::optional<bool> isEdited;
        std::optional<bool> isLiked;
        std::optional<QStringList> likedByUsers;
        std::optional<qint64> likesCount;
        std::optional<ReactionCounts> reactions;
        std::optional<ReactionsByUsers> reactionsByUsers;
        std::optional<ReactionType> userReaction;
        bool clearUserReaction = false; // wins over userReaction
    };

    explicit PostComment(Fields fields) : f_(std::move(fields)) {}

    const QString& id() const { return f_.id; }
    const QString& postId() const { return f_.postId; }
    const QString& authorId() const { return f_.authorId; }
    const QString& authorName() const { return f_.authorName; }
    const std::optional<QString>& authorAvatar() const { return f_.authorAvatar; }
    const QString& content() const { return f_.content; }
    const std::optional<QString>& imageUrl() const { return f_.imageUrl; }
    const std::optional<QString>& replyToAuthorName() const { return f_.replyToAuthorName; }
    const std::optional<QString>& replyToCommentId() const { return f_.replyToCommentId; }
    const MicroDateTime& createdAt() const { return f_.createdAt; }
    qint64 likesCount() const { return f_.likesCount; }
    bool isLiked() const { return f_.isLiked; }
    const QStringList& likedByUsers() const { return f_.likedByUsers; }
    const std::optional<ReactionType>& userReaction() const { return f_.userReaction; }
    const ReactionCounts& reactions() const { return f_.reactions; }
    const ReactionsByUsers& reactionsByUsers() const { return f_.reactionsByUsers; }
    bool isEdited() const { return f_.isEdited; }
    const std::optional<MicroDateTime>& editedAt() const { return f_.editedAt; }

    PostComment copyWith(const Changes& changes) const;

    // Throws ModelJsonError when a value that must have a kind has another.
    static PostComment fromJson(const ModelJson& json);
    ModelJson toJson() const;

    bool operator==(const PostComment&) const = default;

private:
    Fields f_;
};

} // namespace tessaly::core
