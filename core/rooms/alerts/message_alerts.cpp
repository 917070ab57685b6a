/*
 * Runs each sync through a chain of filters and raises banners and desktop notifications for what
 * remains. handleSync alerts invitations first, absorbs the first sync that has joined rooms, and
 * afterwards sends each timeline event through handleEvent, which passes it to the social alerts,
 * the join banner or alertMessage. seen_ is shared by these paths and stops repeats. Since the
 * account can change while a lookup is awaited, isCurrent is asked again after each one.
 */
#include "core/rooms/alerts/message_alerts.h"

#include "core/notifications/in_app_notification_service.h"
#include "core/notifications/notification_media_preview_service.h"
#include "core/notifications/push_notification_service.h"
#include "core/rooms/alerts/message_alert_body.h"
#include "core/rooms/alerts/social_candidates.h"
#include "core/rooms/text_message_content.h"
#include "core/rooms/timeline/event_projection.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/utils/json_fields.h"
#include "platform/matrix/event_redaction.h"

namespace tessaly::core {
namespace {

using platform::matrix::StoredEvent;
using Json = nlohmann::ordered_json;

// Measured back from the start time: with a start at 100,000 ms, an event sent at 55,000 is too
// old and one at 55,001 may alert.
constexpr qint64 kOldEventMs = 45'000;
const QString kGenericBody = QStringLiteral("Bạn có tin nhắn mới");

// An edit is a message whose relation has the type "m.replace"; without a relation this is false.
bool isEdit(const Json& content)
{
    return json_fields::stringMember(json_fields::objectMember(content, "m.relates_to"), "rel_type")
           == QLatin1String("m.replace");
}

// A name that is empty, raw or an id shows as the fallback.
QString usableOr(const QString& name, const QString& fallback)
{
    return DisplayNameSanitizer::isRawOrInvalid(name.trimmed()) ? fallback : name.trimmed();
}

QString senderNameOf(const AlertSender& sender, const QString& senderId)
{
    return usableOr(sender.displayName, DisplayNameSanitizer::cleanMatrixId(senderId));
}

void logFailure(const std::exception& error)
{
    debugConsole(QStringLiteral("Error processing incoming notifications: ") + QString::fromUtf8(error.what()));
}

// What an encrypted event turned out to be alerts as the same event in the
// clear would: a message or a sticker; call signalling, which the call
// service rings, and everything else never. One still unreadable may be either.
bool alertsAsMessage(const std::optional<StoredEvent>& readable)
{
    // No copy at all and a copy that is still encrypted are treated alike: both may be messages,
    // so both alert.
    return !readable || readable->type == "m.room.encrypted" || readable->type == "m.room.message"
           || readable->type == "m.sticker";
}

void logMuted(const QString& roomId, const QString& reason)
{
    debugConsole(QStringLiteral("🔇 [MatrixRoomService] Bỏ qua thông báo vì phòng ") + roomId + reason);
}

} // namespace

void MessageAlerts::reset()
{
    // Cleared together with the flag, so the next account starts with nothing remembered and its
    // backlog is absorbed instead of alerted.
    seen_.clear();
    initialSyncHandled_ = false;
}

QCoro::Task<void> MessageAlerts::handleSync(MessageAlertSources& sources, platform::matrix::SyncChanges changes)
{
    try {
        // Throws without a client, which ends the whole sync in the catch below before anything is
        // remembered.
        const QString own = sources.ownUserId();
        // Invitations that come before the first absorbed sync raise no alert.
        if (initialSyncHandled_) {
            for (const auto& room : changes.rooms) {
                const QString roomId = QString::fromStdString(room.roomId);
                if (room.membership == "invite")
                    co_await alertInvitation(sources, own, roomId);
            }
        }
        // A sync without joined rooms leaves here with the flag untouched, so it does not count as
        // the first one.
        if (std::none_of(changes.rooms.begin(), changes.rooms.end(),
                         [](const auto& room) { return room.membership == "join"; }))
            co_return;
        if (!initialSyncHandled_) {
            absorbFirstSync(sources, changes);
            co_return;
        }
        for (const auto& room : changes.rooms) {
            if (room.membership != "join")
                continue;
            const QString roomId = QString::fromStdString(room.roomId);
            // Events are awaited one by one, which keeps their alerts in timeline order. The
            // timeline passed by reference lives in this coroutine's own copy of the changes.
            for (const StoredEvent& event : room.timeline)
                co_await handleEvent(sources, own, roomId, event, room.timeline);
        }
    } catch (const std::exception& error) {
        logFailure(error);
    }
}

void MessageAlerts::absorbFirstSync(MessageAlertSources& sources, const platform::matrix::SyncChanges& changes)
{
    const std::optional<QString> openRoom = sources.openRoomId();
    for (const auto& room : changes.rooms) {
        if (room.membership != "join")
            continue;
        const QString roomId = QString::fromStdString(room.roomId);
        for (const StoredEvent& event : room.timeline) {
            const QString eventId = QString::fromStdString(event.eventId);
            // Remembered without an alert, so the same event stays silent if a later sync brings
            // it again.
            seen_.keep(eventId);
            // The open room's events are already in view, so a notification still standing for one
            // is withdrawn.
            if (openRoom == roomId)
                PushNotificationService::instance().cancelForEvent(eventId);
        }
    }
    initialSyncHandled_ = true;
}

QCoro::Task<void> MessageAlerts::alertInvitation(MessageAlertSources& sources, QString ownUserId, QString roomId)
{
    // The key names the room, not an event, so a further invitation to the same room stays silent
    // while the key is remembered. The prefix keeps it apart from event ids.
    const QString key = QStringLiteral("invite_") + roomId;
    if (seen_.contains(key))
        co_return;
    // Kept before the work starts: an invitation that fails below is logged once and not tried
    // again.
    seen_.keep(key);
    try {
        const AlertInvitation invitation = sources.invitation(roomId, ownUserId);
        const QString peerName = usableOr(invitation.peerDisplayName,
                                          DisplayNameSanitizer::cleanMatrixId(invitation.peerId, QStringLiteral("Người dùng")));
        // A direct chat without a usable name is called after the peer, a group by a fixed text.
        const QString label =
            usableOr(invitation.label, invitation.direct ? peerName : QStringLiteral("Nhóm trò chuyện"));
        QString body;
        if (invitation.direct) {
            body = QStringLiteral("👋 ") + peerName + QStringLiteral(" đã gửi lời mời kết nối trò chuyện với bạn.");
        } else {
            body = QStringLiteral("👥 ") + peerName + QStringLiteral(" đã mời bạn tham gia nhóm \"");
            body += label;
            body += QStringLiteral("\".");
        }
        // The key stands where message alerts put the event id, in the banner and in the request
        // alike.
        InAppNotification banner{body, key, roomId, peerName,
                                 invitation.direct ? QStringLiteral("friendRequest") : QStringLiteral("system")};
        banner.roomName = label;
        InAppNotificationService::instance().notify(banner);
        const QString title = invitation.direct ? QStringLiteral("Lời mời kết nối mới") : QStringLiteral("Lời mời tham gia nhóm");
        EventNotificationRequest request{body, title, key, roomId};
        request.targetUserId = ownUserId;
        co_await PushNotificationService::instance().showNotification(std::move(request));
    } catch (const std::exception& error) {
        logFailure(error);
    }
}

QCoro::Task<void> MessageAlerts::handleEvent(MessageAlertSources& sources, QString ownUserId, QString roomId,
                                             StoredEvent event, const std::vector<StoredEvent>& syncTimeline)
{
    const QString eventId = QString::fromStdString(event.eventId);
    if (QString::fromStdString(event.sender) == ownUserId)
        co_return;
    // Old events are still remembered, though they raise nothing.
    if (event.originServerTs <= startedAt_.toMSecsSinceEpoch() - kOldEventMs) {
        seen_.keep(eventId);
        co_return;
    }
    // False for an id already held. The id is marked before any lookup, so an event that fails
    // later does not alert on a second delivery.
    if (!seen_.remember(eventId))
        co_return;
    try {
        const std::optional<AlertRoom> room = sources.room(roomId);
        if (room && room->faceDirectory)
            co_return;
        SocialCandidate candidate = co_await classifySocialEvent(sources, roomId, room, event);
        // Classifying may have waited for a lookup; if the account changed meanwhile, its event
        // must not alert the new one.
        if (!sources.isCurrent())
            co_return;
        // Anything in the social network's feed rooms is the social alerts' too.
        if (candidate.social || (room && room->socialFeed)) {
            // Without a known room the social event is dropped here; it does not fall through to
            // the message alerts.
            if (room)
                sources.startSocialAlert(roomId, event, candidate.readable);
            co_return;
        }
        // The user is looking at this room, so instead of an alert any notification for the event
        // is taken down.
        if (sources.openRoomId() == roomId) {
            PushNotificationService::instance().cancelForEvent(eventId);
            co_return;
        }
        if (event.type == "m.room.member" && room)
            alertMemberJoin(sources, roomId, *room, event, syncTimeline);
        // An encrypted reaction is no message, as a reaction in the clear is none.
        else if (event.type == "m.room.message"
                 || (event.type == "m.room.encrypted" && !platform::matrix::isEncryptedAnnotation(event)))
            co_await alertMessage(sources, ownUserId, roomId, room, std::move(event), std::move(candidate.readable));
    } catch (const std::exception& error) {
        logFailure(error);
    }
}

void MessageAlerts::alertMemberJoin(MessageAlertSources& sources, const QString& roomId, const AlertRoom& room,
                                    const StoredEvent& event, const std::vector<StoredEvent>& syncTimeline)
{
    // No text means the member event is not a join to announce.
    const std::optional<QString> body = sources.memberJoinBody(roomId, event, syncTimeline);
    if (!body)
        return;
    const QString senderId = QString::fromStdString(event.sender);
    const AlertSender sender = sources.sender(roomId, senderId);
    InAppNotification banner{*body, QString::fromStdString(event.eventId), roomId, senderNameOf(sender, senderId),
                             QStringLiteral("system")};
    banner.roomName = usableOr(room.label, QStringLiteral("Nhóm trò chuyện"));
    banner.avatarUrl = sender.avatarUrl;
    // A join shows only the banner; no desktop notification is requested for it.
    InAppNotificationService::instance().notify(banner);
}

QCoro::Task<void> MessageAlerts::alertMessage(MessageAlertSources& sources, QString ownUserId, QString roomId,
                                              std::optional<AlertRoom> room, StoredEvent event,
                                              std::optional<StoredEvent> looked)
{
    // A first check on the synced copy alone spares the lookups for relays sent in the clear.
    // Encrypted ones are caught below, once the readable copy is there.
    if (isRelayMessage(event, std::nullopt))
        co_return;
    const QString eventId = QString::fromStdString(event.eventId);
    const QString senderId = QString::fromStdString(event.sender);
    const QString label = room ? usableOr(room->label, QString()) : QString();
    const AlertSender sender = sources.sender(roomId, senderId);
    const QString senderName = senderNameOf(sender, senderId);
    // Looked up only if classification brought no readable copy and the client knows the room.
    if (!looked && room) {
        looked = co_await sources.lookupEvent(roomId, eventId);
        if (!sources.isCurrent())
            co_return;
    }
    if (!alertsAsMessage(looked) || isRelayMessage(event, looked))
        co_return;
    const QString body = messageAlertBody(event, looked, [&] { return sources.projectedBody(roomId, eventId); });

    // What the sender wrote decides, so mentions count in encrypted rooms too.
    const bool mention = mentionsUser(looked ? looked->content : event.content, ownUserId);
    // An unknown room counts as a group, so the group setting applies to it.
    const bool direct = room && room->direct;
    const NotificationSettings settings = sources.settings(ownUserId);
    // A mention passes on enableMentions alone: with group messages switched off, a group message
    // naming the user still gets through. One that fails this falls back to the direct or group
    // setting.
    if (!(mention && settings.enableMentions)
        && !(direct ? settings.enableDirectMessages : settings.enableGroupMessages))
        co_return;
    // The room's own rule comes on top of the settings, so dontNotify silences even a mention that
    // passed above.
    switch (sources.pushRule(roomId)) {
    case RoomPushRuleState::dontNotify:
        logMuted(roomId, QStringLiteral(" tắt thông báo"));
        co_return;
    case RoomPushRuleState::mentionsOnly:
        if (!mention) {
            logMuted(roomId, QStringLiteral(" chỉ nhận khi nhắc tên và không có mention"));
            co_return;
        }
        break;
    case RoomPushRuleState::notify:
        break;
    }
    // Read from the synced content, which is enough for encrypted edits too, as Matrix keeps the
    // relation outside the ciphertext.
    if (isEdit(event.content))
        co_return;

    // False for an unknown room, whose encryption cannot be told.
    const bool notEncrypted = room && isClearMessageInEncryptedRoom(event, room->encrypted);
    const auto marked = [notEncrypted](const QString& text) {
        return notEncrypted ? markedAsNotEncrypted(text) : text;
    };
    // Without previews the banner tells only that something came.
    InAppNotification banner{settings.showMessagePreview ? marked(body) : kGenericBody, eventId, roomId, senderName};
    banner.roomName = label;
    // The avatar is withheld together with the text.
    if (settings.showMessagePreview)
        banner.avatarUrl = sender.avatarUrl;
    InAppNotificationService::instance().notify(banner);

    // Label "Team" and sender "An" give the title "Team" and the text "An: Hi". In a chat labelled
    // "An" like its sender, the title is "An" and the text just "Hi".
    const bool group = !label.isEmpty() && label != senderName;
    EventNotificationRequest request{marked(group ? senderName + QStringLiteral(": ") + body : body),
                                     group ? label : senderName, eventId, roomId};
    request.roomName = label;
    request.senderId = senderId;
    request.senderName = senderName;
    request.senderAvatarMxc = sender.avatarUrl;
    request.receivedAt = QDateTime::fromMSecsSinceEpoch(event.originServerTs);
    request.targetUserId = ownUserId;
    // A picture of the message may follow the card; none is fetched without previews.
    if (settings.showMessagePreview)
        spawn(NotificationMediaPreviewService::instance()
                  .resolve(ownUserId, roomId, eventId, looked ? looked->content : event.content)
                  .then([](auto) {}));
    co_await PushNotificationService::instance().showNotification(std::move(request));
}

} // namespace tessaly::core
