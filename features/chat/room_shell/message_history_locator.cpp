/*
 * Alternates between looking for the message and loading a page until it is found, cancelled, out
 * of history or out of page loads.
 */
#include "features/chat/room_shell/message_history_locator.h"

namespace tessaly::features::chat {

QCoro::Task<bool> MessageHistoryLocator::find(std::function<bool()> contains, std::function<bool()> cancelled,
                                              std::function<QCoro::Task<bool>()> loadMore)
{
    for (int load = 0; load < kMaxPageLoads; ++load) {
        if (cancelled())
            co_return false;
        if (contains())
            co_return true;
        const bool more = co_await loadMore();
        // Cancellation can happen while the load is suspended, so it is asked again before the
        // result counts.
        if (cancelled())
            co_return false;
        if (contains())
            co_return true;
        // Tested after contains(), since the final page may itself hold the message.
        if (!more)
            co_return false;
    }
    co_return !cancelled() && contains();
}

} // namespace tessaly::features::chat
