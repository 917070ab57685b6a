/*
 * Defines the provider of the thread state source; its computation yields null, so readers must
 * check the pointer.
 */
#include "features/chat/models/thread_state_source.h"

namespace tessaly::features::chat {

const core::Derived<ThreadStateSource*> threadStateSourceProvider = platform::computed<ThreadStateSource*>(
    QStringLiteral("threadStateSourceProvider"), [](platform::Ref&) -> ThreadStateSource* { return nullptr; });

} // namespace tessaly::features::chat
