#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_social_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/rooms/direct_chats.h"
#include "core/rooms/face_directory_room.h"
#include "core/rooms/social_alerts/social_alert_dispatch.h"
#include "core/rooms/social_alerts/social_event_rules.h"
#include "core/services/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/json_fields.h"
#include "core/veska/post_dto.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::StoredEvent;

bool isDirectSocialPayload(const std::string& type, const Json& content)
{
    static const std::array<const char*, 4> types = {"app.social.post", "app.social.comment", "app.social.story",
                                                     "app.social.profile.like"};
    static const std::array<const char*, 4> keys = {"im.veska.post", "im.veska.comment", "im.veska.story",
                                                    "app.social.profile.like"};
    return std::any_of(types.begin(), types.end(), [&](const char* t) { return type == t; }) ||
           (content.is_object() &&
            std::any_of(keys.begin(), keys.end(), [&](const char* key) { return content.contains(key); }));
}

std::string relationField(const Json& content, const char* key)
{
    const auto value = json_fields::stringMember(json_fields::objectMember(content, "m.relates_to"), key);
    return value.value_or(QString()).toStdString();
}

bool hasPostId(const Json& content)
{
    return content.is_object() && content.contains("post_id");
}

// The signed-in account's social data, read when a rule asks.
class SessionSocialAccount : public SocialAccount {
public:
    using Lookup = std::function<QCoro::Task<std::optional<StoredEvent>>(QString)>;
    SessionSocialAccount(QString ownUserId, Lookup lookup) : own_(std::move(ownUserId)), lookup_(std::move(lookup)) {}

    bool follows(const QString& userId) override { return MatrixSocialService::isFollowingUser(userId); }
    bool notifiesNewPosts() override
    {
        return MatrixSocialService::getPreference(QStringLiteral("notify_new_posts"), true) != QJsonValue(false);
    }
    bool ownsPost(const QString& postId) override
    {
        const auto posts = MatrixSocialService::loadPersonalPostsFromAccountData();
        return std::any_of(posts.begin(), posts.end(), [&](const PostDto& post) { return post.id() == postId; });
    }
    bool ownsComment(const QString& commentId) override
    {
        const auto comments = MatrixSocialService::loadCommentsFromAccountData();
        return std::any_of(comments.begin(), comments.end(), [&](const PostComment& comment) {
            return comment.id == commentId && comment.authorId == own_;
        });
    }
    QCoro::Task<std::optional<StoredEvent>> lookup(QString eventId) override { return lookup_(std::move(eventId)); }

private:
    QString own_;
    Lookup lookup_;
};

} // namespace

void MatrixRoomService::handleIncomingSocialAlerts(const platform::matrix::SyncChanges& changes)
{
    for (SocialSyncGate::Candidate& candidate : socialSyncGate_.admit(changes, session_.userId().value_or(QString()))) {
        const auto room = getRoomById(candidate.roomId);
        if (room && !isFaceDirectoryRoom(*room))
            spawn(routeSocialCandidate(std::move(candidate.event), *room));
    }
}

QCoro::Task<void> MatrixRoomService::routeSocialCandidate(StoredEvent event, platform::matrix::Room room)
{
    try {
        if (isSocialFeedRoom(room) || isDirectSocialPayload(event.type, event.content)) {
            co_await handleSocialEventNotification(std::move(event), std::move(room), std::nullopt);
            co_return;
        }
        if (isDirectChatRoom(room, roomList_.createdGroupRoomIds, session_.userId()))
            co_return;
        const QString roomId = QString::fromStdString(room.id());
        if (event.type == "m.room.encrypted") {
            std::optional<StoredEvent> readable = co_await lookupRoomEvent(roomId, QString::fromStdString(event.eventId));
            if (readable && isDirectSocialPayload(readable->type, readable->content))
                co_await handleSocialEventNotification(std::move(event), std::move(room), std::move(readable));
            co_return;
        }
        if (event.type != "m.reaction")
            co_return;
        bool social = hasPostId(event.content);
        if (const std::string target = relationField(event.content, "event_id"); !social && target.starts_with('$')) {
            const auto found = co_await lookupRoomEvent(roomId, QString::fromStdString(target));
            social = found && (isDirectSocialPayload(found->type, found->content) ||
                               (relationField(found->content, "rel_type") == "m.thread" && hasPostId(found->content)));
        }
        if (social)
            co_await handleSocialEventNotification(std::move(event), std::move(room), std::nullopt);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Error processing incoming notifications: ") + errorText(error));
    }
}

