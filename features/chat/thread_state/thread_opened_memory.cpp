/*
 * Keeps opened times in a user-to-root-to-time hash, beside a set of the pairs whose stored marker
 * needs no further lookup. The first claimLookup for a pair enters it there, and so does remember.
 */
#include "features/chat/thread_state/thread_opened_memory.h"

namespace tessaly::features::chat {

ThreadOpenedMemory& ThreadOpenedMemory::instance()
{
    static ThreadOpenedMemory memory;
    return memory;
}

std::optional<QDateTime> ThreadOpenedMemory::openedAt(const QString& userId, const QString& threadRootId) const
{
    const auto user = openedMarkers_.constFind(userId);
    if (user == openedMarkers_.cend())
        return std::nullopt;
    const auto at = user->constFind(threadRootId);
    if (at == user->cend())
        return std::nullopt;
    return *at;
}

void ThreadOpenedMemory::remember(const QString& userId, const QString& threadRootId, const QDateTime& at)
{
    openedMarkers_[userId].insert(threadRootId, at);
    // Without this, a later claimLookup would succeed and an older stored time could replace this
    // one.
    queriedMarkers_.insert(key(userId, threadRootId));
}

bool ThreadOpenedMemory::claimLookup(const QString& userId, const QString& threadRootId)
{
    const QString pair = key(userId, threadRootId);
    if (queriedMarkers_.contains(pair))
        return false;
    queriedMarkers_.insert(pair);
    return true;
}

void ThreadOpenedMemory::clear()
{
    // Both are emptied together: a pair left in the set would keep refusing a lookup although its
    // time is gone.
    openedMarkers_.clear();
    queriedMarkers_.clear();
}

} // namespace tessaly::features::chat
