/*
 * Deletes posts for their author or for an administrator, and keeps the user's bookmarks and filed
 * reports. Lists in account data are changed through mutators handed to _mutateAccountData, which
 * build the new value from the stored one they receive. An id starting with "$" is treated as a
 * room event that has to be redacted; other ids are handled without touching a room. Client
 * pointers are fetched again after a wait, because the session can change while a coroutine is
 * suspended.
 */
#include "core/matrix/matrix_service.h"
#include "core/social/interpretation/matrix_social_formats.h"
#include "core/social/actions/matrix_social_reaction_events.h"
#include "core/social/rooms/matrix_social_room_events.h"
#include "core/social/rooms/matrix_social_room_send.h"
#include "core/social/matrix_social_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using Code = SocialDeletionErrorCode;
using platform::matrix::Room;

constexpr auto kReportType = "im.veska.moderation.report";
const QString kTakedownReason = QStringLiteral("Quản trị viên gỡ trực tiếp từ Bảng tin");

SocialDeletionException othersPostRefusal()
{
    return SocialDeletionException(Code::forbidden, QStringLiteral("Bạn không có quyền xóa bài viết của người khác."));
}

// The posts of the list but the one of that id.
MatrixSocialService::Mutator withoutPost(const char* listKey, QString postId)
{
    // The key and id are captured by value because the mutator runs after this function has
    // returned. Every entry with that id is dropped, and the others are written back from their
    // parsed form.
    const std::string key = listKey;
    return [key, postId](const std::optional<Json>& current) {
        const Json stored = current && current->is_object() ? current->value(key, Json()) : Json();
        Json kept = Json::array();
        for (const PostDto& post : MatrixSocialService::postsFromRawList(stored)) {
            if (post.id() != postId)
                kept.push_back(post.toJson());
        }
        return Json{{key, kept}, {"updated_at", socialTimestampText()}};
    };
}

QCoro::Task<void> sendReportEvent(std::string roomId, Json record)
{
    // The caller spawns this and does not wait, so a failure has no one to reach and ends in the
    // debug console. The report itself is already in account data by then.
    try {
        auto& social = MatrixSocialService::instance();
        auto* client = MatrixService::instance().clientOrNull();
        const auto room = client ? client->getRoomById(roomId) : std::nullopt;
        if (!room)
            co_return;
        co_await social._ensureRoomEncryption(*room);
        // The post id and reason must be strings in the record; otherwise get throws and the event
        // is not sent.
        Json content = {{"msgtype", "m.notice"},
                        {"body", "[MODERATION_REPORT] " + record["post_id"].get<std::string>() + ": " +
                                     record["reason"].get<std::string>()},
                        {kReportType, record}};
        // The record travels twice, nested under the report type and spread over the top level. A
        // record field named like one already set above would replace it.
        for (const auto& [key, value] : record.items())
            content[key] = value;
        client = MatrixService::instance().clientOrNull();
        if (client)
            co_await sendSocialRoomEvent(client, roomId, kReportType, std::move(content));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ The moderation report did not reach the company feed: ") +
                     QString::fromUtf8(error.what()));
    }
}

} // namespace

QCoro::Task<SocialDeletionResult> MatrixSocialService::deletePost(QString authorId, QString postId,
                                                                  std::optional<QString> roomHint)
{
    auto* client = _client();
    const std::optional<QString> userId = MatrixService::instance().userId();
    if (!client || !userId || userId->isEmpty())
        throw notSignedInError();
    // This refuses early, without any request, when the caller already names another author. An
    // empty author id passes and leaves the decision to the sender check further down.
    if (!authorId.isEmpty() && authorId != *userId)
        throw othersPostRefusal();
    // Without the "$" there is no room event to redact, so removing the account data entry is the
    // whole deletion.
    if (!postId.startsWith(u'$')) {
        co_await deletePersonalPostFromAccountData(postId);
        co_return SocialDeletionResult{};
    }
    const std::optional<QString> roomId = co_await resolveSocialActionRoom(roomHint, postId);
    if (!roomId)
        throw SocialDeletionException(Code::roomNotFound, QStringLiteral("Không tìm thấy phòng Matrix chứa bài viết để xóa."));
    client = _client();
    if (!client)
        throw notSignedInError();
    // The event's sender decides, whatever author the caller named; an event the lookup misses is tried anyway.
    const auto event = co_await fetchSocialEvent(client, roomId->toStdString(), postId.toStdString());
    if (event && !event->sender.empty() && QString::fromStdString(event->sender) != *userId)
        throw othersPostRefusal();
    std::string redaction;
    // A deletion error that already carries its code goes through unchanged; only other failures
    // are handed on for translation.
    try {
        redaction = co_await redactSocialEvent(_client(), roomId->toStdString(), postId.toStdString(), "deleted_by_author");
    } catch (const SocialDeletionException&) {
        throw;
    } catch (const std::exception&) {
        throwRedactionRefusal(std::current_exception(), QStringLiteral("bài viết"));
    }
    // This runs only after the redaction went through, so a refused redaction leaves the personal
    // list as it was. A failure here still reaches the caller as an error, with the room event
    // already redacted.
    co_await deletePersonalPostFromAccountData(postId);
    co_return SocialDeletionResult{.redactionEventId = QString::fromStdString(redaction)};
}

