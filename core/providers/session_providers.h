#pragma once

#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

namespace tessaly::core {

// Total unread count of the signed-in user's rooms.
extern const platform::Provider<platform::ObservableValue<int>> totalUnreadCountProvider;
// Advances whenever presence of any known user changes.
extern const platform::Provider<platform::ObservableValue<int>> matrixPresenceRevisionProvider;

} // namespace tessaly::core
