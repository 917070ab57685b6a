/*
 * Decides whether an event gets a system notification card, and builds and shows that card. A
 * request is merged with its payload and passes the duplicate, withdrawal, account and mute
 * checks; then settings, pictures and buttons are gathered and the card is shown. If the message's
 * picture is still being fetched, refreshWithMediaWhenReady waits for it and sends the request
 * through showNotification once more under the same card id. The checks and waits share state in
 * the service: recent shows, the events known per room, and the pictures being waited for.
 */
#include "core/notifications/push_notification_service.h"

#include "core/notifications/notification_alert_channel.h"
#include "core/notifications/notification_avatar_service.h"
#include "core/notifications/notification_diagnostics.h"
#include "core/notifications/notification_id.h"
#include "core/notifications/notification_media_preview_service.h"
#include "core/notifications/notification_session.h"
#include "core/notifications/notification_settings_service.h"
#include "core/notifications/product_title.h"
#include "core/notifications/push_request_store.h"
#include "core/notifications/system_notification_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/with_timeout.h"

#include <QCoroSignal>
#include <QElapsedTimer>

namespace tessaly::core {
namespace {

const QString kGenericBody = QStringLiteral("Bạn có tin nhắn mới");
const QString kGenericSocialBody = QStringLiteral("🔔 Bạn có thông báo Nhật ký mới");
constexpr int kAvatarWaitMs = 600;
constexpr int kMediaWaitMs = 16'000;

// The explicit parameter wins. An empty one counts as not given, so it cannot be used to blank out
// a value in the payload.
std::optional<QString> given(const QString& parameter, const std::optional<QString>& fromPayload)
{
    return parameter.isEmpty() ? fromPayload : std::optional<QString>(parameter);
}

// For these kinds actionsFor leaves out the comment and like buttons.
bool isQuietSocialKind(const QString& kind)
{
    return kind == QLatin1String("reaction") || kind == QLatin1String("comment_reaction")
           || kind == QLatin1String("profile_like");
}

QList<SystemNotificationAction> actionsFor(bool social, const NotificationPayload& target)
{
    const SystemNotificationAction markRead{QStringLiteral("veska.action.mark_read"), QStringLiteral("Đã đọc"), {}};
    if (!social)
        return {{QStringLiteral("veska.action.reply"), QStringLiteral("Trả lời"), QStringLiteral("Nhập tin nhắn trả lời...")},
                {QStringLiteral("veska.action.like"), QStringLiteral("👍"), {}},
                markRead};
    QList<SystemNotificationAction> actions;
    const bool hasTarget = !target.socialPostId.value_or(QString()).isEmpty() || !target.eventId.value_or(QString()).isEmpty();
    // A comment or a like needs a post or an event to go to. A "reaction", or a notification with
    // neither id, therefore offers only the read button.
    if (!isQuietSocialKind(target.socialKind.value_or(QString())) && hasTarget)
        actions << SystemNotificationAction{QStringLiteral("veska.action.reply"), QStringLiteral("Bình luận"),
                                            QStringLiteral("Viết bình luận phản hồi...")}
                << SystemNotificationAction{QStringLiteral("veska.action.like"), QStringLiteral("❤️ Thích"), {}};
    actions << markRead;
    return actions;
}

} // namespace

// Tests and records in one step: a false answer for a normal show has already entered the key. The
// caller must remove it again if no card appears, which is what drop does in showNotification.
bool PushNotificationService::isDuplicate(const QString& key, bool mediaRefresh)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Old entries are swept out on each call, which keeps the map small without a timer. An entry
    // aged exactly kDedupSeconds still blocks; one more full second frees it.
    for (auto it = recentShows_.begin(); it != recentShows_.end();)
        it = it->secsTo(now) > kDedupSeconds ? recentShows_.erase(it) : std::next(it);
    // A refresh repeats an event shown moments ago and would otherwise be stopped by its own first
    // card.
    if (mediaRefresh)
        return false;
    // A hit does not renew the stored time, so a steady stream of repeats cannot block a key
    // forever.
    if (recentShows_.contains(key))
        return true;
    recentShows_.insert(key, now);
    return false;
}

