/*
 * Publishes social posts, edits them, and updates the copies kept in the user's account data.
 * publishPost takes one of three routes: a target group room, a private post that is sent to no
 * room, or the user's own public or friends partition. Publishing and editing first check sign-in
 * and the ban list, then find the room, await its encryption setup and send; an empty event id
 * from the send counts as failure. Refusals are thrown as SocialDeletionException with a code and
 * a message for the user. updatePersonalPostInAccountData works on account data alone and reports
 * whether it found the post.
 */
#include "core/social/matrix_social_service.h"

#include "core/matrix/matrix_service.h"
#include "core/social/interpretation/matrix_social_formats.h"
#include "core/social/rooms/matrix_social_room_events.h"
#include "core/social/actions/matrix_social_reaction_events.h"
#include "core/social/rooms/matrix_social_room_send.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/veska/json_fields.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_ids.h"
#include "platform/matrix/room.h"

namespace tessaly::core {

using namespace json_fields;
using platform::matrix::Room;

namespace {

using Json = nlohmann::ordered_json;
using Code = SocialDeletionErrorCode;

// The account data entry whose "posts" list holds the user's personal posts.
constexpr const char* kMyPostsType = "im.veska.social.my_posts";

const QString kNotSignedIn = QStringLiteral("Người dùng chưa đăng nhập Matrix.");
const QString kBanned = QStringLiteral(
    "Tài khoản của bạn hiện đang bị hạn chế quyền đăng bài trên Mạng xã hội nội bộ bởi Quản trị viên Hệ thống.");
const QString kAnnouncementOnly = QStringLiteral("Trang / Tường nhóm này đang ở chế độ Kênh thông báo: Chỉ Quản trị "
                                                 "viên hoặc Biên tập viên mới có quyền đăng bài.");

// Being noreturn, it lets callers dereference an optional straight after a failed check has called
// it.
[[noreturn]] void refuse(Code code, const QString& message)
{
    throw SocialDeletionException(code, message);
}

// The author's details as gathered at publishing time. They are copied into the post content, so a
// later profile change does not alter an event already sent.
struct Author {
    QString id;
    QString name;
    std::optional<QString> avatar;
    std::optional<QString> bio;
    std::optional<QString> cover;
};

// Turns empty text into nullopt, so that an unset bio or cover counts as absent.
std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Visibility is a separate argument because a group post is written with another value than the
// one in the publication. The group id and name are left unset; the group route fills them in
// itself.
PostContentInput contentInput(const Author& author, const PostPublication& p, const MicroDateTime& createdAt,
                              PostVisibility visibility)
{
    return {.authorId = author.id,
            .authorName = author.name,
            .authorAvatar = author.avatar,
            .content = p.content,
            .createdAt = createdAt,
            .eventData = p.eventData,
            .hashtags = p.hashtags,
            .location = p.location,
            .mediaUrls = p.mediaUrls,
            .mediaTypes = p.mediaTypes,
            .mentions = p.mentions,
            .pollData = p.pollData,
            .visibility = visibility,
            .authorBio = author.bio,
            .authorCoverUrl = author.cover,
            .feeling = p.feeling,
            .fileAttachments = p.fileAttachments};
}

// Friends who left or were never let in are invited again; one the room does not know yet counts as present.
QCoro::Task<void> inviteMissingFriends(platform::matrix::MatrixClient* client, std::string roomId)
{
    // The shared pointer keeps the API object alive across the awaits below.
    const std::shared_ptr<platform::matrix::MatrixApi> api = client->api();
    for (const QString& friendId : MatrixSocialService::getConnectedFriendIds()) {
        const std::string id = friendId.trimmed().toStdString();
        // The room is looked up anew for each friend, since its state can change while an
        // invitation is awaited. If it is gone, the remaining friends are skipped.
        const std::optional<Room> room = client->getRoomById(roomId);
        if (!room)
            co_return;
        const auto member = room->memberState(id);
        // With no member state known, a background load of the member list is started and the
        // friend is passed over for this post. A later post can then find the real membership.
        if (!member) {
            if (platform::matrix::isValidUserId(id))
                spawn(loadRoomMembersQuietly(client, roomId));
            continue;
        }
        const std::string membership = member->content.is_object() ? member->content.value("membership", "") : "";
        if (membership == "join" || membership == "invite")
            continue;
        // A failed invitation is logged and the loop goes on, so one unreachable friend blocks
        // neither the others nor the post.
        try {
            co_await api->invite(roomId, id);
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("friends timeline invite note: ") + QString::fromUtf8(error.what()));
        }
    }
}

Json keptPosts(const std::vector<PostDto>& posts)
{
    Json list = Json::array();
    for (const PostDto& post : posts)
        list.push_back(post.toJson());
    return list;
}

} // namespace

