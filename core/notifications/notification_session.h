#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly::core {

// Where a tapped social notification leads, as the social network resolved its event.
struct SocialTapTarget {
    std::optional<QString> postId;
    std::optional<QString> postRoomId;
    std::optional<QString> commentId;
    std::optional<QString> profileUserId; // opened instead of a post
};

// What the notification pipeline needs of the session, the rooms and the
// router above it; the app installs the one implementation.
class NotificationSession {
public:
    virtual ~NotificationSession() = default;

    virtual std::optional<QString> currentUserId() = 0;
    // Makes a saved account the active one; false when none is saved under that id.
    virtual QCoro::Task<bool> switchToSavedAccount(QString userId) = 0;
    virtual bool isRoomMuted(const QString& roomId) = 0;
    virtual bool isSocialRoom(const QString& roomId) = 0;
    // The post, comment or profile an event of a social room stands for; none when nothing was found.
    virtual QCoro::Task<std::optional<SocialTapTarget>> resolveSocialPost(QString eventId, QString roomId) = 0;

    virtual QCoro::Task<void> sendReadReceipt(QString roomId, QString eventId) = 0;
    virtual QCoro::Task<void> markRoomRead(QString roomId) = 0;
    // Adds the user's reaction; one the user already gave stays as it is.
    virtual QCoro::Task<void> addReaction(QString roomId, QString eventId, QString key) = 0;
    virtual QCoro::Task<void> sendText(QString roomId, QString text) = 0;
    virtual QCoro::Task<void> sendReply(QString roomId, QString eventId, QString text) = 0;
    // The social network's answers: an empty room id leaves the room to the social network.
    virtual QCoro::Task<void> markSocialNotificationsRead(QStringList ids) = 0;
    virtual QCoro::Task<void> reactToSocialTarget(QString roomId, QString targetId, QString key) = 0;
    virtual QCoro::Task<void> commentOnSocialPost(QString roomId, QString postId, std::optional<QString> replyToCommentId,
                                                  QString text) = 0;

    // A thumbnail of the homeserver's media of the signed-in account; none on failure.
    virtual QCoro::Task<std::optional<QByteArray>> thumbnail(QString mxcUrl, int size, int timeoutMs) = 0;
    // An event's attachment (or its thumbnail), decrypted when it is encrypted; none on failure.
    virtual QCoro::Task<std::optional<QByteArray>> mediaBytes(QString roomId, QString eventId, bool thumbnail,
                                                              int timeoutMs) = 0;

    // Whether the app's window can take a navigation now.
    virtual bool canNavigate() = 0;
    // Opens the route; "push" keeps the current page beneath.
    virtual void navigate(const QString& route, bool push) = 0;
};

} // namespace tessaly::core