// Notes which events of a room were alerted, within fixed limits on rooms and on events per room.
// indexedRooms_ holds the keys of roomEvents_ in order of arrival, so the two must change
// together.
void PushNotificationService::rememberForWithdrawal(const QString& roomId, const QString& eventId)
{
    if (!roomEvents_.contains(roomId)) {
        indexedRooms_ << roomId;
        // The room that was entered first goes, even if it was used since: with a limit of two,
        // the sequence A, B, A, C drops A. One removal is enough, because each call adds at most
        // one room.
        if (indexedRooms_.size() > kIndexedRooms)
            roomEvents_.remove(indexedRooms_.takeFirst());
    }
    QStringList& events = roomEvents_[roomId];
    if (events.contains(eventId))
        return;
    events << eventId;
    if (events.size() > kEventsPerRoom)
        events.removeFirst();
}

// Shows one card and returns true once it has been handed to the system; a suppressed or failed
// show returns false. The request is taken by value because it must outlive several suspensions
// and may be passed on to the picture wait at the end.
QCoro::Task<bool> PushNotificationService::showNotification(EventNotificationRequest request)
{
    // 1. The target, from the parameters first and the payload second.
    const NotificationPayload decoded =
        request.payload.isEmpty() ? NotificationPayload{} : NotificationPayload::decode(request.payload);
    NotificationPayload target;
    target.roomId = given(request.roomId, decoded.roomId);
    target.eventId = given(request.eventId, decoded.eventId);
    target.route = given(request.route, decoded.route);
    target.targetUserId = given(request.targetUserId, decoded.targetUserId);
    target.socialPostId = given(request.socialPostId, decoded.socialPostId);
    target.socialCommentId = given(request.socialCommentId, decoded.socialCommentId);
    target.socialKind = given(request.socialKind, decoded.socialKind);
    const bool social = request.isSocialNotification || target.isSocial();
    // A comment id or a kind alone names nothing to open. The card then carries an empty payload,
    // and handlePayloadTap ignores a tap on it.
    const bool hasTarget = target.roomId || target.eventId || target.route || target.targetUserId || target.socialPostId;
    const std::optional<QString> payloadText =
        hasTarget ? std::optional<QString>(target.encodeLocalNavigationPayload()) : std::nullopt;
    const QString roomId = target.roomId.value_or(QString());
    const QString eventId = target.eventId.value_or(QString());
    const QString account = target.targetUserId.value_or(QString());
    const bool refresh = request.isMediaRefresh;
    NotificationDiagnostics::record(eventId, QStringLiteral("main"), roomId,
                                    refresh ? QStringLiteral("media_refresh") : QStringLiteral("local_received"), account);

    // 3. The 15-second duplicate filter, written before the first await.
    const QString dedupKey = !request.eventId.isEmpty()
                                 ? request.eventId
                                 : request.title + QStringLiteral("::") + request.body + QStringLiteral("::")
                                       + payloadText.value_or(QStringLiteral("null"));
    // Nothing suspends between the test and the entry, so a second call for the same event is
    // turned away even while this one is still waiting for a picture.
    if (isDuplicate(dedupKey, refresh)) {
        NotificationDiagnostics::record(eventId, QStringLiteral("main"), roomId, QStringLiteral("dedup"), account,
                                        QStringLiteral("suppressed"));
        co_return false;
    }
    // Every refusal after the duplicate filter goes through this. Taking the key out again lets a
    // later attempt for the same event through, for example after the room has been unmuted.
    const auto drop = [&] {
        recentShows_.remove(dedupKey);
        return false;
    };

    // 4. A picture may follow an event that sync alerted (no claim rows); only a withdrawal stops it.
    if (refresh && !roomId.isEmpty() && !eventId.isEmpty()
        && co_await PushRequestStore::instance().isTombstoned(roomId, eventId)) {
        NotificationDiagnostics::record(eventId, QStringLiteral("main"), roomId, QStringLiteral("media_refresh"), account,
                                        QStringLiteral("suppressed_tombstone"));
        debugConsole(QStringLiteral("🔇 Stale media refresh suppressed: claim is tombstoned or cancelled"));
        co_return drop();
    }
    // 5. A card for an account must match the stored active one; none stored blocks it too.
    if (!account.isEmpty() && PushRequestStore::readActiveUser() != account) {
        debugConsole(QStringLiteral("🔇 Stale notification blocked after account change"));
        co_return drop();
    }
    // 6. A social alert in a social room is never muted.
    if (!roomId.isEmpty() && !(social && socialRoom(roomId)) && session_ && session_->isRoomMuted(roomId)) {
        debugConsole(QStringLiteral("[NOTIFDIAG] isolate=main stage=muted decision=suppressed"));
        co_return drop();
    }

    // 7-8. Texts and settings.
    const QString genericBody = social ? kGenericSocialBody : kGenericBody;
    const NotificationSettings settings = NotificationSettingsService::instance().getSettingsForUser(account);
    // A room may have its own sound; without a room the account's general preset applies.
    const NotificationSoundPreset preset =
        roomId.isEmpty() ? settings.soundPreset : NotificationSettingsService::instance().getRoomSoundPreset(roomId, account);
    const bool preview = settings.showMessagePreview;
    // Social cards are grouped by post, then by room, then under the feed; chat cards by room. A
    // social alert for post "p1" gets veska_social_group_p1 whatever room it came from.
    const QString groupKey = social ? QStringLiteral("veska_social_group_")
                                          + (!target.socialPostId.value_or(QString()).isEmpty() ? *target.socialPostId
                                             : !roomId.isEmpty()                                ? roomId
                                                                                                : QStringLiteral("feed"))
                             : roomId.isEmpty() ? QStringLiteral("veska_general_group")
                                                : QStringLiteral("veska_room_group_") + roomId;
    // Entered before the waits below, so the event is already on record while they run.
    if (!roomId.isEmpty() && !eventId.isEmpty())
        rememberForWithdrawal(roomId, eventId);

    auto& avatars = NotificationAvatarService::instance();
    auto& previews = NotificationMediaPreviewService::instance();
    // 11. With previews off no picture of a message stays in memory.
    if (!preview) {
        avatars.clear();
        previews.clear();
    }
    // 12. The sender's picture, waited for briefly.
    if (preview && request.senderAvatarMxc && !account.isEmpty() && !avatars.peek(account, *request.senderAvatarMxc)) {
        try {
            const QString url = *request.senderAvatarMxc;
            std::function<QCoro::Task<void>()> fetch = [&avatars, account, url]() -> QCoro::Task<void> {
                co_await avatars.resolve(account, url);
            };
            // Holds the card back for at most 600 ms, and only if the picture is not in memory
            // yet.
            co_await awaitWithin(std::move(fetch), std::chrono::milliseconds(kAvatarWaitMs));
        } catch (const TimeoutError&) {
            // The initials stand in until the picture is there.
        }
    }
    // The desktop's cards have no conversation layout: each shows its own message.
    // 14-15. Pictures.
    const bool pictureEligible = preview && !eventId.isEmpty() && !account.isEmpty();
    // Takes only what is already there and does not wait; a picture still on its way is dealt with
    // after the card is shown.
    const std::optional<QByteArray> picture = pictureEligible ? previews.peek(account, eventId) : std::nullopt;
    const std::optional<QByteArray> largeIcon =
        preview && !account.isEmpty() ? avatars.getAvatarOrInitial(account, request.senderAvatarMxc, request.senderName)
                                      : std::nullopt;

    // 17. Alerting.
    const bool promoted = request.isPromoted || refresh;
    const NotificationAlertChannel channel =
        promoted ? NotificationAlertChannel::silent()
                 : NotificationAlertChannel::forSettings(settings.enableSound, settings.enableVibration, preset);

    SystemNotification card;
    // A refresh brings the id of the card it replaces. Otherwise the id is derived from the event,
    // then from the payload, and from the current time when both are missing.
    card.id = request.id ? *request.id
                         : NotificationId::forSource(!eventId.isEmpty() ? eventId
                                                     : payloadText  ? *payloadText
                                                                    : QString::number(QDateTime::currentSecsSinceEpoch()));
    // With previews off nothing of the message may reach the card: title, body and subtitle become
    // generic, both pictures stay empty, the buttons are left out and the card is marked private.
    // A new field that shows message content needs the same condition.
    card.title = preview ? request.title : productTitle();
    card.body = preview ? request.body : genericBody;
    card.payload = payloadText.value_or(QString());
    card.channelId = channel.channelId;
    card.channelName = channel.channelName;
    card.channelDescription = QStringLiteral("Thông báo tin nhắn và cuộc gọi đến từ ") + productTitle();
    // executeAction ignores a notification without a room, so buttons would do nothing there.
    if (preview && !roomId.isEmpty())
        card.actions = actionsFor(social, target);
    card.largeIcon = largeIcon.value_or(QByteArray());
    card.picture = picture.value_or(QByteArray());
    card.groupKey = groupKey;
    card.subText = preview ? request.title : productTitle();
    card.playSound = channel.playSound && !promoted;
    card.privateVisibility = !preview;

    // 20. Show.
    try {
        // The first card may arrive before the service has been set up, so the setup is made up
        // for here.
        if (state_ == PushServiceState::uninitialized)
            co_await initialize();
        ensureSystem();
        system().show(card);
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("⚠️ Error showing local notification: ") + errorTypeName(std::current_exception()));
        co_return drop();
    }
    NotificationDiagnostics::record(eventId, QStringLiteral("main"), roomId, QStringLiteral("local_show"), account,
                                    notification_sound_preset::idOf(preset), true);
    // 22. A picture still coming replaces the card once it is there.
    if (!refresh && pictureEligible && !picture && previews.isFetching(account, eventId)) {
        request.id = card.id;
        // The id is passed from card, not from request, because request is moved from in the same
        // call and the order in which arguments are evaluated is not fixed.
        spawn(refreshWithMediaWhenReady(std::move(request), card.id));
    }
    co_return true;
}