QCoro::Task<std::optional<StoredEvent>> MatrixRoomService::lookupRoomEvent(QString roomId, QString eventId)
{
    try {
        platform::matrix::MatrixClient& client = this->client();
        const int generation = sessionGenerationNow();
        std::optional<StoredEvent> event = client.database().event(roomId.toStdString(), eventId.toStdString());
        if (!event) {
            const std::shared_ptr<platform::matrix::MatrixApi> api = client.api();
            const Json fetched = co_await api->event(roomId.toStdString(), eventId.toStdString());
            if (generation != sessionGenerationNow())
                co_return std::nullopt;
            event = platform::matrix::parseEvent(fetched);
        }
        if (event->type == "m.room.encrypted" && client.encryption())
            event = client.encryption()->decrypt(roomId.toStdString(), *event);
        co_return event;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<void> MatrixRoomService::handleSocialEventNotification(StoredEvent event, platform::matrix::Room room,
                                                                   std::optional<StoredEvent> decrypted)
{
    try {
        platform::matrix::MatrixClient& client = this->client();
        const QString own = QString::fromStdString(client.userId().value_or(std::string()));
        const QString sender = QString::fromStdString(event.sender);
        if (own.isEmpty() || sender == own)
            co_return;
        const int generation = sessionGenerationNow();
        const int serviceGeneration = serviceGeneration_;
        auto stale = [&] { return generation != sessionGenerationNow() || serviceGeneration != serviceGeneration_; };
        const QString roomId = QString::fromStdString(room.id());
        const QString eventId = QString::fromStdString(event.eventId);
        if (!decrypted && event.type == "m.room.encrypted")
            decrypted = co_await lookupRoomEvent(roomId, eventId);
        if (stale())
            co_return;

        const auto profile = session_.cachedCurrentUserProfile();
        const NotificationSettings settings = NotificationSettingsService::instance().getSettingsForUser(own);
        const SocialViewer viewer{own, profile ? profile->displayName.value_or(QString()).trimmed() : QString(),
                                  MatrixSocialService::extractLocalpart(own), settings};
        const SocialRoomFacts facts = socialRoomFacts(room, sender, &client, isSocialFeedRoom(room));
        SessionSocialAccount account(own, [this, roomId](QString id) { return lookupRoomEvent(roomId, std::move(id)); });
        const std::optional<SocialAlert> alert = co_await decideSocialAlert(event, decrypted, facts, viewer, account);
        // The key is taken before the dispatch waits, so overlapping calls alert once.
        if (!alert || stale() || !notifiedSocialKeys_.remember(alert->key))
            co_return;

        SocialDispatch dispatch{
            .alert = *alert,
            .eventId = eventId,
            .roomId = roomId,
            .senderId = sender,
            .senderName = facts.senderName,
            .senderAvatarUrl = std::nullopt,
            .groupLabel = facts.groupLabel,
            .receivedAt = QDateTime::fromMSecsSinceEpoch(event.originServerTs),
            .ownUserId = own,
            .showMessagePreview = settings.showMessagePreview,
        };
        if (const QString url = session_.mxcToHttpUrl(facts.knownSenderAvatar); !url.isEmpty())
            dispatch.senderAvatarUrl = url;
        co_await dispatchSocialNotification(std::move(dispatch));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Error handling social event notification: ") + errorText(error));
    }
}

void MatrixRoomService::resetSocialAlerts()
{
    notifiedSocialKeys_.clear();
    socialSyncGate_.reset();
}

} // namespace tessaly::core
