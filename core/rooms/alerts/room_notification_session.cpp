/*
 * Carries out what the notification pipeline asks of the session, such as switching accounts,
 * answering, reacting and loading images, by handing it to the room and social services. Actions
 * on a room go through roomsOf with this object's session, while the questions about a room use
 * only a room service that already exists and answer no without one. Both image loads run through
 * within, which turns a timeout into no bytes and catches nothing else. Window navigation goes to
 * the two callbacks given at construction.
 */
#include "core/rooms/alerts/room_notification_session.h"

#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/utils/with_timeout.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {
namespace {

MatrixRoomService& roomsOf(MatrixService& session) { return MatrixRoomService::instance(session); }

// The work's bytes, or none after the limit.
QCoro::Task<std::optional<QByteArray>> within(std::function<QCoro::Task<std::optional<QByteArray>>()> work, int limitMs)
{
    // Shared with the fill task, so that work still running after the limit has a valid place to
    // write its bytes.
    auto result = std::make_shared<std::optional<QByteArray>>();
    // The timed task carries no value of its own; the bytes leave it through result.
    std::function<QCoro::Task<void>()> fill = [work, result]() -> QCoro::Task<void> { *result = co_await work(); };
    try {
        co_await awaitWithin(std::move(fill), std::chrono::milliseconds(limitMs));
    } catch (const TimeoutError&) {
        // Bytes that arrive after this point are dropped: the caller has its answer already.
        co_return std::nullopt;
    }
    co_return *result;
}

} // namespace

RoomNotificationSession::RoomNotificationSession(MatrixService& session, Navigation navigation)
    : session_(session), navigation_(std::move(navigation))
{
}

std::optional<QString> RoomNotificationSession::currentUserId() { return session_.userId(); }

QCoro::Task<bool> RoomNotificationSession::switchToSavedAccount(QString userId)
{
    const QList<MatrixAccountSession> saved = co_await session_.getSavedAccounts();
    // The saved list is checked before anything is switched, so an unknown user id leaves the
    // current account as it is. An empty list gives false as well. Errors of switchAccount are not
    // caught here and reach the caller.
    if (std::none_of(saved.begin(), saved.end(), [&](const auto& account) { return account.userId() == userId; }))
        co_return false;
    co_await session_.switchAccount(userId);
    co_return true;
}

bool RoomNotificationSession::isRoomMuted(const QString& roomId)
{
    MatrixRoomService* rooms = MatrixRoomService::existing();
    // The room must be known to the service before its rule is asked; an unknown room counts as
    // not muted, and so does any rule state other than dontNotify.
    return rooms && rooms->getRoomById(roomId) && rooms->getRoomPushRuleState(roomId) == RoomPushRuleState::dontNotify;
}

bool RoomNotificationSession::isSocialRoom(const QString& roomId)
{
    MatrixRoomService* rooms = MatrixRoomService::existing();
    // A missing service and an unknown room both end as an empty room, hence as not social.
    const std::optional<platform::matrix::Room> room = rooms ? rooms->getRoomById(roomId) : std::nullopt;
    return room && MatrixSocialService::isSocialRoom(*room);
}

QCoro::Task<std::optional<SocialTapTarget>> RoomNotificationSession::resolveSocialPost(QString eventId, QString roomId)
{
    const ResolvedSocialPost found = co_await MatrixSocialService::instance().resolveAndFetchPostById(eventId, roomId);
    // A resolved comment id alone is not enough: without a post or a profile there is nothing to
    // open, and the result is none.
    if (!found.post && !found.resolvedProfileUserId)
        co_return std::nullopt;
    SocialTapTarget target{.commentId = found.resolvedCommentId, .profileUserId = found.resolvedProfileUserId};
    // When only a profile was found, the post fields keep their defaults, so a caller must check
    // them before opening a post.
    if (found.post) {
        target.postId = found.post->id();
        target.postRoomId = found.post->roomId();
    }
    co_return target;
}

QCoro::Task<void> RoomNotificationSession::sendReadReceipt(QString roomId, QString eventId)
{
    co_await roomsOf(session_).sendReadReceipt(std::move(roomId), std::move(eventId));
}

