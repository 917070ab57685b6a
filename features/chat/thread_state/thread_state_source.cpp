/*
 * Supplies the thread state through a computed provider that returns the shared DeviceThreadState
 * instance, so readers depend on the interface alone.
 */
#include "features/chat/thread_state/thread_state_source.h"

#include "features/chat/thread_state/device_thread_state.h"

namespace tessaly::features::chat {

const core::Derived<ThreadStateSource*> threadStateSourceProvider = platform::computed<ThreadStateSource*>(
    QStringLiteral("threadStateSourceProvider"), [](platform::Ref&) -> ThreadStateSource* {
        return &DeviceThreadState::instance();
    });

} // namespace tessaly::features::chat
