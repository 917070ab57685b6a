/*
 * Carries out what the user does on a system notification, either a tap or one of its action
 * buttons. The payload is decoded, the account it names is made the active one, and then the
 * session performs the action or navigates to a target. While the session cannot navigate, the
 * target waits in pendingNavigation_ until checkPendingNavigation replays it. Social payloads take
 * their own path: a tap first looks for the post behind the event, and an action is tried by
 * executeSocialAction before the plain room handling.
 */
#include "core/notifications/push_notification_service.h"

#include "core/notifications/in_app_notification_service.h"
#include "core/notifications/notification_session.h"
#include "core/notifications/system_notification_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/with_timeout.h"

#include <QTimer>

#include <memory>

namespace tessaly::core {
namespace {

// The same literals are spelled out in actionsFor, which puts the buttons on the card. If the two
// differ, executeAction does not recognise the button and merely opens the target.
const QString kReply = QStringLiteral("veska.action.reply");
const QString kLike = QStringLiteral("veska.action.like");
const QString kMarkRead = QStringLiteral("veska.action.mark_read");

QString trimmed(const std::optional<QString>& text) { return text.value_or(QString()).trimmed(); }

// The social network searches every joined room for the event; a tap waits no longer than this.
constexpr std::chrono::milliseconds kSocialResolveLimit{2200};

} // namespace

void PushNotificationService::handlePayloadTap(const QString& payloadText)
{
    if (payloadText.isEmpty())
        return;
    debugConsole(QStringLiteral("[NOTIFDIAG] isolate=main stage=tap"));
    const NotificationPayload payload = NotificationPayload::decode(payloadText);
    // Emitted before the navigation check, so listeners hear of a tap even when its navigation has
    // to wait.
    Q_EMIT tapped(payload);
    if (!session_ || !session_->canNavigate()) {
        debugConsole(QStringLiteral("[NOTIFDIAG] isolate=main stage=tap_pending"));
        // There is one slot: a later tap replaces a navigation that is still waiting.
        pendingNavigation_ = payload.encodeNavigationPayload();
        return;
    }
    spawn(processTap(payload));
}

void PushNotificationService::checkPendingNavigation()
{
    if (!pendingNavigation_)
        return;
    const NotificationPayload payload = NotificationPayload::decode(*pendingNavigation_);
    // Cleared before the replay is queued, so a second call does not open the same target twice.
    // If the session still cannot navigate by then, performNavigation fills the slot again.
    pendingNavigation_.reset();
    // After the frame that made the navigator.
    QTimer::singleShot(0, this, [this, payload] { spawn(processTap(payload)); });
}

void PushNotificationService::handleNotificationResponse(const SystemNotificationResponse& response)
{
    if (response.payload.isEmpty())
        return;
    debugConsole(QStringLiteral("[NOTIFDIAG] isolate=main stage=action"));
    const NotificationPayload payload = NotificationPayload::decode(response.payload);
    if (!session_ || !session_->canNavigate()) {
        // Only the navigation is kept; the action itself is dropped.
        pendingNavigation_ = payload.encodeNavigationPayload();
        return;
    }
    spawn(executeAction(response.actionId, response.input, payload));
}

// Makes the target account the active one and tells whether the caller may go on. An empty target
// means the notification names no account, so the current one is used.
QCoro::Task<bool> PushNotificationService::actAsTarget(const QString& targetUserId, const QString& what)
{
    if (targetUserId.isEmpty() || session_->currentUserId() == targetUserId)
        co_return true;
    if (!co_await session_->switchToSavedAccount(targetUserId)) {
        debugConsole(QStringLiteral("[NOTIFDIAG] isolate=main stage=account decision=unavailable"));
        co_return false;
    }
    // The active account is read again after the switch, because the switch suspends and its
    // success alone does not show who is active now. Without this check a reply could be sent from
    // another account.
    const QString current = session_->currentUserId().value_or(QString());
    if (current != targetUserId) {
        debugConsole(QStringLiteral("🛡️ [PUSH] Aborting ") + what + QStringLiteral(": active user ") + current
                     + QStringLiteral(" does not match target ") + targetUserId);
        co_return false;
    }
    co_return true;
}

// The payload comes by value, since the caller's copy is gone by the time a suspended coroutine
// resumes. A refused account ends the tap without any navigation.
QCoro::Task<void> PushNotificationService::processTap(NotificationPayload payload)
{
    try {
        if (!co_await actAsTarget(trimmed(payload.targetUserId), QStringLiteral("tap navigation")))
            co_return;
        performNavigation(co_await withSocialRoute(std::move(payload)));
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("⚠️ Notification account resolution failed: ") + errorTypeName(std::current_exception()));
    }
}

