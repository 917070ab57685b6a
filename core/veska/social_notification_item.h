#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

namespace tessaly::core {

// One entry of the social notification list; it has no JSON form.
class SocialNotificationItem {
public:
    struct Fields {
        QString id; // unique key, e.g. "profile_like:" followed by the actor's id
        QString postId; // equal to id when there is no post
        std::optional<QString> commentId;
        QString roomId;
        std::optional<QString> groupName;
        QString actorId;
        QString actorName;
        std::optional<QString> actorAvatar;
        QString type; // "comment", "reply", "mention", "reaction", "comment_reaction", "profile_like"
        std::optional<QString> emoji; // for reaction kinds
        std::optional<QString> preview;
        QDateTime createdAt;
        bool isRead = false;
        bool operator==(const Fields&) const = default;
    };

    explicit SocialNotificationItem(Fields fields) : f_(std::move(fields)) {}

    const QString& id() const { return f_.id; }
    const QString& postId() const { return f_.postId; }
    const std::optional<QString>& commentId() const { return f_.commentId; }
    const QString& roomId() const { return f_.roomId; }
    const std::optional<QString>& groupName() const { return f_.groupName; }
    const QString& actorId() const { return f_.actorId; }
    const QString& actorName() const { return f_.actorName; }
    const std::optional<QString>& actorAvatar() const { return f_.actorAvatar; }
    const QString& type() const { return f_.type; }
    const std::optional<QString>& emoji() const { return f_.emoji; }
    const std::optional<QString>& preview() const { return f_.preview; }
    const QDateTime& createdAt() const { return f_.createdAt; }
    bool isRead() const { return f_.isRead; }

    SocialNotificationItem copyWith(bool isRead) const
    {
        Fields fields = f_;
        fields.isRead = isRead;
        return SocialNotificationItem(std::move(fields));
    }

    bool operator==(const SocialNotificationItem&) const = default;

private:
    Fields f_;
};

} // namespace tessaly::core