// Waits up to 16 seconds for the picture of a shown card, then shows the card again under the
// given id. If the picture does not come, the first card simply stays as it is.
QCoro::Task<void> PushNotificationService::refreshWithMediaWhenReady(EventNotificationRequest request, int id)
{
    const QString account = request.targetUserId;
    // Must have the same form as the value fetchFinished emits, since the two are compared below.
    const QString key = account + u'|' + request.eventId;
    // One wait per picture is enough; a second request for it leaves at once. Entering the key
    // before the first suspension is what makes this hold.
    if (mediaWaits_.contains(key))
        co_return;
    mediaWaits_.insert(key);
    try {
        auto& previews = NotificationMediaPreviewService::instance();
        QElapsedTimer waited;
        waited.start();
        while (previews.isFetching(account, request.eventId) && waited.elapsed() < kMediaWaitMs) {
            // The signal fires for other pictures too, so the loop goes on until its own key
            // arrives, the fetch is over or the time is up. Each wait gets only what is left: if
            // another picture finishes after 5,000 ms, the next wait lasts at most 11,000 ms.
            const auto done = co_await qCoro(&previews.store(), &NotificationPictureStore::fetchFinished,
                                             std::chrono::milliseconds(kMediaWaitMs - waited.elapsed()));
            if (!done || *done == key)
                break;
        }
        // Both are checked afresh: the user may have turned previews off during the wait, and a
        // finished fetch does not mean that a picture was stored.
        if (NotificationSettingsService::instance().getSettingsForUser(account).showMessagePreview
            && previews.peek(account, request.eventId)) {
            request.id = id;
            // Marks the second pass, which skips the duplicate filter, stays silent and does not
            // start another wait. The withdrawal, account and mute checks still apply, so a card
            // that has become stale is not brought back.
            request.isMediaRefresh = true;
            if (co_await showNotification(request))
                debugConsole(QStringLiteral("🖼️ [OS Notification] Replaced card with image preview"));
        }
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("ℹ️ Notification media refresh skipped: ") + errorTypeName(std::current_exception()));
    }
    // Reached after a caught error as well, so that a later request can wait for this picture
    // again.
    mediaWaits_.remove(key);
}

// Without a session no room counts as social.
bool PushNotificationService::socialRoom(const QString& roomId) const { return session_ && session_->isSocialRoom(roomId); }

} // namespace tessaly::core
