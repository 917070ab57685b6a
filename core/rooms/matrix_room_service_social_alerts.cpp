/*
 * Turns an incoming event from someone else into at most one social alert for the signed-in user.
 * The handler looks for a readable copy, gathers facts about the room and the viewer, and lets
 * decideSocialAlert choose, with SessionSocialAccount answering the questions about follows, posts
 * and comments. A chosen alert carries a key that is remembered in notifiedSocialKeys_ before the
 * dispatch starts. After the lookup and again after the decision the session is checked, so an
 * alert isn't raised for an account that is no longer current.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_social_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/rooms/social_alerts/social_alert_dispatch.h"
#include "core/rooms/social_alerts/social_event_rules.h"
#include "core/services/error_type_name.h"
#include "core/utils/debug_console.h"
#include "core/veska/post_dto.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {
namespace {

using platform::matrix::StoredEvent;

// The signed-in account's social data, read when a rule asks.
class SessionSocialAccount : public SocialAccount {
public:
    using Lookup = std::function<QCoro::Task<std::optional<StoredEvent>>(QString)>;
    SessionSocialAccount(QString ownUserId, Lookup lookup) : own_(std::move(ownUserId)), lookup_(std::move(lookup)) {}

    bool follows(const QString& userId) override { return MatrixSocialService::isFollowingUser(userId); }
    bool notifiesNewPosts() override
    {
        // An unset preference reads as true, and anything but a stored false counts as on, so
        // new-post alerts stop only on an explicit opt-out.
        return MatrixSocialService::getPreference(QStringLiteral("notify_new_posts"), true) != QJsonValue(false);
    }
    bool ownsPost(const QString& postId) override
    {
        const auto posts = MatrixSocialService::loadPersonalPostsFromAccountData();
        return std::any_of(posts.begin(), posts.end(), [&](const PostDto& post) { return post.id() == postId; });
    }
    bool ownsComment(const QString& commentId) override
    {
        // The id alone is not enough: the author must also be the own user, so a comment by
        // someone else in this list gives false.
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

QCoro::Task<void> MatrixRoomService::handleSocialEventNotification(StoredEvent event, platform::matrix::Room room,
                                                                   std::optional<StoredEvent> decrypted)
{
    try {
        platform::matrix::MatrixClient& client = this->client();
        const QString own = QString::fromStdString(client.userId().value_or(std::string()));
        const QString sender = QString::fromStdString(event.sender);
        if (own.isEmpty() || sender == own)
            co_return;
        const std::function<bool()> isCurrent = currentSessionCheck();
        const QString roomId = QString::fromStdString(room.id());
        const QString eventId = QString::fromStdString(event.eventId);
        // A copy decrypted by the caller is used as it is; the lookup runs just for an event that
        // is still encrypted.
        if (!decrypted && event.type == "m.room.encrypted")
            decrypted = co_await lookupRoomEvent(roomId, eventId);
        // The lookup may have waited through an account change, and the profile and settings below
        // must belong to the account in own.
        if (!isCurrent())
            co_return;

        const auto profile = session_.cachedCurrentUserProfile();
        const NotificationSettings settings = NotificationSettingsService::instance().getSettingsForUser(own);
        const SocialViewer viewer{own, profile ? profile->displayName.value_or(QString()).trimmed() : QString(),
                                  MatrixSocialService::extractLocalpart(own), settings};
        const SocialRoomFacts facts = socialRoomFacts(room, sender, &client, isSocialFeedRoom(room));
        SessionSocialAccount account(own, [this, roomId](QString id) { return lookupRoomEvent(roomId, std::move(id)); });
        // The conditions after this run left to right, so an outdated session leaves the key
        // unused, and a repeated key ends here without a dispatch.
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
        if (const QString url = session_.mxcToHttpUrl(facts.knownSenderAvatar); !url.isEmpty())
            dispatch.senderAvatarUrl = url;
        co_await dispatchSocialNotification(std::move(dispatch));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Error handling social event notification: ") + errorText(error));
    }
}

void MatrixRoomService::resetSocialAlerts()
{
    // Once cleared, an alert whose key was seen before can be raised again.
    notifiedSocialKeys_.clear();
}

} // namespace tessaly::core
