#pragma once

#include "platform/state/computed.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

namespace tessaly::core {

enum class VeskaCallState { idle, calling, ringing, incoming, connecting, connected, reconnecting, ended, rejected };

// The call manager's current state; idle while no call manager drives it.
extern const platform::Provider<platform::ObservableValue<VeskaCallState>> callStateProvider;
// True whenever the state is not idle, so also while a call is ending.
extern const platform::Provider<platform::Computed<bool>> isInCallProvider;

} // namespace tessaly::core
