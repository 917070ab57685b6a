/*
 * Finds the post that an id leads to, whether the id names a post, a comment, a reaction or a
 * profile like. resolveAndFetchPostById looks in the user's own stored posts first, then asks the
 * rooms from postCandidateRooms one after another. From the event it finds, it steps from reaction
 * to target and from comment to post. honouredOrigin finally decides whether the post may carry
 * the identity of an original it claims to copy. A result without a post can still hold a comment
 * id or a profile's user id.
 */
#include "core/social/matrix_social_service.h"

#include "core/social/rooms/matrix_social_account_json.h"
#include "core/social/rooms/matrix_social_room_events.h"
#include "core/veska/json_fields.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

namespace tessaly::core {

using namespace json_fields;
using platform::matrix::Room;
using platform::matrix::StoredEvent;

namespace {

using Json = nlohmann::ordered_json;

// The room travels with the event because later fetches and postFromEvent need the room in which
// it was found.
struct Hit {
    StoredEvent event;
    Room room;
};

std::optional<QString> firstOf(std::optional<QString> first, std::optional<QString> second)
{
    return first ? first : second;
}

} // namespace

// The order matters, as callers stop at the first room that yields a usable event: the hinted
// room, the known social rooms, the legacy feed, then the rest.
std::vector<Room> MatrixSocialService::postCandidateRooms(platform::matrix::MatrixClient& client,
                                                          const std::optional<QString>& roomHint)
{
    std::vector<Room> rooms;
    // Drops empty ids, rooms already listed and rooms the user has not joined, so a room keeps its
    // earliest place.
    const auto add = [&](const std::string& id) {
        if (id.empty() || std::any_of(rooms.begin(), rooms.end(), [&id](const Room& r) { return r.id() == id; }))
            return;
        if (auto room = client.getRoomById(id); room && room->membership() == "join")
            rooms.push_back(*room);
    };
    add(roomHint.value_or(QString()).trimmed().toStdString());
    for (const QString& id : getKnownSocialRoomIds())
        add(id.toStdString());
    add(settings().legacyFeedRoomId.toStdString());
    // Spaces are left out only in this last sweep; one named by the hint or the settings is still
    // added.
    for (const Room& room : client.rooms()) {
        if (roomCreationType(room) != "m.space")
            add(room.id());
    }
    return rooms;
}

// The event and room id are taken by value so that they outlive the suspension at co_await. The
// client is a bare pointer and must stay alive until the task ends.
QCoro::Task<SocialPostOrigin> MatrixSocialService::honouredOrigin(platform::matrix::MatrixClient* client, StoredEvent copy,
                                                                   std::string copyRoomId)
{
    const Json data = extractPostData(copy);
    const auto postId = trimmedJsonText(data, {"origin_post_id", "originPostId"});
    const auto roomId = trimmedJsonText(data, {"origin_room_id", "originRoomId"});
    if (!postId && !roomId)
        co_return {};
    // A copy stands for an original only of its own sender.
    if (postId && !postId->startsWith(u'$')) {
        // An id without "$" names no room event to fetch, so it is checked against the user's
        // stored posts instead: the copy must come from the user and the id must be among them.
        const auto own = MatrixService::instance().userId();
        const auto posts = loadPersonalPostsFromAccountData();
        const bool mine = own == QString::fromStdString(copy.sender)
                          && std::any_of(posts.begin(), posts.end(), [&](const PostDto& p) { return p.id() == *postId; });
        co_return mine ? SocialPostOrigin{postId, roomId} : SocialPostOrigin{};
    }
    if (!postId)
        co_return {};
    // Without a stated origin room, the original is looked for in the room of the copy.
    const std::string originalRoom = roomId ? roomId->toStdString() : copyRoomId;
    const auto original = co_await fetchSocialEvent(client, originalRoom, postId->toStdString());
    // The original is fetched only to compare senders. If it cannot be fetched, the claim is
    // dropped and the copy stands under its own identity.
    if (!original || original->sender != copy.sender)
        co_return {};
    co_return SocialPostOrigin{postId, roomId};
}

QCoro::Task<ResolvedSocialPost> MatrixSocialService::resolveAndFetchPostById(QString postId, std::optional<QString> roomHint)
{
    const QString id = postId.trimmed();
    if (id.isEmpty())
        co_return {};
    if (id.startsWith(QLatin1String("profile_like:"))) {
        // The prefix is 13 characters long, so "profile_like: @ann" yields "@ann"; an empty rest
        // yields no user.
        const QString user = id.mid(13).trimmed();
        co_return ResolvedSocialPost{.resolvedProfileUserId = user.isEmpty() ? std::nullopt : std::optional<QString>(user)};
    }
    // Loaded once, as ownPost is asked for the given id and perhaps again for the post a comment
    // refers to.
    const std::vector<PostDto> own = loadPersonalPostsFromAccountData();
    const auto ownPost = [&own](const QString& wanted) -> std::optional<PostDto> {
        const auto it = std::find_if(own.begin(), own.end(), [&](const PostDto& p) { return p.id() == wanted; });
        return it != own.end() ? std::optional<PostDto>(*it) : std::nullopt;
    };
    if (auto post = ownPost(id))
        co_return ResolvedSocialPost{.post = std::move(post)};
    auto* client = MatrixService::instance().clientOrNull();
    if (!client || !id.startsWith(u'$'))
        co_return {};
    const std::vector<Room> candidates = postCandidateRooms(*client, roomHint);
    std::optional<Hit> hit;
    for (const Room& room : candidates) {
        auto event = co_await fetchSocialEvent(client, room.id(), id.toStdString());
        // A redacted event does not end the search; the next room is still asked.
        if (event && !isRedactedEvent(*event)) {
            hit.emplace(Hit{std::move(*event), room});
            break;
        }
    }
    if (!hit)
        co_return {};
    if (hit->event.type == "app.social.profile.like"
        || (hit->event.content.is_object() && hit->event.content.contains("app.social.profile.like")))
        co_return ResolvedSocialPost{.resolvedProfileUserId = QString::fromStdString(hit->event.sender)};

    std::optional<QString> commentId;
    if (hit->event.type == "m.reaction") {
        // The reaction's target replaces the hit, so the code below treats it as if it had been
        // asked for directly: reaction, then comment, then post. The comment id named by the
        // reaction is kept for the result.
        commentId = trimmedJsonText(hit->event.content, {"comment_id"});
        const auto target = firstOf(trimmedJsonText(hit->event.content, {"post_id"}), relatedEventId(hit->event.content));
        if (target && target->startsWith(u'$')) {
            auto event = co_await fetchSocialEvent(client, hit->room.id(), target->toStdString());
            if (!event || isRedactedEvent(*event))
                co_return ResolvedSocialPost{.resolvedCommentId = commentId};
            hit.emplace(Hit{std::move(*event), hit->room});
        }
    }

    std::optional<Hit> post;
    // An event that passes as both comment and post is handled as a post.
    if (isCommentEvent(hit->event) && !isPostEvent(hit->event)) {
        const Json data = extractCommentData(hit->event);
        // An id already taken from the reaction wins; otherwise the comment's claimed origin id is
        // used, then its event id.
        if (!commentId)
            commentId = trimmedJsonText(data, {"origin_comment_id"}).value_or(QString::fromStdString(hit->event.eventId));
        const auto reference = firstOf(trimmedJsonText(data, {"post_id"}), relatedEventId(hit->event.content));
        if (!reference)
            co_return ResolvedSocialPost{.resolvedCommentId = commentId};
        if (auto mine = ownPost(*reference))
            co_return ResolvedSocialPost{.post = std::move(mine), .resolvedCommentId = commentId};
        if (!reference->startsWith(u'$'))
            co_return ResolvedSocialPost{.resolvedCommentId = commentId};
        // The comment's own room is tried before the candidates.
        std::vector<Room> searched{hit->room};
        for (const Room& room : candidates)
            searched.push_back(room);
        for (const Room& room : searched) {
            auto event = co_await fetchSocialEvent(client, room.id(), reference->toStdString());
            // The reference may point at another comment or a plain message, so only a post event
            // is accepted.
            if (event && !isRedactedEvent(*event) && isPostEvent(*event)) {
                post.emplace(Hit{std::move(*event), room});
                break;
            }
        }
    } else if (isPostEvent(hit->event)) {
        post.emplace(*hit);
    }
    if (!post)
        co_return ResolvedSocialPost{.resolvedCommentId = commentId};
    const SocialPostOrigin origin = co_await honouredOrigin(client, post->event, post->room.id());
    co_return ResolvedSocialPost{.post = postFromEvent(post->event, post->room, origin), .resolvedCommentId = commentId};
}

} // namespace tessaly::core
