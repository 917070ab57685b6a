#pragma once

#include "core/providers/session_providers.h"
#include "features/chat/thread_state/thread_read_marking.h"
#include "platform/state/computed.h"
#include "platform/state/provider_container.h"

#include <QStringList>

namespace tessaly::features::chat {

// Summaries the test sets, and the invalidations the marking asks for.
class FakeThreadSummaries : public ThreadSummaryAccess {
public:
    std::vector<Thread> threadsOf(const QString&) override { return threads; }
    void invalidate(const QString& roomId) override { invalidated << roomId; }

    std::vector<Thread> threads;
    QStringList invalidated;
};

// A marking view whose providers know the signed-in user the test names.
struct FakeThreadReadView {
    void signInAs(std::optional<QString> userId)
    {
        providers.override(core::currentUserIdProvider, std::make_unique<platform::Computed<std::optional<QString>>>(
                                                      [userId](platform::Ref&) { return userId; }));
    }
    ThreadReadView view() { return {&providers, &summaries}; }

    platform::ProviderContainer providers;
    FakeThreadSummaries summaries;
};

} // namespace tessaly::features::chat
