#pragma once

#include "features/chat/models/thread_read_marking.h"

namespace tessaly::platform {
class ProviderContainer;
}

namespace tessaly::features::chat {

// The marking's view of a room's thread summaries, as the given providers
// compute them for the signed-in user.
class ProvidedThreadSummaries : public core::ThreadSummaryAccess {
public:
    explicit ProvidedThreadSummaries(platform::ProviderContainer& providers) : providers_(providers) {}

    std::vector<Thread> threadsOf(const QString& roomId) override;
    void invalidate(const QString& roomId) override;

private:
    platform::ProviderContainer& providers_;
};

} // namespace tessaly::features::chat