// In ADMINS_ONLY mode the power level alone decides: 50 may post, 49 may not. In other modes the
// user must have joined, but a room the client does not know answers true. publishPost therefore
// looks the room up itself before asking.
bool MatrixSocialService::canUserPostToSocialWall(const QString& roomId)
{
    if (getRoomSocialConfig(roomId).postingMode == QLatin1String("ADMINS_ONLY"))
        return getMyPowerLevelInRoom(roomId) >= 50;
    auto* client = MatrixService::instance().clientOrNull();
    const auto room = client ? client->getRoomById(roomId.trimmed().toStdString()) : std::nullopt;
    return !room || room->membership() == "join";
}

// Returns the post as the user should see it at once, without reading it back from the server. A
// failed check or an unconfirmed send throws before any PostDto is built.
QCoro::Task<PostDto> MatrixSocialService::publishPost(PostPublication publication)
{
    auto* client = _client();
    const std::optional<QString> userId = MatrixService::instance().userId();
    if (!client || !userId || userId->isEmpty())
        refuse(Code::unauthenticated, kNotSignedIn);
    // One timestamp serves the content, the local id and the returned post, so they agree on when
    // it was created.
    const QDateTime now = QDateTime::currentDateTime();
    // The ban is checked before the profile request, so a refused user causes no network traffic
    // here.
    if (governance().bannedSocialUsers.contains(*userId))
        refuse(Code::forbidden, kBanned);

    const std::optional<MatrixProfile> profile = co_await MatrixService::instance().getCurrentUserProfile();
    const std::optional<QString> profileName = profile ? profile->displayName : std::nullopt;
    // A missing or raw-looking profile name is replaced by a cleaned form of the user id, with a
    // general label handed over as fallback.
    Author author{.id = *userId,
                  .name = DisplayNameSanitizer::isRawOrInvalid(profileName)
                              ? DisplayNameSanitizer::cleanMatrixId(*userId, QStringLiteral("Thành viên"))
                              : profileName->trimmed(),
                  .avatar = profile ? profile->avatarUrl : std::nullopt,
                  .bio = nonEmpty(getUserBio(*userId)),
                  .cover = nonEmpty(getCoverUrl(*userId))};

    // A target made only of spaces counts as no target after trimming.
    const QString target = publication.targetGroupRoomId.value_or(QString()).trimmed();
    const PostVisibility visibility = publication.visibility;
    // A target room takes precedence over the visibility: with a target set, both flags are false
    // and even an ONLY_ME post takes the group route. Without one, PUBLIC is the case that leaves
    // both false.
    const bool isPrivate = target.isEmpty() && (visibility == PostVisibility::ONLY_ME || visibility == PostVisibility::PRIVATE);
    const bool toFriends = target.isEmpty() && (visibility == PostVisibility::CLOSE_FRIENDS || visibility == PostVisibility::FOLLOWERS);
    std::optional<QString> groupName;
    std::optional<std::string> roomId;
    QString postId;
    if (!target.isEmpty()) {
        const std::optional<Room> room = client->getRoomById(target.toStdString());
        if (!room)
            refuse(Code::roomNotFound, QStringLiteral("Không tìm thấy phòng nhóm hoặc Trang Matrix để đăng bài."));
        if (!canUserPostToSocialWall(target))
            refuse(Code::forbidden, kAnnouncementOnly);
        groupName = publication.targetGroupName.value_or(QString::fromStdString(room->displayName()));
        co_await _ensureRoomEncryption(*room);
        // Group content is written as PUBLIC whatever visibility was chosen.
        PostContentInput input = contentInput(author, publication, now, PostVisibility::PUBLIC);
        input.groupId = target;
        input.groupName = groupName;
        Json content = buildPurePostContent(input);
        const std::string sent = co_await sendSocialRoomEvent(client, room->id(), "app.social.post", std::move(content));
        if (sent.empty())
            refuse(Code::networkError, QStringLiteral("Máy chủ Matrix không xác nhận bài viết."));
        roomId = room->id();
        postId = QString::fromStdString(sent);
    } else if (isPrivate) {
        // No event is sent, so the id is made locally and roomId stays unset. That also skips the
        // event answer further down.
        postId = QString::fromStdString(socialLocalId("post_", now, userId->toStdString()));
    } else {
        const QString partition = toFriends ? QStringLiteral("friends") : QStringLiteral("public");
        // The partition room is requested through ensureMySocialRoom, which can still return no
        // id. Both that and a room the client cannot find end in the same refusal, before anything
        // is sent.
        roomId = co_await ensureMySocialRoom(true, partition);
        const std::optional<Room> room = roomId ? client->getRoomById(*roomId) : std::nullopt;
        if (!room)
            refuse(Code::roomNotFound, QStringLiteral("Không thể kết nối hoặc khởi tạo phân vùng Bảng tin Matrix. "
                                                      "Bài viết chưa được đăng."));
        // Invitations are awaited before the post is sent; a failed one does not stop the
        // publication.
        if (toFriends)
            co_await inviteMissingFriends(client, *roomId);
        co_await _ensureRoomEncryption(*room);
        Json content = buildPurePostContent(contentInput(author, publication, now, visibility));
        const std::string sent = co_await sendSocialRoomEvent(client, room->id(), "app.social.post", std::move(content));
        // An empty id means the server did not confirm the event, so the post is not reported as
        // published.
        if (sent.empty())
            refuse(Code::networkError, QStringLiteral("Máy chủ Matrix không xác nhận bài viết. Bài viết chưa được đăng."));
        postId = QString::fromStdString(sent);
    }
    if (roomId)
        debugConsole(QStringLiteral("app.social.post sent to ") + QString::fromStdString(*roomId) + QStringLiteral(": ") + postId);
    // Readers count only each member's own answer, so the author's going, recorded by the composer, goes out as one.
    if (roomId && publication.eventData && publication.eventData->goingUserIds().contains(*userId)) {
        // The answer refers to the post by its event id, so it can only go out after the send has
        // returned one.
        const std::optional<QString> answerRoom = QString::fromStdString(*roomId);
        try {
            co_await rsvpEvent(postId, answerRoom, QStringLiteral("going"));
        } catch (const std::exception& error) {
            // The post stands; the author can still answer on its card.
            debugConsole(QStringLiteral("author's event answer note: ") + QString::fromUtf8(error.what()));
        }
    }

    QStringList mediaTypes = publication.mediaTypes;
    // The same default as in buildPurePostContent, so the returned post has the media types that
    // were written to the nested layer.
    if (mediaTypes.isEmpty()) {
        for (qsizetype i = 0; i < publication.mediaUrls.size(); ++i)
            mediaTypes << QStringLiteral("image");
    }
    PostDto post({.id = postId,
                  .roomId = roomId ? std::optional<QString>(QString::fromStdString(*roomId)) : std::nullopt,
                  .groupId = target.isEmpty() ? std::nullopt : std::optional<QString>(target),
                  .groupName = groupName,
                  .content = publication.content,
                  .mediaUrls = publication.mediaUrls,
                  .mediaTypes = mediaTypes,
                  .fileAttachments = publication.fileAttachments,
                  .visibility = visibility,
                  .viewsCount = 1,
                  .hashtags = publication.hashtags,
                  .mentions = publication.mentions,
                  .location = publication.location,
                  .createdAt = now,
                  .updatedAt = now,
                  .author = PostAuthorDto({.id = *userId,
                                           .matrixId = *userId,
                                           .displayName = author.name,
                                           .avatarUrl = author.avatar,
                                           .isVerified = true}),
                  .pollData = publication.pollData,
                  .eventData = publication.eventData});
    // Private posts have no event, which makes account data their place of storage; public feed
    // posts are saved there as well. Group and friends posts are not.
    if (target.isEmpty() && (isPrivate || visibility == PostVisibility::PUBLIC))
        co_await savePersonalPostToAccountData(post);
    co_return post;
}

