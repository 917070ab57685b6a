/*
 * Publishes a story to the user's social room and deletes it again from the joined rooms that hold
 * it. Publishing checks the sign-in and the ban, prepares a room, builds the content with
 * buildPureStoryContent and sends it. Deleting first collects the rooms holding the event, then
 * redacts it in each, and updates account data last. Both run over many suspensions, so the ban
 * and the signed-in account are checked again along the way.
 */
#include "core/social/matrix_social_service.h"

#include "core/social/actions/matrix_social_reaction_events.h"
#include "core/social/rooms/matrix_social_room_events.h"
#include "core/social/rooms/matrix_social_room_send.h"
#include "core/services/app_log_service.h"
#include "core/utils/debug_console.h"
#include "core/veska/json_fields.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"

namespace tessaly::core {

using namespace json_fields;

namespace {

// 24 h × 60 min × 60 s × 1000 ms = 86,400,000.
constexpr qint64 kStoryLifetimeMs = 86'400'000;

const char* const kStoryBanned =
    "Tài khoản của bạn hiện đang bị hạn chế quyền đăng Tin 24h trên Mạng xã hội nội bộ bởi Quản trị viên Hệ thống.";
const char* const kOthersStory = "Bạn chỉ có thể xóa Tin 24h của chính mình.";

SocialDeletionException storyRefusal(SocialDeletionErrorCode code, const char* message)
{
    return SocialDeletionException(code, QString::fromUtf8(message));
}

// The video test comes first, then the "gradient:" prefix, which marks a story with a drawn
// background and no media file. Whatever passes neither test is sent as an image.
QString storyMediaType(const QString& mediaUrl)
{
    if (MatrixSocialService::isVideoMediaUrl(mediaUrl))
        return QStringLiteral("m.video");
    return mediaUrl.startsWith(QLatin1String("gradient:")) ? QStringLiteral("m.text") : QStringLiteral("m.image");
}

} // namespace

// Takes the creation time from the input and reads no clock, so the times depend on the input
// alone. The story is written twice, as flat fields and under im.veska.story; a change to one set
// usually needs the same change in the other.
ModelJson MatrixSocialService::buildPureStoryContent(const StoryContentInput& in)
{
    const QDateTime created = in.createdAt.dateTime();
    const QDateTime expires = created.addMSecs(kStoryLifetimeMs);
    // An empty caption or avatar is treated like a missing one. The flat caption then becomes an
    // empty string, while the nested one goes through textOrNull as absent.
    const std::optional<QString> caption = in.caption && !in.caption->isEmpty() ? in.caption : std::nullopt;
    const std::optional<QString> avatar = in.authorAvatar && !in.authorAvatar->isEmpty() ? in.authorAvatar : std::nullopt;
    const QString createdIso = isoText(in.createdAt);
    // QDateTime counts whole milliseconds, so the microsecond part is carried over from createdAt
    // to keep both ISO texts equally precise.
    const QString expiresIso = isoText(MicroDateTime(expires, in.createdAt.microsecond()));

    ModelJson content = {{"msgtype", "m.text"},
                         {"body", text(QStringLiteral("[Story 24h] ") + caption.value_or(QString()))},
                         {"media_type", text(in.mediaType)},
                         {"url", text(in.mediaUrl)},
                         {"media_url", text(in.mediaUrl)},
                         {"caption", text(caption.value_or(QString()))},
                         {"background_color", "#1E1E2E"},
                         {"author_id", text(in.authorId)},
                         {"author_name", text(in.authorName)}};
    // The flat part has no author_avatar key without an avatar, whereas the nested object holds
    // the key in either case.
    if (avatar)
        content["author_avatar"] = text(*avatar);
    // The flat times are epoch milliseconds, the nested ones ISO text. A story created at
    // 1,700,000,000,000 expires at 1,700,086,400,000.
    content["created_at"] = created.toMSecsSinceEpoch();
    content["expires_at"] = expires.toMSecsSinceEpoch();
    content["expires_at_iso"] = text(expiresIso);
    content["im.veska.story"] = {{"media_url", text(in.mediaUrl)},   {"caption", textOrNull(caption)},
                                 {"author_id", text(in.authorId)},   {"author_name", text(in.authorName)},
                                 {"author_avatar", textOrNull(avatar)}, {"created_at", text(createdIso)},
                                 {"expires_at", text(expiresIso)}};
    return content;
}

// Returns the event ID only for a story the server has confirmed; each other outcome is an
// exception, so the caller never gets an empty ID.
QCoro::Task<QString> MatrixSocialService::publishStory(std::optional<QString> caption, QString mediaUrl)
{
    auto* client = _client();
    if (!client || !client->userId())
        throw notSignedInError();
    const QString userId = QString::fromStdString(*client->userId());
    // Checked before any room work, so a banned user does not cause a room to be created.
    if (governance().bannedSocialUsers.contains(userId))
        throw storyRefusal(SocialDeletionErrorCode::forbidden, kStoryBanned);
    // The "story" room is preferred, and the "public" one is asked for only when the first gives
    // no room.
    std::optional<std::string> roomId = co_await ensureMySocialRoom(true, QStringLiteral("story"));
    if (!roomId)
        roomId = co_await ensureMySocialRoom(true, QStringLiteral("public"));
    const std::optional<platform::matrix::Room> room = roomId ? client->getRoomById(*roomId) : std::nullopt;
    if (!room)
        throw storyRefusal(SocialDeletionErrorCode::roomNotFound,
                           "Không thể kết nối hoặc khởi tạo phòng Tin 24h Matrix. Story chưa được đăng.");
    co_await _ensureRoomEncryption(*room);
    // Taken once the room is ready, so the time spent preparing it does not shorten the story's 24
    // hours.
    const QDateTime now = QDateTime::currentDateTime();
    // An administrator's ban may have arrived while the room was prepared.
    if (governance().bannedSocialUsers.contains(userId))
        throw storyRefusal(SocialDeletionErrorCode::forbidden, kStoryBanned);
    const std::optional<MatrixProfile> profile = co_await MatrixService::instance().getCurrentUserProfile();
    QString name = profile ? profile->displayName.value_or(QString()) : QString();
    // Falls back to the local part of the user ID: "@lan:server" is cut at the colon to "@lan",
    // then becomes "lan".
    if (name.isEmpty())
        name = userId.section(u':', 0, 0).remove(u'@');
    const ModelJson content = buildPureStoryContent({.authorAvatar = profile ? profile->avatarUrl : std::nullopt,
                                                     .authorId = userId,
                                                     .authorName = name,
                                                     .caption = caption,
                                                     .createdAt = now,
                                                     .mediaType = storyMediaType(mediaUrl),
                                                     .mediaUrl = mediaUrl});
    const QString eventId =
        QString::fromStdString(co_await sendSocialRoomEvent(client, room->id(), "app.social.story", content));
    // An empty ID means the send was not confirmed, so it is reported as a network error and not
    // logged as posted.
    if (eventId.isEmpty())
        throw storyRefusal(SocialDeletionErrorCode::networkError,
                           "Máy chủ Matrix không xác nhận Story. Story chưa được đăng.");
    AppLogService::info(QStringLiteral("Đã đăng Story lên Matrix: ") + eventId, QStringLiteral("MATRIX_SOCIAL"));
    co_return eventId;
}

// Works in two passes, finding and then redacting, so a sender mismatch is raised before any room
// has been changed.
QCoro::Task<void> MatrixSocialService::deleteStory(std::optional<QString> authorId, QString storyId)
{
    auto* client = _client();
    const auto account = currentAccount();
    // With nobody signed in there is nothing to delete, and the call ends without an error.
    if (!client || !account)
        co_return;
    const std::string own = *client->userId();
    const QString author = authorId.value_or(QString()).trimmed();
    // A named author other than the user is refused at once, without asking any room. An empty
    // author passes on to the sender check.
    if (!author.isEmpty() && author != QString::fromStdString(own))
        throw storyRefusal(SocialDeletionErrorCode::forbidden, kOthersStory);
    // The event's sender decides, whatever author the caller names.
    std::vector<std::string> holding;
    // An ID without the leading $ is no Matrix event, so the search is skipped, holding stays
    // empty and only the account data is updated.
    if (storyId.startsWith(u'$')) {
        const std::vector<platform::matrix::Room> rooms = co_await collectJoinedSocialRooms(client);
        for (const platform::matrix::Room& room : rooms) {
            // The account may change while the coroutine waits. Stopping here keeps the work begun
            // for one account from going on under another.
            if (currentAccount() != account)
                co_return;
            const auto event = co_await fetchSocialEvent(client, room.id(), storyId.toStdString());
            if (!event)
                continue;
            if (event->sender != own)
                throw storyRefusal(SocialDeletionErrorCode::forbidden, kOthersStory);
            holding.push_back(room.id());
        }
    }
    // Every room is tried; a room that kept the story still shows it, so the user hears of it and the
    // story is recorded as deleted only once no room holds it.
    std::exception_ptr refused;
    for (const std::string& roomId : holding) {
        // Checked before each redaction for the same reason; rooms already handled stay redacted.
        if (currentAccount() != account)
            co_return;
        try {
            co_await redactSocialEvent(client, roomId, storyId.toStdString(), "story_deleted_by_author");
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("deleteStory failed: ") + QString::fromUtf8(error.what()));
            // Only the latest failure is kept. If the first and third of three rooms refuse, the
            // second is still redacted and the user reads the third's error.
            refused = std::current_exception();
        }
    }
    if (refused)
        throwRedactionRefusal(refused, QStringLiteral("Tin 24h"));
    // Reached also when no joined room held the event, so a story that is already gone is still
    // recorded.
    co_await removeCommentFromAccountData(storyId);
}

} // namespace tessaly::core
