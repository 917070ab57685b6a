/*
 * Gathers what the room header shows and routes its call buttons. The getters work out their
 * answers on demand from the room service and the providers; only the peer's presence is kept
 * here. subscribe listens to providers behind those answers, and a report from them first re-aims
 * the presence subscription and then emits changed, on which the view can read the getters again.
 * Without room info they fall back to neutral answers such as false or an empty text, so kindKnown
 * tells whether the room's kind can be relied on. A button press collects the same answers as
 * facts and ends in one signal.
 */
#include "features/chat/room_header/room_header_controller.h"

#include "core/providers/session_providers.h"
#include "core/rooms/list/direct_chats.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/people/direct_peer_profile_repository.h"
#include "core/rooms/people/presence/presence_formatter.h"
#include "features/chat/room_header/room_avatar_url.h"
#include "features/chat/room_header/room_call_rules.h"
#include "features/chat/thread_state/thread_summary_provider.h"
#include "platform/matrix/matrix_client.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::chat {

RoomHeaderController::RoomHeaderController(QObject* parent) : RoomHeaderController(*platform::viewProviders(), parent) {}

RoomHeaderController::RoomHeaderController(platform::ProviderContainer& providers, QObject* parent)
    : RoomScopedController(providers, parent)
{
}

RoomHeaderController::~RoomHeaderController() = default;

core::MatrixRoomService* RoomHeaderController::rooms() const
{
    return core::MatrixRoomService::existing();
}

void RoomHeaderController::subscribe()
{
    // Clearing the id makes followPresence subscribe afresh, as it returns early when the id is
    // unchanged; clearing the presence keeps the former room's peer from showing in the next room.
    presenceSubscription_ = {};
    presenceUserId_.clear();
    presence_.reset();
    if (roomId_.isEmpty())
        return;
    auto refresh = [this](auto&) {
        followPresence();
        Q_EMIT changed();
    };
    subscriptions_.push_back(providers_.listen(core::roomInfoByIdProvider(roomId_), refresh));
    subscriptions_.push_back(providers_.listen(core::roomPresentationProvider(roomId_), refresh));
    subscriptions_.push_back(providers_.listen(core::directPeerProfileRevisionProvider, refresh));
    subscriptions_.push_back(providers_.listen(core::directPeerProfileRepositoryProvider, refresh));
    subscriptions_.push_back(providers_.listen(core::matrixStateProvider, refresh));
    subscriptions_.push_back(providers_.listen(core::currentUserIdProvider, refresh));
    subscriptions_.push_back(providers_.listen(unreadThreadCountProvider(roomId_), refresh));
    followPresence();
    Q_EMIT changed();
}

// The peer's presence, followed while the room names the same peer.
void RoomHeaderController::followPresence()
{
    // Groups and unavailable peers get an empty id and so no presence. Otherwise the peer named by
    // the room info comes first, and the callee found in the membership stands in when the info
    // names none.
    const QString userId = isGroup() || isPeerUnavailable()
                               ? QString()
                               : (directPeerUserId().isEmpty() ? calleeUserId() : directPeerUserId());
    if (userId == presenceUserId_)
        return;
    presenceUserId_ = userId;
    presence_.reset();
    presenceSubscription_ = {};
    // No signal is needed on this path, since both callers emit changed after this method returns.
    if (userId.isEmpty())
        return;
    auto take = [this](core::UserPresenceNotifier& holder) {
        presence_ = holder.value().hasData() ? holder.value().value : std::nullopt;
        Q_EMIT changed();
    };
    presenceSubscription_ = providers_.listen(core::userPresencePresentationProvider(userId), take);
    // The listener serves later changes; this read takes over the value the provider already has,
    // through the same code.
    take(providers_.read(core::userPresencePresentationProvider(userId)));
}

std::optional<core::RoomInfo> RoomHeaderController::info() const
{
    return roomId_.isEmpty() ? std::nullopt : providers_.read(core::roomInfoByIdProvider(roomId_)).value();
}

QString RoomHeaderController::title() const
{
    if (roomId_.isEmpty())
        return {};
    const QString roomTitle = providers_.read(core::roomPresentationProvider(roomId_)).value().title;
    // A direct chat is titled by its peer's profile once another view loaded it;
    // nothing is fetched for the title.
    const std::optional<core::RoomInfo> room = info();
    core::DirectPeerProfileRepository* profiles = providers_.read(core::directPeerProfileRepositoryProvider).value();
    if (!room || !room->isDirectChat || !room->directPeerUserId || !profiles)
        return roomTitle;
    return core::directPeerProfileDisplayName(profiles->cached(*room->directPeerUserId), roomTitle);
}

