#pragma once

#include "core/voip/call_clock.h"
#include "platform/state/computed.h"

#include <memory>

namespace tessaly::features::calls {

// The deadlines of the call pages (no answer, closing, call time, hiding the
// controls); tests put a clock they move by hand in its place.
extern const platform::Provider<platform::Computed<std::shared_ptr<core::CallClock>>> callPageClockProvider;

} // namespace tessaly::features::calls
