#pragma once

#include "core/matrix/matrix_room_service.h"
#include "core/matrix/matrix_service_state.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QString>
#include <optional>
#include <vector>

namespace tessaly::core {

// A request to scroll the open chat to an event.
struct JumpToEventTarget {
    QString roomId;
    QString eventId;
    std::optional<QString> threadRootId;
    std::optional<QString> searchText;
    bool operator==(const JumpToEventTarget&) const = default;
};

// Unread counts, plus one for each room marked unread without a count.
int totalUnreadCount(const std::vector<RoomInfo>& rooms);

extern const platform::Provider<platform::ObservableValue<MatrixServiceState>> matrixCurrentStateProvider;
extern const platform::Provider<platform::ObservableValue<std::optional<QString>>> currentUserIdProvider;
extern const platform::Provider<platform::ObservableValue<std::vector<RoomInfo>>> roomListProvider;
extern const platform::Provider<platform::ObservableValue<int>> totalUnreadCountProvider;
// Advance whenever the presence or direct-peer repository is replaced.
extern const platform::Provider<platform::ObservableValue<int>> matrixPresenceRevisionProvider;
extern const platform::Provider<platform::ObservableValue<int>> directPeerProfileRevisionProvider;
extern const platform::Provider<platform::ObservableValue<std::optional<JumpToEventTarget>>> chatJumpToEventProvider;
extern const platform::Provider<platform::ObservableValue<bool>> slidingSyncRoomListEnabledProvider;

} // namespace tessaly::core
