/*
 * Starts the alert work of a sync in the background, reads single room events on request, and
 * raises the social network's alerts. A sync's changes go to alerts_; a social event goes through
 * handleSocialEventNotification, which gets a readable copy, lets decideSocialAlert judge it,
 * takes the alert's key and dispatches it. Session checks are taken before a wait and asked after
 * it, so work begun for one account stops once another is current. notifiedSocialKeys_ is shared
 * by overlapping calls and keeps an alert from repeating while its key is remembered.
 */
#include "core/rooms/alerts/room_alerts.h"

#include "core/social/matrix_social_service.h"
#include "core/notifications/in_app_notification_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/rooms/social_alerts/social_alert_dispatch.h"
#include "core/rooms/social_alerts/social_event_rules.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/veska/post_dto.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

namespace tessaly::core {
namespace {

using platform::matrix::StoredEvent;

// The signed-in account's social data, read when a rule asks.
class SessionSocialAccount : public SocialAccount {
public:
    using Lookup = std::function<QCoro::Task<std::optional<StoredEvent>>(QString)>;
    SessionSocialAccount(QString ownUserId, Lookup lookup) : own_(std::move(ownUserId)), lookup_(std::move(lookup)) {}

    bool follows(const QString& userId) override { return MatrixSocialService::isFollowingUser(userId); }
    // Anything but a JSON false counts as on: the default passed is true, and a value of another
    // type, such as the text "false", differs from false too.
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
            // The id alone is not enough here: a comment in the loaded list that somebody else
            // wrote is not the account's own.
            return comment.id() == commentId && comment.authorId() == own_;
        });
    }
    QCoro::Task<std::optional<StoredEvent>> lookup(QString eventId) override { return lookup_(std::move(eventId)); }

private:
    QString own_;
    Lookup lookup_;
};

} // namespace

void RoomAlerts::installBannerMuteTest()
{
    // The test captures this object, so it must not be called once the object is gone.
    InAppNotificationService::instance().setMutedRoomTest(
        [this](const QString& roomId) { return sources_->isMuted(roomId); });
}

void RoomAlerts::handleIncomingNotifications(const platform::matrix::SyncChanges& changes)
{
    // raiseAlerts takes the changes by value, so the caller's reference need not last beyond this
    // call.
    spawn(raiseAlerts(changes));
}

QCoro::Task<std::optional<StoredEvent>> RoomAlerts::lookupRoomEvent(QString roomId, QString eventId)
{
    platform::matrix::MatrixClient* const client = sources_->client();
    if (!client)
        co_return std::nullopt;
    const std::function<bool()> isCurrent = sources_->currentSessionCheck();
    try {
        const std::string room = roomId.toStdString();
        const std::string id = eventId.toStdString();
        std::optional<StoredEvent> event = client->database().event(room, id);
        if (!event) {
            // The shared pointer keeps the API object alive through the wait, even if the client
            // is destroyed meanwhile; the client itself is touched again only after the session
            // check.
            const std::shared_ptr<platform::matrix::MatrixApi> api = client->api();
            const nlohmann::ordered_json fetched = co_await api->event(room, id);
            // The client may be gone with the account that asked.
            if (!isCurrent())
                co_return std::nullopt;
            event = platform::matrix::parseEvent(fetched);
        }
        // Without encryption at hand the event is returned still encrypted, so a caller must look
        // at the type. A decryption that throws ends in the catch below and gives none.
        if (event->type == "m.room.encrypted" && client->encryption())
            event = StoredEvent(client->encryption()->decrypt(room, *event));
        co_return event;
    } catch (const std::exception&) {
        // An event that cannot be had counts as none.
    }
    co_return std::nullopt;
}

QCoro::Task<void> RoomAlerts::raiseAlerts(platform::matrix::SyncChanges changes)
{
    // handleSync gets only a reference, so this coroutine owns the sources until it has finished.
    const std::unique_ptr<MessageAlertSources> sources = sources_->syncSources();
    co_await alerts_.handleSync(*sources, std::move(changes));
}

QCoro::Task<void> RoomAlerts::handleSocialEventNotification(StoredEvent event, platform::matrix::Room room,
                                                            std::optional<StoredEvent> decrypted)
{
    try {
        // Inside the try, so that a missing client ends as a log line and not as an error for the
        // caller.
        platform::matrix::MatrixClient& client = sources_->requireClient();
        const QString own = QString::fromStdString(client.userId().value_or(std::string()));
        const QString sender = QString::fromStdString(event.sender);
        if (own.isEmpty() || sender == own)
            co_return;
        const std::function<bool()> isCurrent = sources_->currentSessionCheck();
        const QString roomId = QString::fromStdString(room.id());
        const QString eventId = QString::fromStdString(event.eventId);
        // Looked up only when the caller gave no readable copy. A failed lookup leaves decrypted
        // empty, and the event still goes on to decideSocialAlert.
        if (!decrypted && event.type == "m.room.encrypted")
            decrypted = co_await lookupRoomEvent(roomId, eventId);
        if (!isCurrent())
            co_return;

        const NotificationSettings settings = NotificationSettingsService::instance().getSettingsForUser(own);
        const SocialViewer viewer{own, sources_->ownDisplayName(), MatrixSocialService::extractLocalpart(own),
                                  settings};
        const SocialRoomFacts facts = socialRoomFacts(room, sender, &client, sources_->isSocialFeedRoom(room));
        SessionSocialAccount account(own, [this, roomId](QString id) { return lookupRoomEvent(roomId, std::move(id)); });
        // remember() stands last in the test below, so no key is used up when there is no alert or
        // the session has changed. Of two calls with the same key, the first gets true and
        // dispatches, the second gets false and leaves. A dispatch that throws does not give its
        // key back.
        const std::optional<SocialAlert> alert = co_await decideSocialAlert(event, decrypted, facts, viewer, account);
        // The key is taken before the dispatch waits, so overlapping calls alert once.
        if (!alert || !isCurrent() || !notifiedSocialKeys_.remember(alert->key))
            co_return;

        SocialDispatch dispatch{
            .alert = *alert,
            .eventId = eventId,
            .roomId = roomId,
            .senderName = facts.senderName,
            .senderAvatarUrl = std::nullopt,
            .groupLabel = facts.groupLabel,
            .showMessagePreview = settings.showMessagePreview,
        };
        // An empty URL leaves the avatar unset, so the dispatch never carries an empty address.
        if (const QString url = sources_->mxcToHttpUrl(facts.knownSenderAvatar); !url.isEmpty())
            dispatch.senderAvatarUrl = url;
        co_await dispatchSocialNotification(std::move(dispatch));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Error handling social event notification: ") + errorText(error));
    }
}

void RoomAlerts::reset()
{
    // With both cleared, a social alert raised before counts as new again.
    alerts_.reset();
    notifiedSocialKeys_.clear();
}

} // namespace tessaly::core
