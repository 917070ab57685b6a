/*
 * Starts the registered flushes together and counts purges per owner, so a writer that noted the
 * epoch earlier can tell that a purge came between.
 */
#include "core/services/encrypted_draft_store.h"

#include "core/services/await_all.h"

#include <vector>

namespace tessaly::core {

EncryptedDraftStore& EncryptedDraftStore::instance()
{
    static EncryptedDraftStore store;
    return store;
}

int EncryptedDraftStore::registerFlush(FlushCallback flush)
{
    const int id = nextFlushId_++;
    flushes_.emplace(id, std::move(flush));
    return id;
}

void EncryptedDraftStore::unregisterFlush(int id)
{
    flushes_.erase(id);
}

QCoro::Task<void> EncryptedDraftStore::flushAll()
{
    // A callback may unregister itself (or another) while the flushes start.
    const std::map<int, FlushCallback> flushes = flushes_;
    std::vector<QCoro::Task<void>> running;
    running.reserve(flushes.size());
    for (const auto& [id, flush] : flushes)
        running.push_back(flush());
    // The copied callbacks live in this coroutine's frame during the wait, so captures of a lambda
    // coroutine outlast its unregistering.
    co_await awaitAll(std::move(running));
}

QCoro::Task<void> EncryptedDraftStore::purge(DraftOwner owner)
{
    ++writeEpochs_[owner];
    co_return;
}

} // namespace tessaly::core
