/*
 * Declares the adapter through which notification code acts on a MatrixService and its rooms, seen
 * only as a NotificationSession. The overrides that return a task take their strings by value, so
 * a suspended call does not depend on the caller's variables. The window's callbacks are stored in
 * the object, the session is only referred to.
 */
#pragma once

#include "core/notifications/notification_session.h"

#include <functional>

namespace tessaly::core {

class MatrixService;

// The notification pipeline's view of the session and its rooms; the
// window's navigation comes from the app.
class RoomNotificationSession : public NotificationSession {
public:
    // Either function may be empty: without ready, canNavigate() is false; without open,
    // navigate() does nothing.
    struct Navigation {
        std::function<bool()> ready;
        std::function<void(const QString& route, bool push)> open;
    };

    RoomNotificationSession(MatrixService& session, Navigation navigation);

    std::optional<QString> currentUserId() override;
    QCoro::Task<bool> switchToSavedAccount(QString userId) override;
    bool isRoomMuted(const QString& roomId) override;
    bool isSocialRoom(const QString& roomId) override;
    QCoro::Task<std::optional<SocialTapTarget>> resolveSocialPost(QString eventId, QString roomId) override;
    QCoro::Task<void> sendReadReceipt(QString roomId, QString eventId) override;
    QCoro::Task<void> markRoomRead(QString roomId) override;
    QCoro::Task<void> addReaction(QString roomId, QString eventId, QString key) override;
    QCoro::Task<void> sendText(QString roomId, QString text) override;
    QCoro::Task<void> sendReply(QString roomId, QString eventId, QString text) override;
    QCoro::Task<void> markSocialNotificationsRead(QStringList ids) override;
    QCoro::Task<void> reactToSocialTarget(QString roomId, QString targetId, QString key) override;
    QCoro::Task<void> commentOnSocialPost(QString roomId, QString postId, std::optional<QString> replyToCommentId,
                                          QString text) override;
    // The size is the edge of a square, the timeout is in milliseconds; none after the timeout or
    // without a client.
    QCoro::Task<std::optional<QByteArray>> thumbnail(QString mxcUrl, int size, int timeoutMs) override;
    QCoro::Task<std::optional<QByteArray>> mediaBytes(QString roomId, QString eventId, bool thumbnail,
                                                      int timeoutMs) override;
    bool canNavigate() override;
    void navigate(const QString& route, bool push) override;

private:
    // Not owned: it must outlive this object.
    MatrixService& session_;
    Navigation navigation_;
};

} // namespace tessaly::core
