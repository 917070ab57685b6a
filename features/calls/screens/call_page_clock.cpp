/*
 * Builds the pages' clock provider with the system clock as its value, computed without depending
 * on any other provider.
 */
#include "call_page_clock.h"

namespace tessaly::features::calls {

const platform::Provider<platform::Computed<std::shared_ptr<core::CallClock>>> callPageClockProvider =
    platform::computed<std::shared_ptr<core::CallClock>>(QStringLiteral("callPageClockProvider"),
                                                         [](platform::Ref&) { return core::CallClock::system(); });

} // namespace tessaly::features::calls