// Sends a replacement event for an existing post; the original event stays and the new one refers
// to it by id. Only the fields of the given post are changed in the nested layer, so the caller
// passes the complete edited post, not just the differences.
QCoro::Task<void> MatrixSocialService::editPublicPost(QString eventId, QString roomId, PostDto post)
{
    auto* client = _client();
    const std::optional<QString> userId = MatrixService::instance().userId();
    if (!client || !userId || userId->isEmpty())
        refuse(Code::unauthenticated, kNotSignedIn);
    if (governance().bannedSocialUsers.contains(*userId))
        refuse(Code::forbidden, kBanned);
    // Matrix event ids start with a dollar sign, so any other id is refused before a room is
    // looked up.
    if (!eventId.startsWith(u'$'))
        refuse(Code::eventNotFound, QStringLiteral("Bài viết công khai không có Matrix event ID hợp lệ."));
    const std::optional<Room> room = client->getRoomById(roomId.toStdString());
    if (!room)
        refuse(Code::roomNotFound, QStringLiteral("Không tìm thấy Bảng tin chứa bài viết."));
    const auto edited = co_await fetchSocialEvent(client, room->id(), eventId.toStdString());
    // The sender recorded in the fetched event is compared, not the author named in the post
    // passed in.
    if (edited && edited->sender != userId->toStdString())
        refuse(Code::forbidden, QStringLiteral("Bạn chỉ có thể chỉnh sửa bài viết của chính mình."));
    co_await _ensureRoomEncryption(*room);

    const QString updatedAt = isoText(QDateTime::currentDateTime());
    // Starting from the old nested object preserves keys that are not set below, such as
    // author_bio or feeling. Starting empty would lose them with the edit.
    Json legacy = Json::object();
    if (edited && edited->content.is_object()) {
        if (const auto old = edited->content.find("im.veska.post"); old != edited->content.end() && old->is_object())
            legacy = *old;
    }
    Json files = Json::array();
    for (const SocialFileAttachment& file : post.fileAttachments())
        files.push_back(file.toJson());
    legacy["content"] = text(post.content());
    legacy["media_urls"] = textArray(post.mediaUrls());
    legacy["media_types"] = textArray(post.mediaTypes());
    legacy["file_attachments"] = files;
    legacy["hashtags"] = textArray(post.hashtags());
    legacy["mentions"] = textArray(post.mentions());
    legacy["location"] = textOrNull(post.location());
    legacy["updated_at"] = text(updatedAt);
    if (post.pollData())
        legacy["poll"] = post.pollData()->toJson();
    if (post.eventData())
        legacy["event_info"] = post.eventData()->toJson();

    const PostAuthorDto& author = post.author();
    // The creation time comes from the post, so an edit does not make it look newly written; the
    // time of the edit goes into updated_at.
    Json fresh = buildPurePostContent({.authorId = author.matrixId(),
                                       .authorName = author.displayName().value_or(QStringLiteral("Thành viên")),
                                       .authorAvatar = author.avatarUrl(),
                                       .content = post.content(),
                                       .createdAt = post.createdAt(),
                                       .eventData = post.eventData(),
                                       .hashtags = post.hashtags(),
                                       .location = post.location(),
                                       .mediaUrls = post.mediaUrls(),
                                       .mediaTypes = post.mediaTypes(),
                                       .mentions = post.mentions(),
                                       .pollData = post.pollData(),
                                       .visibility = post.visibility(),
                                       .fileAttachments = post.fileAttachments(),
                                       .groupId = post.groupId(),
                                       .groupName = post.groupName()});
    fresh["updated_at"] = text(updatedAt);
    // The copy is taken before the body changes, so m.new_content holds the clean text. For the
    // text "hi" the outer body is "* hi", the usual fallback for clients that don't apply
    // replacements, while the new content says "hi".
    Json content = fresh;
    content["body"] = text(QStringLiteral("* ") + post.content());
    content["m.new_content"] = fresh;
    content["m.relates_to"] = {{"rel_type", "m.replace"}, {"event_id", eventId.toStdString()}};
    // This replaces only the top-level nested object with the merged one. The copy inside
    // m.new_content keeps the object built from the post alone.
    content["im.veska.post"] = std::move(legacy);
    const std::string sent = co_await sendSocialRoomEvent(client, room->id(), "app.social.post", std::move(content));
    if (sent.empty())
        refuse(Code::networkError, QStringLiteral("Máy chủ Matrix không xác nhận việc cập nhật bài viết."));
    debugConsole(QStringLiteral("app.social.post edit sent to ") + roomId + QStringLiteral(": ") + QString::fromStdString(sent));
}

// Replaces the stored personal post that has the same id and returns whether there was one. The
// list keeps its order and nothing is appended, so false tells the caller that the post was not in
// account data.
QCoro::Task<bool> MatrixSocialService::updatePersonalPostInAccountData(PostDto post)
{
    // The flag is shared because the mutator is moved away and sets it from inside; it is read
    // only after the mutation has been awaited. The post is captured by value for the same reason.
    auto matched = std::make_shared<bool>(false);
    Mutator mutator = [post, matched](const std::optional<Json>& current) {
        std::vector<PostDto> posts =
            postsFromRawList(current && current->is_object() ? current->value("posts", Json()) : Json());
        for (PostDto& kept : posts) {
            if (kept.id() == post.id()) {
                kept = post;
                *matched = true;
            }
        }
        // The returned object is built afresh with just these two keys, so any other key in the
        // old entry is not carried over.
        return Json{{"posts", keptPosts(posts)}, {"updated_at", socialTimestampText()}};
    };
    co_await _mutateAccountData(kMyPostsType, std::move(mutator));
    co_return *matched;
}

} // namespace tessaly::core