// Fills in the route of a social notification and returns other payloads unchanged. An existing
// route wins, and a room id that is itself a path or a social_post: id is left for
// resolveNavigationTarget. Otherwise the session is asked for the post first; if that yields
// nothing, a social room still gets a route built from the payload alone.
QCoro::Task<NotificationPayload> PushNotificationService::withSocialRoute(NotificationPayload payload)
{
    const QString roomId = trimmed(payload.roomId);
    const QString eventId = trimmed(payload.eventId);
    if (!trimmed(payload.route).isEmpty() || roomId.isEmpty() || roomId.startsWith(u'/')
        || roomId.startsWith(QLatin1String("social_post:")))
        co_return payload;
    const bool inSocialRoom = socialRoom(roomId);
    if (!inSocialRoom && !payload.isSocial())
        co_return payload;
    std::optional<QString> route;
    // Only an id with a leading $ is searched for; for any other the fallback below decides.
    if (eventId.startsWith(u'$')) {
        // A search that outlives the limit writes its late answer into this, never into the ended tap.
        const auto found = std::make_shared<std::optional<SocialTapTarget>>();
        std::optional<SocialTapTarget> target;
        try {
            co_await awaitWithin(
                [&]() -> QCoro::Task<void> {
                    // Taken before the first suspension, while the tap still runs.
                    const auto answer = found;
                    NotificationSession* session = session_;
                    const QString event = eventId;
                    const QString room = roomId;
                    *answer = co_await session->resolveSocialPost(event, room);
                },
                kSocialResolveLimit);
            // Reached only when the search ended in time. A timeout throws past this line and
            // leaves target empty, which the code below treats like a search without a result.
            target = *found;
        } catch (const std::exception&) {
            // Too slow or failed: the tap opens what the payload itself names.
        }
        // A profile takes precedence over a post when the answer holds both.
        if (target && target->profileUserId && !target->profileUserId->isEmpty()) {
            route = QStringLiteral("/social-profile/") + encodeRouteSegment(*target->profileUserId);
        } else if (target && target->postId) {
            // Post P in room R with comment C becomes /posts/P?roomId=R&commentId=C, with each
            // part encoded. The notification's own room stands in when the answer names none.
            QString query = QStringLiteral("roomId=") + encodeRouteSegment(target->postRoomId.value_or(roomId));
            if (target->commentId && !target->commentId->isEmpty())
                query += QStringLiteral("&commentId=") + encodeRouteSegment(*target->commentId);
            route = QStringLiteral("/posts/") + encodeRouteSegment(*target->postId) + u'?' + query;
        }
    }
    // Here the event itself is taken as the post; without a usable event id the feed opens. A
    // social payload from a room that is not social gets no route at this point.
    if (!route && inSocialRoom) {
        route = eventId.startsWith(u'$') ? QStringLiteral("/posts/") + encodeRouteSegment(eventId)
                                               + QStringLiteral("?roomId=") + encodeRouteSegment(roomId)
                                         : QStringLiteral("/feed");
    }
    if (route) {
        payload.route = route;
        // A kind the payload already names is kept.
        if (trimmed(payload.socialKind).isEmpty())
            payload.socialKind = QStringLiteral("post");
    }
    co_return payload;
}

// Returns true when the action has been dealt with. False, as for an unknown action or an empty
// reply, tells executeAction to open the target instead.
QCoro::Task<bool> PushNotificationService::executeSocialAction(QString action, QString text, NotificationPayload payload)
{
    const QString roomId = trimmed(payload.roomId);
    const QString eventId = trimmed(payload.eventId);
    // A social_post: id stands for a post, not for a room. "social_post:42" without a separate
    // post id gives postId "42" and an empty room, so no read receipt is sent and the card is
    // cancelled by event alone. In a real room the event id serves as the post id.
    const bool postRoom = roomId.startsWith(QLatin1String("social_post:"));
    const QString room = postRoom ? QString() : roomId;
    QString postId = trimmed(payload.socialPostId);
    if (postId.isEmpty())
        postId = postRoom ? roomId.mid(int(qstrlen("social_post:"))).trimmed() : eventId;
    const QString commentId = trimmed(payload.socialCommentId);
    // The most specific id wins: the comment, then the post, then the event.
    const QString target = !commentId.isEmpty() ? commentId : !postId.isEmpty() ? postId : eventId;
    const std::optional<QString> cardRoom = room.isEmpty() ? std::nullopt : std::optional<QString>(room);
    if (action == kMarkRead) {
        QStringList ids;
        ids << eventId << commentId << postId;
        ids.removeAll(QString());
        co_await session_->markSocialNotificationsRead(ids);
        if (!room.isEmpty() && !eventId.isEmpty())
            co_await session_->sendReadReceipt(room, eventId);
        // The card is withdrawn only after the session calls have finished. If one throws, the
        // card is not cancelled here and the exception reaches executeAction, which opens the
        // target.
        cancelForEvent(eventId, cardRoom);
        co_return true;
    }
    if (action == kLike) {
        if (target.startsWith(u'$'))
            co_await session_->reactToSocialTarget(room, target, QStringLiteral("\u2764\uFE0F"));
        cancelForEvent(eventId, cardRoom);
        co_return true;
    }
    if (action == kReply && !text.isEmpty() && !postId.isEmpty()) {
        // Without a comment id the text is addressed to the post itself.
        const std::optional<QString> replyTo = commentId.isEmpty() ? std::nullopt : std::optional<QString>(commentId);
        co_await session_->commentOnSocialPost(room, postId, replyTo, text);
        cancelForEvent(eventId, cardRoom);
        co_return true;
    }
    co_return false;
}

