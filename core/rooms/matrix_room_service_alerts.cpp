/*
 * Lets the alert code read the room service through two adapters. One stands for the service as a
 * whole and builds a fresh instance of the other for each syncSources call. That second adapter
 * takes its session check when it is built, so isCurrent keeps answering for that moment's
 * account. Both hold a plain reference to the service and look rooms up again by id on each call,
 * so a room that has gone missing shows up as an empty answer or, for an invitation, an exception.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/notifications/in_app_notification_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/rooms/face_directory_room.h"
#include "core/rooms/list/direct_chats.h"
#include "core/rooms/room_event_texts.h"
#include "core/services/guarded_zone.h"
#include "core/utils/json_fields.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/timeline.h"

namespace tessaly::core {
namespace {

using platform::matrix::Room;
using platform::matrix::StoredEvent;

// The room's name, else (empty or an id) its computed name.
QString roomLabel(const Room& room)
{
    // Trimmed before both tests, so a name of only spaces counts as empty and an id behind a
    // leading space is still recognised.
    const QString name = QString::fromStdString(room.name()).trimmed();
    return name.isEmpty() || name.startsWith(u'!') ? QString::fromStdString(room.displayName()) : name;
}

} // namespace

// The service's rooms and events for the alerts of one sync, bound to the
// account and client that the sync came from.
class MatrixRoomService::AlertSources : public MessageAlertSources {
public:
    explicit AlertSources(MatrixRoomService& service) : service_(service), isCurrent_(service.currentSessionCheck()) {}

    bool isCurrent() override { return isCurrent_(); }

    QString ownUserId() override { return QString::fromStdString(service_.client().userId().value_or(std::string())); }

    std::optional<QString> openRoomId() override { return InAppNotificationService::instance().activeRoomId(); }

    // Encryption is judged by the mere presence of the m.room.encryption state; its content is not
    // looked at.
    std::optional<AlertRoom> room(const QString& roomId) override
    {
        const std::optional<Room> room = service_.getRoomById(roomId);
        if (!room)
            return std::nullopt;
        const QSet<QString>& created = service_.roomList_.state.createdGroupRoomIds;
        return AlertRoom{isFaceDirectoryRoom(*room), service_.roomList_.isSocialFeedRoom(*room), isSpaceRoom(*room),
                         isDirectChatRoom(*room, created, service_.session_.userId()), roomLabel(*room),
                         room->state("m.room.encryption").has_value()};
    }

    // The return type has no empty form, so an unknown room ends in an exception here, where
    // room() answers nullopt.
    AlertInvitation invitation(const QString& roomId, const QString& ownUserId) override
    {
        const std::optional<Room> room = service_.getRoomById(roomId);
        if (!room)
            throw std::runtime_error("the invited room is unknown");
        const QSet<QString>& created = service_.roomList_.state.createdGroupRoomIds;
        const QString peer = getOtherUserIdInRoom(*room, ownUserId, created).value_or(QString());
        // Without a peer the display name stays empty, so no member is looked up under an empty
        // id.
        return {isDirectChatRoom(*room, created, ownUserId), peer,
                peer.isEmpty() ? QString() : QString::fromStdString(room->memberDisplayName(peer.toStdString())),
                roomLabel(*room)};
    }

    AlertSender sender(const QString& roomId, const QString& senderId) override
    {
        const std::optional<Room> room = service_.getRoomById(roomId);
        if (!room)
            return {};
        const std::optional<StoredEvent> member = room->memberState(senderId.toStdString());
        // A member without state, or without an avatar_url in it, gets no avatar at all, not an
        // address built from nothing.
        const std::optional<QString> avatar =
            member ? json_fields::stringMember(member->content, "avatar_url") : std::nullopt;
        return {QString::fromStdString(room->memberDisplayName(senderId.toStdString())),
                avatar ? std::optional<QString>(service_.session_.mxcToHttpUrl(avatar)) : std::nullopt};
    }

    RoomPushRuleState pushRule(const QString& roomId) override { return service_.getRoomPushRuleState(roomId); }

    // A join event alone does not tell what the member's state was before it, so the earlier
    // content is inferred from neighbouring events and looked up by event id. An event without an
    // inferred entry passes nullopt on.
    std::optional<QString> memberJoinBody(const QString& roomId, const StoredEvent& event,
                                          const std::vector<StoredEvent>& syncTimeline) override
    {
        const std::optional<Room> room = service_.getRoomById(roomId);
        if (!room)
            return std::nullopt;
        std::vector<StoredEvent> newestFirst;
        // Timeline items run oldest first, hence the reverse walk. With no open timeline the list
        // stays empty and the inference has syncTimeline alone to go by.
        if (const platform::matrix::Timeline* timeline = service_.openTimeline(roomId))
            for (auto it = timeline->items().rbegin(); it != timeline->items().rend(); ++it)
                newestFirst.push_back(it->event);
        const InferredPrevContent inferred = inferMissingMembershipPrevContent(newestFirst, syncTimeline);
        const auto prev = inferred.constFind(QString::fromStdString(event.eventId));
        return membershipNotificationBody(event, prev == inferred.cend() ? std::nullopt : std::optional(*prev),
                                          ownUserId(), &*room);
    }

    QCoro::Task<std::optional<StoredEvent>> lookupEvent(QString roomId, QString eventId) override
    {
        return service_.alerts_.lookupRoomEvent(std::move(roomId), std::move(eventId));
    }

    // Gives only text that can already be read: an entry with an empty body or the undecrypted
    // placeholder is passed over as if it were not cached.
    std::optional<QString> projectedBody(const QString& roomId, const QString& eventId) override
    {
        for (const TimelineMessage& message : service_.getCachedMessages(roomId))
            if (message.eventId == eventId && !message.body.isEmpty() && !isUndecryptedText(message.body))
                return message.body;
        return std::nullopt;
    }

    NotificationSettings settings(const QString& ownUserId) override
    {
        return NotificationSettingsService::instance().getSettingsForUser(ownUserId);
    }

    void startSocialAlert(const QString& roomId, const StoredEvent& event,
                          const std::optional<StoredEvent>& readable) override
    {
        // Spawned and not awaited, so the caller goes on at once; an unknown room starts nothing.
        if (const std::optional<Room> room = service_.getRoomById(roomId))
            spawn(service_.alerts_.handleSocialEventNotification(event, *room, readable));
    }

private:
    MatrixRoomService& service_;
    const std::function<bool()> isCurrent_;
};

// The session and the service as the alerts read them.
class MatrixRoomService::AlertPort : public RoomAlertSources {
public:
    explicit AlertPort(MatrixRoomService& service) : service_(service) {}

    // Null when there is no client, unlike requireClient, whose reference cannot express that.
    platform::matrix::MatrixClient* client() override { return service_.clientOrNull(); }
    platform::matrix::MatrixClient& requireClient() override { return service_.client(); }
    std::function<bool()> currentSessionCheck() override { return service_.currentSessionCheck(); }
    std::unique_ptr<MessageAlertSources> syncSources() override { return std::make_unique<AlertSources>(service_); }
    bool isMuted(const QString& roomId) override
    {
        // The other push rule states all count as not muted.
        return service_.getRoomPushRuleState(roomId) == RoomPushRuleState::dontNotify;
    }
    bool isSocialFeedRoom(const Room& room) override { return service_.roomList_.isSocialFeedRoom(room); }
    QString ownDisplayName() override
    {
        // Reads the cached profile only and fetches nothing, so the name is empty until a profile
        // has been cached.
        const auto profile = service_.session_.cachedCurrentUserProfile();
        return profile ? profile->displayName.value_or(QString()).trimmed() : QString();
    }
    QString mxcToHttpUrl(const std::optional<QString>& uri) override { return service_.session_.mxcToHttpUrl(uri); }

private:
    MatrixRoomService& service_;
};

// AlertPort is defined only in this source file, so it has to be built here. It refers back to
// this service and must not be used after the service is gone.
std::unique_ptr<RoomAlertSources> MatrixRoomService::makeAlertSources()
{
    return std::make_unique<AlertPort>(*this);
}

// Take the check before a co_await and call it afterwards. Taken at generation 3, it answers false
// once serviceGeneration_ reads 4, even if the client is still the same. It captures this, so it
// must not be called after the service is destroyed.
std::function<bool()> MatrixRoomService::currentSessionCheck()
{
    return [this, generation = serviceGeneration_, session = sessionGenerationNow(), client = clientOrNull()] {
        // The captured client is compared by address and never dereferenced, so it may be deleted
        // by then. A later client could get the same address, so the generations are compared too.
        // A check taken without a client is false from the start.
        return client && generation == serviceGeneration_ && session == sessionGenerationNow()
               && client == clientOrNull();
    };
}

} // namespace tessaly::core