QString RoomHeaderController::avatarUrl() const
{
    core::MatrixRoomService* service = rooms();
    platform::matrix::MatrixClient* client = service ? service->clientOrNull() : nullptr;
    const std::optional<core::RoomInfo> room = info();
    if (!client || !room)
        return {};
    // A cached profile picture of the peer replaces the room's, and the filter at the end sees
    // only the chosen one: a peer picture it rejects gives an empty address, not the room's
    // picture.
    std::optional<QString> url = room->avatarUrl;
    if (room->directPeerUserId) {
        if (core::DirectPeerProfileRepository* profiles = providers_.read(core::directPeerProfileRepositoryProvider).value())
            if (const auto cached = profiles->cached(*room->directPeerUserId); cached && cached->avatarUrl)
                url = cached->avatarUrl;
    }
    return homeserverAvatarUrl(url, client->homeserver());
}

bool RoomHeaderController::isSelfChat() const
{
    core::MatrixRoomService* service = rooms();
    return service && !roomId_.isEmpty() && service->isPersonalVault(roomId_);
}

bool RoomHeaderController::isGroup() const
{
    // Tested first because a personal room whose info is not marked direct would otherwise count
    // as a group.
    if (isSelfChat())
        return false;
    const std::optional<core::RoomInfo> room = info();
    // False also stands for a room without info, so code that acts on it needs kindKnown as well.
    return room && !room->isDirectChat;
}

bool RoomHeaderController::kindKnown() const
{
    return isSelfChat() || info().has_value();
}

bool RoomHeaderController::isEncrypted() const
{
    const std::optional<core::RoomInfo> room = info();
    return room && room->isEncrypted;
}

bool RoomHeaderController::isPeerUnavailable() const
{
    const std::optional<core::RoomInfo> room = info();
    return room && room->isPeerUnavailable();
}

int RoomHeaderController::availability() const
{
    const std::optional<core::RoomInfo> room = info();
    return static_cast<int>(room ? room->peerAvailability : core::PeerAvailabilityStatus::active);
}

QString RoomHeaderController::directPeerUserId() const
{
    const std::optional<core::RoomInfo> room = info();
    return room ? room->directPeerUserId.value_or(QString()) : QString();
}

QString RoomHeaderController::calleeUserId() const
{
    core::MatrixRoomService* service = rooms();
    platform::matrix::MatrixClient* client = service ? service->clientOrNull() : nullptr;
    // Works on the service's room rather than on RoomInfo, so a callee can be found before the
    // room list describes the room; whether a call may start still depends on kindKnown.
    const auto room = service && !roomId_.isEmpty() ? service->getRoomById(roomId_) : std::nullopt;
    if (!client || !room)
        return {};
    const QString own = QString::fromStdString(client->userId().value_or(std::string()));
    const bool direct = core::isDirectChatRoom(*room, {}, own);
    return roomCalleeUserId(*room, own, direct).value_or(QString());
}

QString RoomHeaderController::ownUserId() const
{
    return providers_.read(core::currentUserIdProvider).value().value_or(QString());
}

int RoomHeaderController::presenceKind() const
{
    return static_cast<int>(presence_ ? presence_->kind : core::PresenceKind::unknown);
}

QString RoomHeaderController::presenceLabel() const
{
    if (!presence_)
        return QStringLiteral("Không rõ trạng thái");
    return core::PresenceFormatter::format(*presence_, QDateTime::currentDateTime()).label;
}

bool RoomHeaderController::isOnline() const
{
    // presence_ is dropped for an unavailable peer only when followPresence next runs, so
    // availability is asked again here.
    return !isPeerUnavailable() && presence_ && presence_->kind == core::PresenceKind::online;
}

QString RoomHeaderController::memberSubtitle() const
{
    return roomId_.isEmpty() ? QString()
                             : providers_.read(core::roomPresentationProvider(roomId_)).value().mobileSubtitle();
}

int RoomHeaderController::unreadThreadCount() const
{
    return roomId_.isEmpty() ? 0 : providers_.read(unreadThreadCountProvider(roomId_)).value();
}

void RoomHeaderController::pressCall(bool video)
{
    const QString callee = calleeUserId();
    // The fields are filled by position and three of them are bool, so a changed order in
    // CallButtonFacts would still compile but route wrongly. An empty callee must become nullopt,
    // because the routing tests whether a value is set, not whether it has text.
    const CallButtonFacts facts{kindKnown(), isGroup(), isPeerUnavailable(),
                                callee.isEmpty() ? std::nullopt : std::optional<QString>(callee)};
    switch (const CallRoute route = routeCallButton(facts)) {
    case CallRoute::group:
        Q_EMIT groupCallRequested(video);
        return;
    case CallRoute::direct:
        Q_EMIT directCallRequested(callee, video);
        return;
    // Takes the three refusals: an unavailable peer, an unknown kind and a missing callee. Each
    // has a text, so the feedback is not empty.
    default:
        Q_EMIT feedback(callRefusalText(route, video));
        return;
    }
}

} // namespace tessaly::features::chat
