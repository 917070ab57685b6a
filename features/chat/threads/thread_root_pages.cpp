/*
 * Ties a list of a room's threads to the providers behind it and to the room service that loads
 * pages of thread roots. A caller keeps the subscriptions it gets, fetches a page into the
 * service's caches, then calls threadPageArrived so that projections and summaries are read anew.
 * The fetch itself invalidates no provider here.
 */
#include "features/chat/threads/thread_root_pages.h"

#include "core/rooms/matrix_room_service.h"
#include "core/services/app_log_service.h"
#include "features/chat/thread_state/thread_summary_provider.h"

namespace tessaly::features::chat {

std::vector<platform::Subscription> followRoomThreads(platform::ProviderContainer& providers, const QString& roomId,
                                                      std::function<void()> changed)
{
    std::vector<platform::Subscription> subscriptions;
    if (roomId.isEmpty())
        return subscriptions;
    // All three listeners run the same callback, so changed must hold a function and bear repeated
    // calls for one update.
    const auto again = [changed = std::move(changed)](auto&) { changed(); };
    subscriptions.push_back(providers.listen(threadProjectionsProvider(roomId), again));
    subscriptions.push_back(providers.listen(threadSummariesProvider(roomId), again));
    subscriptions.push_back(providers.listen(unreadThreadCountProvider(roomId), again));
    return subscriptions;
}

int roomUnreadThreadCount(platform::ProviderContainer& providers, const QString& roomId)
{
    return roomId.isEmpty() ? 0 : providers.read(unreadThreadCountProvider(roomId)).value();
}

QCoro::Task<std::optional<core::MatrixThreadsPage>> fetchThreadRootPage(QString roomId, std::optional<QString> from,
                                                                        bool mine)
{
    try {
        core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
        // Thrown into the catch below, so a missing service is logged and answered with nullopt
        // just like a failed fetch.
        if (!rooms)
            throw std::runtime_error("no room service");
        co_return co_await rooms->fetchRoomThreadProjectionPage(roomId, from, mine);
    } catch (const std::exception& error) {
        core::AppLogService::debug(QStringLiteral("⚠️ Error fetching threads: ") + QString::fromUtf8(error.what()),
                                   QStringLiteral("THREADS"));
    }
    co_return std::nullopt;
}

void threadPageArrived(platform::ProviderContainer& providers, const QString& roomId)
{
    // The unread count provider is left as it is.
    providers.invalidate(threadProjectionsProvider(roomId).name);
    providers.invalidate(threadSummariesProvider(roomId).name);
}

} // namespace tessaly::features::chat
