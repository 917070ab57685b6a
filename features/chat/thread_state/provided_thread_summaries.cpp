/*
 * Connects the thread marking functions to a provider container. Each coroutine builds a
 * ProvidedThreadSummaries and a ThreadReadView over it, awaits the marking and turns a
 * std::exception into a debug log line. Both objects live in the coroutine's frame and so last
 * across suspensions, while the container is only referenced.
 */
#include "features/chat/thread_state/provided_thread_summaries.h"

#include "core/services/app_log_service.h"
#include "features/chat/thread_state/thread_summary_provider.h"
#include "platform/state/provider_container.h"

namespace tessaly::features::chat {

// Returns copies, so the list stays usable after invalidate(). The read state shrinks to a flag
// that is true for unread alone.
std::vector<ThreadSummaryAccess::Thread> ProvidedThreadSummaries::threadsOf(const QString& roomId)
{
    std::vector<Thread> threads;
    for (const ThreadSummary& summary : providers_.read(threadSummariesProvider(roomId)).value())
        threads.push_back({summary.rootEventId, summary.latestReplyEventId,
                           summary.readState == ThreadReadState::unread});
    return threads;
}

void ProvidedThreadSummaries::invalidate(const QString& roomId)
{
    // Only the provider's name is handed over, so it has to come out the same for a room as it
    // does in threadsOf().
    providers_.invalidate(threadSummariesProvider(roomId).name);
}

// The ids are taken by value because the coroutine may still need them after the caller's strings
// are gone.
QCoro::Task<void> markThreadOpenedWith(platform::ProviderContainer& providers, QString roomId, QString rootId,
                                       std::optional<QString> latestReplyEventId)
{
    ProvidedThreadSummaries summaries(providers);
    const ThreadReadView view{&providers, &summaries};
    try {
        // Both the call and the wait are inside the try, so an exception from either is logged and
        // doesn't reach the caller.
        auto marking = markThreadOpened(view, roomId, rootId, latestReplyEventId);
        co_await std::move(marking);
    } catch (const std::exception& error) {
        core::AppLogService::debug(QStringLiteral("thread not marked read: ") + QString::fromUtf8(error.what()),
                                   QStringLiteral("THREADS"));
    }
}

// The task carries no result, so a caller can't tell a failed receipt from a sent one; only the
// log does.
QCoro::Task<void> refreshOpenThreadReceiptWith(platform::ProviderContainer& providers, QString roomId, QString rootId)
{
    ProvidedThreadSummaries summaries(providers);
    const ThreadReadView view{&providers, &summaries};
    try {
        auto refreshing = refreshOpenThreadReceipt(view, roomId, rootId);
        co_await std::move(refreshing);
    } catch (const std::exception& error) {
        core::AppLogService::debug(QStringLiteral("thread receipt not sent: ") + QString::fromUtf8(error.what()),
                                   QStringLiteral("THREADS"));
    }
}

QCoro::Task<std::optional<int>> markAllThreadsOpenedWith(platform::ProviderContainer& providers, QString roomId)
{
    ProvidedThreadSummaries summaries(providers);
    const ThreadReadView view{&providers, &summaries};
    try {
        auto marking = markAllThreadsOpened(view, roomId);
        // Has to be awaited inside the try; handing the task on unawaited would let its exception
        // pass the catch.
        co_return co_await std::move(marking);
    } catch (const std::exception& error) {
        core::AppLogService::debug(QStringLiteral("threads not marked read: ") + QString::fromUtf8(error.what()),
                                   QStringLiteral("THREADS"));
    }
    // Keeps a failure apart from a count of 0, which is a marking that went through.
    co_return std::nullopt;
}

} // namespace tessaly::features::chat