QCoro::Task<void> RoomNotificationSession::markRoomRead(QString roomId)
{
    co_await roomsOf(session_).markAsRead(std::move(roomId));
}

QCoro::Task<void> RoomNotificationSession::addReaction(QString roomId, QString eventId, QString key)
{
    // The service takes the event, the key and then the room, unlike this method. All three are
    // strings, so a swapped pair would still compile.
    co_await roomsOf(session_).addReaction(std::move(eventId), std::move(key), std::move(roomId));
}

QCoro::Task<void> RoomNotificationSession::sendText(QString roomId, QString text)
{
    co_await roomsOf(session_).sendTextMessage(std::move(roomId), std::move(text));
}

QCoro::Task<void> RoomNotificationSession::sendReply(QString roomId, QString eventId, QString text)
{
    // The order is turned round here too: text, event, room.
    co_await roomsOf(session_).sendReply(std::move(text), std::move(eventId), std::move(roomId));
}

QCoro::Task<void> RoomNotificationSession::markSocialNotificationsRead(QStringList ids)
{
    co_await MatrixSocialService::instance().markNotificationsReadInAccountData(std::move(ids));
}

QCoro::Task<void> RoomNotificationSession::reactToSocialTarget(QString roomId, QString targetId, QString key)
{
    SocialReactionHints hints;
    // An empty room id means unknown, so the hint is left unset and not filled with an empty id.
    if (!roomId.isEmpty())
        hints.roomId = roomId;
    co_await MatrixSocialService::instance().sendReaction(std::move(key), std::move(targetId), hints);
}

QCoro::Task<void> RoomNotificationSession::commentOnSocialPost(QString roomId, QString postId,
                                                               std::optional<QString> replyToCommentId, QString text)
{
    // Here as well an empty room id is passed on as no room.
    const std::optional<QString> room = roomId.isEmpty() ? std::nullopt : std::optional<QString>(roomId);
    co_await MatrixSocialService::instance().addComment(std::move(postId), std::move(replyToCommentId), room, std::move(text));
}

QCoro::Task<std::optional<QByteArray>> RoomNotificationSession::thumbnail(QString mxcUrl, int size, int timeoutMs)
{
    platform::matrix::MatrixClient* client = session_.clientOrNull();
    if (!client)
        co_return std::nullopt;
    // The fetch holds its own share of the API object, so a request under way does not depend on
    // the client staying alive.
    std::shared_ptr<platform::matrix::MatrixApi> api = client->api();
    std::function<QCoro::Task<std::optional<QByteArray>>()> fetch = [api, mxcUrl,
                                                                     size]() -> QCoro::Task<std::optional<QByteArray>> {
        // One size serves as width and height: 96 asks for 96 by 96.
        co_return co_await api->thumbnailMedia(mxcUrl.toStdString(), size, size);
    };
    std::optional<QByteArray> bytes = co_await within(std::move(fetch), timeoutMs);
    co_return bytes;
}

QCoro::Task<std::optional<QByteArray>> RoomNotificationSession::mediaBytes(QString roomId, QString eventId, bool,
                                                                           int timeoutMs)
{
    // The attachment itself: the preview shrinks it.
    MatrixRoomService* rooms = MatrixRoomService::existing();
    // Without a room service there is nothing to download from, so the call ends before the time
    // limit starts to run.
    if (!rooms)
        co_return std::nullopt;
    std::function<QCoro::Task<std::optional<QByteArray>>()> fetch = [rooms, roomId, eventId] {
        return rooms->downloadAttachmentBytes(roomId, eventId);
    };
    std::optional<QByteArray> bytes = co_await within(std::move(fetch), timeoutMs);
    co_return bytes;
}

// The first test guards the second, because calling an empty std::function throws.
bool RoomNotificationSession::canNavigate() { return navigation_.ready && navigation_.ready(); }

// Does nothing without an open callback. It does not ask ready itself, so a caller that cares
// checks canNavigate() first.
void RoomNotificationSession::navigate(const QString& route, bool push)
{
    if (navigation_.open)
        navigation_.open(route, push);
}

} // namespace tessaly::core
