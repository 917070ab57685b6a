#pragma once

#include "features/chat/thread_state/thread_read_marking.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace tessaly::platform {
class ProviderContainer;
}

namespace tessaly::features::chat {

// The marking's view of a room's thread summaries, as the given providers
// compute them for the signed-in user.
class ProvidedThreadSummaries : public ThreadSummaryAccess {
public:
    explicit ProvidedThreadSummaries(platform::ProviderContainer& providers) : providers_(providers) {}

    std::vector<Thread> threadsOf(const QString& roomId) override;
    void invalidate(const QString& roomId) override;

private:
    platform::ProviderContainer& providers_;
};

// A view's read marks over the summaries of its providers, which outlive
// the marks; a mark that fails is logged and left to the next one.
QCoro::Task<void> markThreadOpenedWith(platform::ProviderContainer& providers, QString roomId, QString rootId,
                                       std::optional<QString> latestReplyEventId = std::nullopt);
QCoro::Task<void> refreshOpenThreadReceiptWith(platform::ProviderContainer& providers, QString roomId, QString rootId);
// Every thread of the room read: how many were marked; none when the marking failed.
QCoro::Task<std::optional<int>> markAllThreadsOpenedWith(platform::ProviderContainer& providers, QString roomId);

} // namespace tessaly::features::chat
