/*
 * Adds or removes the user's reaction on a post or comment. Both paths of sendReaction first
 * settle the room and its encryption. Removal then looks through the user's live reactions and
 * redacts one, while adding gathers who and what the reaction counts for in a ReactionTarget and
 * sends an m.reaction event. Failures are raised to the caller, except that a missing client or a
 * target that is no event ID ends the call quietly.
 */
#include "core/social/matrix_social_service.h"

#include "core/social/rooms/matrix_social_account_json.h"
#include "core/social/actions/matrix_social_reaction_events.h"
#include "core/social/rooms/matrix_social_room_send.h"
#include "core/social/rooms/matrix_social_room_events.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// Who and what a reaction counts for; filled from the hints, then from the target event.
struct ReactionTarget {
    QString authorId;
    QString postId;
    QString commentId;
    bool onComment = false;

    // The author hint outranks the event's sender, but IDs found in the event replace the post and
    // comment hints. For a comment $c1 whose data has post_id $p and origin_comment_id $c0, postId
    // becomes $p and commentId $c0.
    void learnFrom(const platform::matrix::StoredEvent& event, const QString& targetId)
    {
        if (authorId.isEmpty())
            authorId = QString::fromStdString(event.sender);
        // An event that passes both tests is handled as a post. One that passes neither only
        // supplies its sender.
        if (MatrixSocialService::isCommentEvent(event) && !MatrixSocialService::isPostEvent(event)) {
            onComment = true;
            const Json data = MatrixSocialService::extractCommentData(event);
            // The comment's own post_id comes first and the related event is the fallback. With
            // neither, the post hint stands.
            if (const auto post = trimmedJsonText(data, {"post_id"}))
                postId = *post;
            else if (const auto related = relatedEventId(event.content))
                postId = *related;
            // A mirrored comment counts for the comment it was copied from.
            if (const auto origin = trimmedJsonText(data, {"origin_comment_id"}))
                commentId = *origin;
            else if (commentId.isEmpty())
                commentId = targetId;
        } else if (MatrixSocialService::isPostEvent(event)) {
            // A post copied from another counts for its origin, even over a hint. The target's own
            // ID is used only when there is neither origin nor hint.
            if (const auto origin = trimmedJsonText(MatrixSocialService::extractPostData(event), {"origin_post_id"}))
                postId = *origin;
            else if (postId.isEmpty())
                postId = targetId;
        }
    }
};

// The relation names the event actually reacted to, while the extra fields name what it counts
// for, so the two can differ for a mirrored item. Empty values are left out, and comment_id is
// written only for a comment.
Json reactionContent(const QString& key, const QString& targetId, const ReactionTarget& target)
{
    Json content = {{"m.relates_to",
                     {{"rel_type", "m.annotation"}, {"event_id", targetId.toStdString()}, {"key", key.toStdString()}}}};
    if (!target.authorId.isEmpty())
        content["target_author_id"] = target.authorId.toStdString();
    if (!target.postId.isEmpty())
        content["post_id"] = target.postId.toStdString();
    if (target.onComment && !target.commentId.isEmpty())
        content["comment_id"] = target.commentId.toStdString();
    return content;
}

} // namespace

QCoro::Task<void> MatrixSocialService::sendReaction(QString key, QString targetEventId, SocialReactionHints hints)
{
    auto* client = _client();
    if (!client || !targetEventId.startsWith(u'$'))
        co_return;
    const std::optional<QString> roomId = co_await resolveSocialActionRoom(hints.roomId, targetEventId);
    const std::optional<platform::matrix::Room> room = roomId ? client->getRoomById(roomId->toStdString()) : std::nullopt;
    // Raised, so the caller takes back what it already shows.
    if (!room)
        throw SocialDeletionException(SocialDeletionErrorCode::roomNotFound,
                                      QStringLiteral("Không tìm thấy phòng Matrix chứa nội dung để thả cảm xúc."));
    // Must come before the send below, so that the room's encryption is dealt with before any
    // reaction goes out.
    co_await _ensureRoomEncryption(*room);
    const std::string target = targetEventId.toStdString();
    if (hints.isRemove) {
        // Whatever key the caller names, the newest own reaction goes; votes and event answers stay.
        const std::vector<OwnReaction> reactions = ownLiveReactions(*client, room->id(), target);
        for (const OwnReaction& reaction : reactions) {
            // The list is newest first, so skipping control keys and breaking after one redaction
            // removes a single ordinary reaction. Older ones stay.
            if (isControlReactionKey(reaction.key))
                continue;
            try {
                co_await redactSocialEvent(client, room->id(), reaction.eventId, "unreacted");
            } catch (const std::exception& error) {
                debugConsole(QStringLiteral("sendReaction(remove) failed: ") + QString::fromUtf8(error.what()));
                throwRedactionRefusal(std::current_exception(), QStringLiteral("cảm xúc"));
            }
            break;
        }
        // Reached also when no ordinary reaction was found: removing nothing counts as success.
        co_return;
    }
    ReactionTarget counted{hints.targetAuthorIdHint.value_or(QString()).trimmed(),
                           hints.rootPostIdHint.value_or(QString()).trimmed(),
                           hints.commentIdHint.value_or(QString()).trimmed(), false};
    // A comment hint alone marks the target as a comment, which matters when the event below is
    // not fetched.
    counted.onComment = !counted.commentId.isEmpty();
    // Control keys skip the fetch, so their content carries only what the hints gave. For other
    // keys a failed lookup with no event also leaves the hints as they are.
    if (!isControlReactionKey(key)) {
        if (const auto event = co_await fetchSocialEvent(client, room->id(), target))
            counted.learnFrom(*event, targetEventId);
    }
    co_await sendSocialRoomEvent(client, room->id(), "m.reaction", reactionContent(key, targetEventId, counted));
}

PostComment::ReactionsByUsers MatrixSocialService::getPostReactors(const QString& postId) const
{
    return _postReactors.value(postId);
}

} // namespace tessaly::core
