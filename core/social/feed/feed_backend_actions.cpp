/*
 * Gives FeedBackend's action methods their default bodies, which hand the call to the process-wide
 * services: the social service for posts, comments, stories and relations, the session for
 * profiles and media, and the room service for direct chats. Most return the service's task as it
 * is, so a failure in it reaches the caller unchanged. Methods that await instead have something
 * to add, such as turning a half-done sharing change into an exception or checking that a new chat
 * is held by the client. The class keeps no state for this, so an override of one method leaves
 * the others as they are.
 */
#include "core/social/feed/feed_backend.h"

#include "core/rooms/matrix_room_service.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {
namespace {

// Looked up on each call instead of being kept in a member, so a FeedBackend that overrides the
// methods using it never touches the service.
MatrixSocialService& actionService()
{
    return MatrixSocialService::instance();
}

MatrixService& actionSession()
{
    return MatrixService::instance();
}

// A sharing change that left a step undone fails: a removal may still let the former friend read.
void requireComplete(const FriendSharingOutcome& outcome)
{
    // A complete outcome returns before the table of step names is built, which happens once, at
    // the first incomplete one.
    if (outcome.complete())
        return;
    static const QHash<QString, QString> names = {{QStringLiteral("record"), QStringLiteral("danh sách bạn bè")},
                                                  {QStringLiteral("invitation"), QStringLiteral("lời mời")},
                                                  {QStringLiteral("kick"), QStringLiteral("rời phòng bạn bè")},
                                                  {QStringLiteral("outbound_session"), QStringLiteral("khóa mã hóa mới")}};
    QStringList steps;
    // A step without an entry in the table appears under its own key, so a new step still shows up
    // in the message. With "kick" and "other" unfinished, the text in brackets reads "rời phòng
    // bạn bè, other".
    for (const QString& step : outcome.unfinishedSteps)
        steps << names.value(step, step);
    // Thrown as a plain runtime_error, so the joined text travels in what() as UTF-8 and has to be
    // read back as such.
    throw std::runtime_error(
        (QStringLiteral("Chia sẻ nhật ký chưa hoàn tất (") + steps.join(QStringLiteral(", ")) + u')').toStdString());
}

} // namespace

QCoro::Task<std::optional<MatrixProfile>> FeedBackend::currentUserProfile()
{
    return actionSession().getCurrentUserProfile();
}

std::optional<MatrixProfile> FeedBackend::cachedCurrentUserProfile() const
{
    return actionSession().cachedCurrentUserProfile();
}

std::optional<QString> FeedBackend::cachedDisplayName(const QString& userId)
{
    return actionService().getCachedDisplayName(userId);
}

std::optional<QString> FeedBackend::cachedAvatarUrl(const QString& userId)
{
    return actionService().getCachedAvatarUrl(userId);
}

// Returns a default record in four cases: no client, an empty room id, a room the client does not
// hold, and a user who is not among its members. A caller sees no difference between them and
// should test the fields it needs. Comment authors are looked up this way with an empty id when
// the post has no room.
platform::matrix::RoomMember FeedBackend::memberRecord(const QString& roomId, const QString& userId) const
{
    platform::matrix::MatrixClient* client = actionSession().clientOrNull();
    if (!client || roomId.isEmpty())
        return {};
    // Answers only from what the client holds now; nothing is requested from the server here.
    const std::optional<platform::matrix::Room> room = client->getRoomById(roomId.toStdString());
    if (!room)
        return {};
    // A linear search over the member list, so the cost grows with the room; avoid calling this
    // for every entry of a long list.
    for (const platform::matrix::RoomMember& member : room->members()) {
        if (member.userId == userId.toStdString())
            return member;
    }
    return {};
}

std::optional<QString> FeedBackend::mediaUrl(const std::optional<QString>& mxc) const
{
    return actionSession().mxcToNullableHttpUrl(mxc);
}

// Arguments come by value and are moved on, here and in the methods below. The returned task can
// outlive the caller's own variables, so a reference parameter that the task went on using would
// dangle.
QCoro::Task<PostDto> FeedBackend::publishPost(PostPublication publication)
{
    return actionService().publishPost(std::move(publication));
}

QCoro::Task<std::optional<std::string>> FeedBackend::ownSocialRoom(QString partition)
{
    // The leading false is what keeps this a mere lookup, as the declaration promises; an empty
    // result therefore has to be expected for a user without such a room.
    return actionService().ensureMySocialRoom(false, std::move(partition));
}

QCoro::Task<void> FeedBackend::editPublicPost(QString eventId, QString roomId, PostDto post)
{
    return actionService().editPublicPost(std::move(eventId), std::move(roomId), std::move(post));
}

// For posts kept in the user's account data, which have no room event to edit; editPublicPost
// takes the event and room ids instead.
QCoro::Task<bool> FeedBackend::updatePersonalPost(PostDto post)
{
    return actionService().updatePersonalPostInAccountData(std::move(post));
}

QCoro::Task<SocialDeletionResult> FeedBackend::deletePost(QString authorId, QString postId,
                                                                std::optional<QString> roomId)
{
    return actionService().deletePost(std::move(authorId), std::move(postId), std::move(roomId));
}

