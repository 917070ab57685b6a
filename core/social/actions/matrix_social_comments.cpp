/*
 * Adds, edits and deletes comments, keeping the room's events and the account-data index in step.
 * Adding collects the author's details, builds the content, tries several ways of sending it,
 * records the result in the index and may start a detached copy to the user's public wall. When no
 * room is found, a new comment lives in the index under a local id. Edits and deletions of ids
 * without a leading $ touch the index alone. Refusals such as a locked wall or an unconfirmed send
 * reach the caller as SocialDeletionException.
 */
#include "core/social/matrix_social_service.h"

#include "core/matrix/matrix_service.h"
#include "core/social/interpretation/matrix_social_formats.h"
#include "core/social/rooms/matrix_social_room_events.h"
#include "core/social/governance/matrix_social_event_rights.h"
#include "core/social/actions/matrix_social_reaction_events.h"
#include "core/social/rooms/matrix_social_room_send.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

#include <chrono>

namespace tessaly::core {

using platform::matrix::Room;

namespace {

using Json = nlohmann::ordered_json;
using Code = SocialDeletionErrorCode;

// Reads one string field of a user's member state. A missing room, missing member or non-string
// value gives nothing, which lets firstPresent move on to its next source.
std::optional<QString> memberText(const std::optional<Room>& room, const QString& userId, const char* key)
{
    const auto member = room ? room->memberState(userId.toStdString()) : std::nullopt;
    if (!member || !member->content.is_object())
        return std::nullopt;
    const auto value = member->content.find(key);
    return value != member->content.end() && value->is_string()
               ? std::optional<QString>(QString::fromStdString(value->get<std::string>()))
               : std::nullopt;
}

// Picks the first argument that holds a value. An empty string counts as present: nothing, "",
// "An" gives "". All arguments are evaluated before the call, so later sources are read even when
// the first one suffices.
template <typename... Rest>
std::optional<QString> firstPresent(std::optional<QString> first, Rest... rest)
{
    if constexpr (sizeof...(rest) == 0)
        return first;
    else
        return first ? first : firstPresent(rest...);
}

// The sender of the room's event, when the event can be read.
QCoro::Task<std::optional<QString>> senderOf(platform::matrix::MatrixClient* client, std::string roomId, QString eventId)
{
    // Only ids with a leading $ name events; for others the fetch is skipped.
    if (!eventId.startsWith(u'$'))
        co_return std::nullopt;
    const auto event = co_await fetchSocialEvent(client, std::move(roomId), eventId.toStdString());
    co_return event ? std::optional<QString>(QString::fromStdString(event->sender)) : std::nullopt;
}

// Only a room anyone may read lends a comment to the public wall: never an encrypted room, a private
// wall or page, or the friends timeline.
bool mayMirrorFrom(const Room& room)
{
    // A room without a partition state, or with one that is not an object, counts as not friends;
    // the join rule and encryption then decide.
    const auto partition = room.state("app.social.partition");
    const bool friends = partition && partition->content.is_object() && partition->content.value("partition", "") == "friends";
    return !friends && room.joinRule() == "public" && !room.encryption();
}

// Stamps the source comment's id and its post id on both layers, so that a reader of either can
// trace the copy back. The content is taken by value, which leaves the caller's own untouched.
Json mirrorCopy(Json content, const std::string& commentId, const std::string& postId)
{
    content["origin_comment_id"] = commentId;
    content["post_id"] = postId;
    if (const auto nested = content.find("im.veska.comment"); nested != content.end() && nested->is_object()) {
        Json inner = *nested;
        inner["origin_comment_id"] = commentId;
        inner["post_id"] = postId;
        *nested = std::move(inner);
    }
    return content;
}

std::string microsNow()
{
    using namespace std::chrono;
    return std::to_string(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

// The send ladder: the custom type, then a plain message, then (in the clear only) the direct PUTs.
QCoro::Task<std::string> sendComment(platform::matrix::MatrixClient* client, Room room, std::string userId, Json content)
{
    const bool encrypted = room.encryption().has_value();
    const bool mayComment = maySendSocialEvent(room, userId, "app.social.comment");
    // Each pair is an event type and whether to use the direct PUT. The order is the priority, and
    // the first attempt to yield an id ends the ladder.
    std::vector<std::pair<std::string, bool>> attempts;
    // An encrypted room gets the custom type whatever the rights check says: under Matrix
    // encryption the server sees m.room.encrypted, not the inner type.
    if (mayComment || encrypted)
        attempts.emplace_back("app.social.comment", false);
    if (maySendSocialEvent(room, userId, "m.room.message") || !encrypted)
        attempts.emplace_back("m.room.message", false);
    // The direct PUT is handed the content as it stands, so it is kept out of encrypted rooms.
    if (!encrypted) {
        if (mayComment)
            attempts.emplace_back("app.social.comment", true);
        attempts.emplace_back("m.room.message", true);
        // With the right to the custom type, a clear room has five attempts: custom, message,
        // custom PUT, message PUT, custom PUT. Without that right there are three: message,
        // message PUT, custom PUT.
        attempts.emplace_back("app.social.comment", true);
    }
    const std::shared_ptr<platform::matrix::MatrixApi> api = client->api();
    for (const std::pair<std::string, bool>& attempt : attempts) {
        const std::string type = attempt.first;
        try {
            std::string id;
            if (attempt.second) {
                // A Matrix server treats a repeated transaction id as the same request, so the
                // time and the type's hash give each direct attempt an id of its own.
                const std::string txnId = "orvex_cmt_" + microsNow() + "_" + std::to_string(socialStableHash(type));
                id = co_await api->sendMessageEvent(room.id(), type, txnId, content);
            } else {
                id = co_await sendSocialRoomEvent(client, room.id(), type, content);
            }
            // An empty id counts as a failure just like an exception: it is logged and the next
            // attempt runs. When all fail, the caller gets an empty string.
            if (!id.empty())
                co_return id;
            debugConsole(QStringLiteral("comment send gave no id: ") + QString::fromStdString(type + " in " + room.id()));
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("comment send failed: ") + QString::fromStdString(type + " in " + room.id() + ": ") +
                         QString::fromUtf8(error.what()));
        }
    }
    co_return std::string();
}

PostComment newComment(const QString& id, const CommentContentInput& in)
{
    return PostComment({.id = id,
                        .postId = in.postId,
                        .authorId = in.authorId,
                        .authorName = in.authorName,
                        .authorAvatar = in.authorAvatar,
                        .content = in.content,
                        .imageUrl = in.imageUrl,
                        .replyToAuthorName = in.replyToAuthorName,
                        .replyToCommentId = in.replyToCommentId,
                        .createdAt = in.createdAt});
}

// Runs detached after addComment has its result, so it owns its arguments and looks up the client
// again. No exception leaves it, since nobody waits to handle one.
QCoro::Task<void> mirrorCommentToPublicWall(std::string sourceRoomId, Json content)
{
    try {
        auto& social = MatrixSocialService::instance();
        auto* client = MatrixService::instance().clientOrNull();
        const std::optional<std::string> wall = co_await social.ensureMySocialRoom(false, QStringLiteral("public"));
        const std::optional<Room> room = wall && client ? client->getRoomById(*wall) : std::nullopt;
        // A comment already made on the wall would appear there twice if copied, and a room the
        // user has not joined cannot take the event.
        if (!room || room->id() == sourceRoomId || room->membership() != "join")
            co_return;
        co_await social._ensureRoomEncryption(*room);
        co_await sendSocialRoomEvent(client, room->id(), "app.social.comment", std::move(content));
    } catch (...) {
        // The copy on the wall is a courtesy; the comment itself stands.
    }
}

} // namespace

// Answers nothing without a client or a user, a local id when no room is found, and otherwise the
// server's event id. A ban, a locked wall or an unconfirmed send throws.
QCoro::Task<std::optional<QString>> MatrixSocialService::addComment(QString postId, std::optional<QString> replyToCommentId,
                                                                   std::optional<QString> roomHint, QString text,
                                                                   CommentExtras extras)
{
    auto* client = _client();
    const std::optional<QString> userId = MatrixService::instance().userId();
    if (!client || !userId || userId->isEmpty())
        co_return std::nullopt;
    const QDateTime now = QDateTime::currentDateTime();
    // Checked before the first wait and before the local branch, so a banned user's comment does
    // not reach the index either.
    if (governance().bannedSocialUsers.contains(*userId))
        throw SocialDeletionException(Code::forbidden, QStringLiteral("Tài khoản của bạn hiện đang bị hạn chế quyền đăng "
                                                                      "bài trên Mạng xã hội nội bộ bởi Quản trị viên Hệ thống."));
    const std::optional<MatrixProfile> profile = co_await MatrixService::instance().getCurrentUserProfile();
    const std::optional<QString> roomId = co_await resolveSocialActionRoom(roomHint, postId);
    const std::optional<Room> room = roomId ? client->getRoomById(roomId->toStdString()) : std::nullopt;

    const std::optional<QString> name = firstPresent(profile ? profile->displayName : std::nullopt,
                                                     getCachedDisplayName(*userId), memberText(room, *userId, "displayname"));
    const QString trimmedName = name.value_or(QString()).trimmed();
    // "Tôi" is Vietnamese for "I": sent as the author's name, it would label the writer that way
    // for all readers. Such a name, a blank one or a raw id is replaced by a cleaned form of the
    // user id.
    const bool usable = !trimmedName.isEmpty() && trimmedName != QStringLiteral("Tôi") &&
                        !DisplayNameSanitizer::isRawOrInvalid(trimmedName);
    // Member state holds the picture as an mxc address, so it is converted to HTTP below; the
    // profile and cache values are used as they come.
    const std::optional<QString> memberAvatar = memberText(room, *userId, "avatar_url");
    CommentContentInput input{
        .authorAvatar = firstPresent(profile ? profile->avatarUrl : std::nullopt, getCachedAvatarUrl(*userId),
                                     memberAvatar ? MatrixService::instance().mxcToNullableHttpUrl(memberAvatar) : std::nullopt),
        .authorId = *userId,
        .authorName = usable ? trimmedName : DisplayNameSanitizer::cleanMatrixId(*userId, QStringLiteral("Thành viên")),
        .createdAt = now,
        .imageUrl = extras.imageUrl,
        .postId = postId,
        .replyToAuthorName = extras.replyToAuthorName,
        .replyToCommentId = replyToCommentId,
        .content = text,
        .postAuthorId = extras.postAuthorId,
        .replyToAuthorId = extras.replyToAuthorId};

    if (!room) {
        // The local id is made from the cmt_ prefix, the time and the user. No event is sent, and
        // no authors or mentions are looked up on this path.
        const QString localId = QString::fromStdString(socialLocalId("cmt_", now, userId->toStdString()));
        PostComment local = newComment(localId, input);
        co_await saveCommentToAccountData(std::move(local));
        co_return localId;
    }
    // Comes before the encryption step and the send, so a refusal leaves the room unchanged.
    if (!canUserCommentOnSocialWall(*roomId))
        throw SocialDeletionException(Code::forbidden, QStringLiteral("Trang / Tường nhóm này đã khóa tính năng bình luận "
                                                                      "đối với thành viên thường."));
    co_await _ensureRoomEncryption(*room);
    // The caller may leave out the authors. They are taken from the events' senders because the
    // notification list is built from them; when an event cannot be read, the comment still goes
    // out without that recipient.
    if (input.postAuthorId.value_or(QString()).isEmpty())
        input.postAuthorId = co_await senderOf(client, room->id(), postId);
    if (replyToCommentId && input.replyToAuthorId.value_or(QString()).isEmpty())
        input.replyToAuthorId = co_await senderOf(client, room->id(), *replyToCommentId);
    // Must be set before the content is built, which reads the mentions for both layers and for
    // the notification list.
    input.mentions = resolveMentionedUserIdsFromText(text, extras.mentions, roomId);

    const Json content = buildPureCommentContent(input);
    const std::string sent = co_await sendComment(client, *room, userId->toStdString(), content);
    // No local stand-in here: the room exists, so the user must see that nobody got the comment.
    if (sent.empty())
        throw SocialDeletionException(Code::networkError,
                                      QStringLiteral("Máy chủ Matrix không xác nhận bình luận. Bình luận chưa được gửi."));
    const QString id = QString::fromStdString(sent);
    // The server's event id becomes the comment's id in the index, so later edits and deletions
    // can address the event itself.
    PostComment written = newComment(id, input);
    co_await saveCommentToAccountData(std::move(written));
    // The room is looked up again because its join rule or encryption may have changed during the
    // waits above.
    if (const std::optional<Room> current = client->getRoomById(room->id()); current && mayMirrorFrom(*current))
        spawn(mirrorCommentToPublicWall(room->id(), mirrorCopy(content, id.toStdString(), postId.toStdString())));
    co_return id;
}

// Sends a replacement event that carries the whole new content, then updates the index. A send
// that throws or gives no id becomes a networkError and leaves the index as it was.
QCoro::Task<void> MatrixSocialService::editComment(QString postId, std::optional<QString> roomHint, PostComment comment)
{
    auto* client = _client();
    // Without a session, or for an id that is not an event id, there is no event to replace and
    // only the index changes.
    if (!client || !MatrixService::instance().userId() || !comment.id().startsWith(u'$')) {
        co_await saveCommentToAccountData(std::move(comment));
        co_return;
    }
    const std::optional<QString> roomId = co_await resolveSocialActionRoom(roomHint, comment.id());
    const std::optional<Room> room = roomId ? client->getRoomById(roomId->toStdString()) : std::nullopt;
    if (!room)
        throw SocialDeletionException(Code::roomNotFound, QStringLiteral("Không tìm thấy phòng Matrix chứa bình luận để cập nhật."));
    co_await _ensureRoomEncryption(*room);
    // No mentions, post author or replied author are passed, so this content has no m.mentions.
    const Json fresh = buildPureCommentContent({.authorAvatar = comment.authorAvatar(),
                                                .authorId = comment.authorId(),
                                                .authorName = comment.authorName(),
                                                .createdAt = comment.createdAt(),
                                                .imageUrl = comment.imageUrl(),
                                                .postId = postId,
                                                .replyToAuthorName = comment.replyToAuthorName(),
                                                .replyToCommentId = comment.replyToCommentId(),
                                                .content = comment.content()});
    Json content = fresh;
    // The "* " prefix is the Matrix fallback for clients that do not apply replacements. Only the
    // outer content is altered; fresh goes unprefixed into m.new_content.
    content["body"] = (QStringLiteral("* ") + comment.content()).toStdString();
    content["m.new_content"] = fresh;
    // An event has one m.relates_to, so this overwrites any thread relation set by
    // buildPureCommentContent; that one remains inside m.new_content.
    content["m.relates_to"] = {{"rel_type", "m.replace"}, {"event_id", comment.id().toStdString()}};
    std::string sent;
    try {
        sent = co_await sendSocialRoomEvent(client, room->id(), "app.social.comment", std::move(content));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("comment edit failed in ") + *roomId + QStringLiteral(": ") + QString::fromUtf8(error.what()));
        throw SocialDeletionException(Code::networkError, QStringLiteral("Máy chủ Matrix không xác nhận việc cập nhật bình luận."),
                                      std::current_exception());
    }
    if (sent.empty())
        throw SocialDeletionException(Code::networkError, QStringLiteral("Máy chủ Matrix không xác nhận việc cập nhật bình luận."));
    // Kept only once the room took it: a refused edit must not come back with the next sync.
    co_await saveCommentToAccountData(std::move(comment));
}

QCoro::Task<SocialDeletionResult> MatrixSocialService::deleteComment(QString authorId, QString commentId,
                                                                     std::optional<QString> roomHint)
{
    auto* client = _client();
    const std::optional<QString> userId = MatrixService::instance().userId();
    if (!client || !userId || userId->isEmpty())
        throw SocialDeletionException(Code::unauthenticated, QStringLiteral("Người dùng chưa đăng nhập Matrix."));
    const QString othersRefusal = QStringLiteral("Bạn không có quyền xóa bình luận của người khác.");
    // Refuses early on the caller's word, before any request. An empty author id passes and leaves
    // the decision to the sender check further down.
    if (!authorId.isEmpty() && authorId != *userId)
        throw SocialDeletionException(Code::forbidden, othersRefusal);
    if (!commentId.startsWith(u'$')) {
        co_await removeCommentFromAccountData(commentId);
        co_return SocialDeletionResult{};
    }
    const std::optional<QString> roomId = co_await resolveSocialActionRoom(roomHint, commentId);
    if (!roomId || !client->getRoomById(roomId->toStdString())) {
        // The index drops the comment and records its id as deleted even though the call then
        // throws, so an entry whose room is gone does not linger.
        co_await removeCommentFromAccountData(commentId);
        throw SocialDeletionException(Code::roomNotFound, QStringLiteral("Không tìm thấy phòng Matrix chứa bình luận để xóa."));
    }
    // The event's sender decides, whatever author the caller named.
    const std::optional<QString> sender = co_await senderOf(client, roomId->toStdString(), commentId);
    // An unreadable event does not stop the deletion here; the homeserver still applies its own
    // redaction rules to the request.
    if (sender && !sender->isEmpty() && *sender != *userId)
        throw SocialDeletionException(Code::forbidden, othersRefusal);
    std::string redaction;
    try {
        redaction = co_await redactSocialEvent(client, roomId->toStdString(), commentId.toStdString(), "deleted_by_author");
    } catch (const std::exception&) {
        // Control must not continue past this call: the lines below would remove the comment from
        // the index although no redaction took place.
        throwRedactionRefusal(std::current_exception(), QStringLiteral("bình luận"));
    }
    // Follows the redaction, so a refused one leaves the comment listed.
    co_await removeCommentFromAccountData(commentId);
    co_return SocialDeletionResult{.redactionEventId = QString::fromStdString(redaction)};
}

} // namespace tessaly::core