QCoro::Task<void> MatrixSocialService::deletePersonalPostFromAccountData(QString postId)
{
    try {
        Mutator removal = withoutPost("posts", postId);
        co_await _mutateAccountData("im.veska.social.my_posts", std::move(removal));
    } catch (const SocialDeletionException&) {
        throw;
    } catch (const std::exception&) {
        throw SocialDeletionException(Code::networkError,
                                      QStringLiteral("Không thể đồng bộ việc xóa bài viết riêng tư lên Matrix."),
                                      std::current_exception());
    }
}

QCoro::Task<void> MatrixSocialService::adminForceTakedownContent(std::optional<QString> roomId, QString postId)
{
    const QString id = postId.trimmed();
    if (id.isEmpty())
        co_return;
    QJsonObject payload{{QStringLiteral("target_id"), id}, {QStringLiteral("item_type"), QStringLiteral("POST")}};
    // The room is only a detail of the published action; the redaction below searches the joined
    // social rooms whether or not one was given.
    if (const QString room = roomId.value_or(QString()).trimmed(); !room.isEmpty())
        payload.insert(QStringLiteral("room_id"), room);
    payload.insert(QStringLiteral("reason"), kTakedownReason);
    // Refused for anyone but an authorised administrator before anything is applied or sent.
    QString summary = QStringLiteral("Gỡ POST (") + id + QStringLiteral(") của người dùng • Lý do: ") + kTakedownReason;
    co_await publishAdminGovernanceAction(QStringLiteral("takedown"), std::move(payload), std::move(summary));
    auto* client = _client();
    // The governance action is already published here, so for an id that is no room event, or
    // without a client, it is the entire takedown.
    if (!client || !id.startsWith(u'$'))
        co_return;
    const std::vector<Room> rooms = co_await collectJoinedSocialRooms(client);
    const std::string reason = (QStringLiteral("admin_takedown: ") + kTakedownReason).toStdString();
    for (const Room& room : rooms) {
        // The try sits inside the loop so that a room that refuses or fails does not keep the
        // remaining rooms from being handled.
        try {
            client = _client();
            if (!client)
                co_return;
            // Looking the event up first limits the redaction to rooms where it is found.
            if (co_await fetchSocialEvent(client, room.id(), id.toStdString()))
                co_await redactSocialEvent(_client(), room.id(), id.toStdString(), reason);
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("adminForceTakedownContent note for room ") + QString::fromStdString(room.id()) +
                         QStringLiteral(": ") + QString::fromUtf8(error.what()));
        }
    }
}

QCoro::Task<void> MatrixSocialService::savePostToBookmarks(PostDto post)
{
    // The post is merged into the list the mutator receives, not into one read earlier, so the
    // result follows the stored state at the time of the change.
    Mutator saving = [post](const std::optional<Json>& current) {
        const Json stored = current && current->is_object() ? current->value("saved_posts", Json()) : Json();
        Json saved = Json::array();
        for (const PostDto& kept : upsertWithSlidingWindow(postsFromRawList(stored), post))
            saved.push_back(kept.toJson());
        return Json{{"saved_posts", saved}, {"updated_at", socialTimestampText()}};
    };
    co_await _mutateAccountData("im.veska.social.saved_posts", std::move(saving));
}

QCoro::Task<void> MatrixSocialService::removePostFromBookmarks(QString postId)
{
    Mutator removal = withoutPost("saved_posts", postId);
    co_await _mutateAccountData("im.veska.social.saved_posts", std::move(removal));
}

QCoro::Task<void> MatrixSocialService::submitModerationReport(QString postId, QString reason)
{
    reason = reason.trimmed();
    // Whitespace alone counts as missing, and the refusal comes before anything is stored or sent.
    if (postId.trimmed().isEmpty() || reason.isEmpty())
        throw SocialDeletionException(Code::unknown, QStringLiteral("Thiếu thông tin bài viết hoặc lý do báo cáo."));
    const QString userId = MatrixService::instance().userId().value_or(QString());
    // Built once and copied into both the mutator and the room event, so the two carry the same
    // record even if the mutator runs later.
    const Json record = moderationReportRecord(postId.toStdString(), reason.toStdString(), userId.toStdString(),
                                               resolveUserDisplayName(userId).toStdString());
    Mutator filing = [record](const std::optional<Json>& current) { return withModerationReport(current, record); };
    co_await _mutateAccountData("im.veska.social.moderation_reports", std::move(filing));
    // Filing is complete once account data is written. The feed copy is sent in the background,
    // and without a joined feed room none is sent.
    if (const auto feed = _joinedLegacyFeedRoom())
        spawn(sendReportEvent(feed->id(), record));
}

} // namespace tessaly::core
