#include "core/providers/session_providers.h"

#include "core/matrix/matrix_service.h"

namespace tessaly::core {
namespace {

template <class T>
using Holder = platform::ObservableValue<T>;

// A holder whose value is recomputed from `compute` on every emission of the signal.
template <class T, class Sender, class Signal, class Compute>
std::unique_ptr<Holder<T>> following(Sender* sender, Signal signal, Compute compute)
{
    auto holder = std::make_unique<Holder<T>>(compute());
    QObject::connect(sender, signal, holder.get(), [raw = holder.get(), compute] { raw->set(compute()); });
    return holder;
}

MatrixRoomService& rooms()
{
    return MatrixRoomService::instance(MatrixService::instance());
}

} // namespace

int totalUnreadCount(const std::vector<RoomInfo>& rooms)
{
    int total = 0;
    for (const RoomInfo& room : rooms)
        total += room.unreadCount > 0 ? room.unreadCount : (room.markedUnread ? 1 : 0);
    return total;
}

const platform::Provider<Holder<MatrixServiceState>> matrixCurrentStateProvider{
    QStringLiteral("matrixCurrentStateProvider"), [](platform::ProviderContainer&) {
        auto& service = MatrixService::instance();
        return following<MatrixServiceState>(&service, &MatrixService::stateChanged,
                                             [&service] { return service.currentState(); });
    }};

const platform::Provider<Holder<std::optional<QString>>> currentUserIdProvider{
    QStringLiteral("currentUserIdProvider"), [](platform::ProviderContainer&) {
        auto& service = MatrixService::instance();
        return following<std::optional<QString>>(&service, &MatrixService::stateChanged,
                                                 [&service] { return service.userId(); });
    }};

const platform::Provider<Holder<std::vector<RoomInfo>>> roomListProvider{
    QStringLiteral("roomListProvider"), [](platform::ProviderContainer&) {
        return following<std::vector<RoomInfo>>(&rooms(), &MatrixRoomService::roomListChanged,
                                                [] { return rooms().getRooms(); });
    }};

const platform::Provider<Holder<int>> totalUnreadCountProvider{
    QStringLiteral("totalUnreadCountProvider"), [](platform::ProviderContainer&) {
        return following<int>(&rooms(), &MatrixRoomService::roomListChanged,
                              [] { return totalUnreadCount(rooms().getRooms()); });
    }};

const platform::Provider<Holder<int>> matrixPresenceRevisionProvider{
    QStringLiteral("matrixPresenceRevisionProvider"), [](platform::ProviderContainer&) {
        auto& session = MatrixService::instance().presenceSession();
        return following<int>(&session, &ClientBoundSessionBase::changed, [&session] { return session.revision(); });
    }};

const platform::Provider<Holder<int>> directPeerProfileRevisionProvider{
    QStringLiteral("directPeerProfileRevisionProvider"), [](platform::ProviderContainer&) {
        auto& session = MatrixService::instance().directPeerProfileSession();
        return following<int>(&session, &ClientBoundSessionBase::changed, [&session] { return session.revision(); });
    }};

const platform::Provider<Holder<std::optional<JumpToEventTarget>>> chatJumpToEventProvider{
    QStringLiteral("chatJumpToEventProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<Holder<std::optional<JumpToEventTarget>>>(); }};

const platform::Provider<Holder<bool>> slidingSyncRoomListEnabledProvider{
    QStringLiteral("slidingSyncRoomListEnabledProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<Holder<bool>>(true); }};

} // namespace tessaly::core
