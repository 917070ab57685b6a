/*
 * Translates the room's provided thread summaries into the plain records that read marking works
 * with, and lets the marking have them computed afresh.
 */
#include "features/chat/models/provided_thread_summaries.h"

#include "features/chat/models/thread_summary_provider.h"
#include "platform/state/provider_container.h"

namespace tessaly::features::chat {

std::vector<core::ThreadSummaryAccess::Thread> ProvidedThreadSummaries::threadsOf(const QString& roomId)
{
    std::vector<Thread> threads;
    // Only the exact state unread sets the flag; a thread in another read state is passed on as
    // not unread.
    for (const ThreadSummary& summary : providers_.read(threadSummariesProvider(roomId)).value())
        threads.push_back({summary.rootEventId, summary.latestReplyEventId,
                           summary.readState == ThreadReadState::unread});
    return threads;
}

void ProvidedThreadSummaries::invalidate(const QString& roomId)
{
    providers_.invalidate(threadSummariesProvider(roomId).name);
}

} // namespace tessaly::features::chat
