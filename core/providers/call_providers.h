#pragma once

#include "core/providers/session_providers.h"
#include "core/voip/call_manager.h"
#include "core/voip/veska_call_state.h"

#include <memory>

namespace tessaly::core {

class WebRTCService;

// One call manager per session generation, the previous one disposed.
extern const Derived<std::shared_ptr<CallManager>> callManagerProvider;
// The current manager's state, following its every change.
extern const Derived<VeskaCallState> callStateProvider;
// True whenever the state is not idle, so also while a call is ending.
extern const Derived<bool> isInCallProvider;
extern const Derived<WebRTCService*> webrtcServiceProvider;

} // namespace tessaly::core