QCoro::Task<void> FeedBackend::sendReaction(QString key, QString targetId, SocialReactionHints hints)
{
    return actionService().sendReaction(std::move(key), std::move(targetId), std::move(hints));
}

QCoro::Task<std::optional<QString>> FeedBackend::addComment(QString postId, std::optional<QString> replyToCommentId,
                                                                  std::optional<QString> roomId, QString text,
                                                                  CommentExtras extras)
{
    return actionService().addComment(std::move(postId), std::move(replyToCommentId), std::move(roomId), std::move(text),
                               std::move(extras));
}

QCoro::Task<void> FeedBackend::editComment(QString postId, std::optional<QString> roomId, PostComment comment)
{
    return actionService().editComment(std::move(postId), std::move(roomId), std::move(comment));
}

QCoro::Task<SocialDeletionResult> FeedBackend::deleteComment(QString authorId, QString commentId,
                                                                   std::optional<QString> roomId)
{
    return actionService().deleteComment(std::move(authorId), std::move(commentId), std::move(roomId));
}

QCoro::Task<void> FeedBackend::votePoll(bool allowMultiple, int option, QString postId,
                                              std::optional<QString> roomId)
{
    return actionService().votePollOption(allowMultiple, option, std::move(postId), std::move(roomId));
}

QCoro::Task<void> FeedBackend::rsvpEvent(QString postId, std::optional<QString> roomId, QString status)
{
    return actionService().rsvpEvent(std::move(postId), std::move(roomId), std::move(status));
}

QCoro::Task<void> FeedBackend::savePost(PostDto post)
{
    return actionService().savePostToBookmarks(std::move(post));
}

QCoro::Task<void> FeedBackend::unsavePost(QString postId)
{
    return actionService().removePostFromBookmarks(std::move(postId));
}

// Reads through a static function of the service, so no instance is involved, and the list is
// loaded anew on each call.
std::vector<PostDto> FeedBackend::savedPosts() const
{
    return MatrixSocialService::loadSavedPostsFromAccountData();
}

QCoro::Task<QString> FeedBackend::publishStory(std::optional<QString> caption, QString mediaUrl)
{
    return actionService().publishStory(std::move(caption), std::move(mediaUrl));
}

QCoro::Task<void> FeedBackend::deleteStory(std::optional<QString> authorId, QString storyId)
{
    return actionService().deleteStory(std::move(authorId), std::move(storyId));
}

// Makes or finds the chat, then waits until the client has joined it, because a message can only
// be sent to a room the client holds. An empty result means the chat may exist on the server but
// is not usable yet, so callers must check for it before sendText.
QCoro::Task<QString> FeedBackend::directChatWith(QString userId)
{
    const QString roomId = co_await MatrixRoomService::instance(actionSession()).createDM(std::move(userId));
    // Asked for after the first wait, since the session may have lost or changed its client while
    // the chat was being made.
    platform::matrix::MatrixClient* client = actionSession().clientOrNull();
    // A chat made just now reaches the client with a later sync.
    if (!client)
        co_return QString();
    // A named local lives in the coroutine's frame, so the id stays valid for as long as the wait
    // below lasts.
    const std::string room = roomId.toStdString();
    const bool held = co_await actionService()._waitForJoinedRoom(*client, room);
    if (!held)
        co_return QString();
    co_return roomId;
}

QCoro::Task<void> FeedBackend::sendText(QString roomId, QString text)
{
    // Awaited instead of returned, so anything the service's task yields is dropped and only
    // completion or an exception gets through.
    co_await MatrixRoomService::instance(actionSession()).sendTextMessage(std::move(roomId), std::move(text));
}

// The service's task can end normally with steps left undone. The check turns that into an
// exception, so the caller cannot mistake a partly shared diary for a finished one.
QCoro::Task<void> FeedBackend::connectFriend(QString userId)
{
    requireComplete(co_await actionService().acceptFriendSharing(std::move(userId)));
}

QCoro::Task<void> FeedBackend::disconnectFriend(QString userId)
{
    // Checked as in connectFriend: without it, a removal whose "kick" step failed would look like
    // a success.
    requireComplete(co_await actionService().removeFriendSharing(std::move(userId)));
}

QCoro::Task<void> FeedBackend::followUser(QString userId)
{
    co_await actionService().followUser(std::move(userId));
}

QCoro::Task<void> FeedBackend::unfollowUser(QString userId)
{
    return actionService().unfollowUser(std::move(userId));
}

QCoro::Task<void> FeedBackend::loadUserWall(QString userId)
{
    return actionService().ensureUserPublicWallSynced(std::move(userId));
}

// The service keys rooms by std::string, hence the conversion from the QString used across this
// interface.
QCoro::Task<void> FeedBackend::loadRoomHistory(QString roomId)
{
    return actionService().ensureRoomHistoryLoaded(roomId.toStdString());
}

QCoro::Task<bool> FeedBackend::joinPublicCompanyFeed()
{
    return actionService().joinPublicCompanyFeed();
}

QCoro::Task<bool> FeedBackend::leavePublicCompanyFeed()
{
    return actionService().leavePublicCompanyFeed();
}

} // namespace tessaly::core