void PushNotificationService::performNavigation(const NotificationPayload& payload)
{
    // Checked again although the entry points did so already: the account switch and the post
    // search suspend in between, and the session may have changed meanwhile.
    if (!session_ || !session_->canNavigate()) {
        pendingNavigation_ = payload.encodeNavigationPayload();
        return;
    }
    const std::optional<QString> target =
        resolveNavigationTarget(payload, [this](const QString& roomId) { return socialRoom(roomId); });
    if (!target || target->isEmpty())
        return;
    debugConsole(QStringLiteral("[NOTIFDIAG] isolate=main stage=navigate target=") + *target);
    try {
        if (*target == QLatin1String("/feed")) {
            session_->navigate(*target, false);
        } else if (target->startsWith(QLatin1String("/posts/")) || target->startsWith(QLatin1String("/social-profile/"))) {
            session_->navigate(*target, true);
        } else {
            if (const QString roomId = trimmed(payload.roomId); !roomId.isEmpty())
                InAppNotificationService::instance().setActiveRoomId(roomId);
            // Without a size callback the layout test receives -1 by -1, the size of a default
            // QSize.
            const QSize window = windowSize_ ? windowSize_() : QSize();
            session_->navigate(*target, !isDesktopLayout(window.width(), window.height()));
        }
        // Skipped when navigate throws, so a navigation that is still stored survives the error.
        pendingNavigation_.reset();
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("⚠️ Navigation error from notification tap: ") + errorTypeName(std::current_exception()));
    }
}

// Runs one button of a notification under the account it was meant for. A notification without a
// room is ignored. Whatever no branch handles, such as a missing action id or a reply without
// text, ends in performNavigation and so behaves like a tap.
QCoro::Task<void> PushNotificationService::executeAction(std::optional<QString> actionId, QString input,
                                                         NotificationPayload payload)
{
    const QString roomId = trimmed(payload.roomId);
    const QString eventId = trimmed(payload.eventId);
    if (roomId.isEmpty())
        co_return;
    const QString action = actionId.value_or(QString());
    try {
        if (!co_await actAsTarget(trimmed(payload.targetUserId), QStringLiteral("action")))
            co_return;
        const bool social = payload.isSocial() || socialRoom(roomId);
        const QString text = input.trimmed();
        if (social) {
            // After a false answer the branches below are passed over, since each of them requires
            // a chat that is not social, and the target opens.
            const bool answered = co_await executeSocialAction(action, text, payload);
            if (answered)
                co_return;
        }
        if (!social && action == kMarkRead) {
            // Without an event there is nothing to attach a receipt to, so the whole room is
            // marked as read.
            if (eventId.isEmpty())
                co_await session_->markRoomRead(roomId);
            else
                co_await session_->sendReadReceipt(roomId, eventId);
            cancelForEvent(eventId, roomId);
            // Reading clears all of the room's cards, whereas a like or a reply withdraws just the
            // card of its own event.
            cancelForRoom(roomId);
            co_return;
        }
        if (!social && action == kLike) {
            // With no event to react to, the thumb is sent as an ordinary message.
            if (eventId.isEmpty())
                co_await session_->sendText(roomId, QStringLiteral("👍"));
            else
                co_await session_->addReaction(roomId, eventId, QStringLiteral("👍"));
            cancelForEvent(eventId, roomId);
            co_return;
        }
        if (!social && action == kReply && !text.isEmpty()) {
            if (eventId.isEmpty())
                co_await session_->sendText(roomId, text);
            else
                co_await session_->sendReply(roomId, eventId, text);
            cancelForEvent(eventId, roomId);
            co_return;
        }
        performNavigation(payload);
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("⚠️ Error executing notification action ") + action + QStringLiteral(": ")
                     + errorTypeName(std::current_exception()));
        // The user pressed something and should still land somewhere, so a failed action opens its
        // target.
        performNavigation(payload);
    }
}

} // namespace tessaly::core
