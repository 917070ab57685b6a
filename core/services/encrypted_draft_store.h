#pragma once

#include "core/services/draft_owner.h"

#include <QCoroTask>
#include <QHash>
#include <functional>
#include <map>

namespace tessaly::core {

// The composer drafts of every account, encrypted on the device.
class EncryptedDraftStore {
public:
    using FlushCallback = std::function<QCoro::Task<void>()>;

    static EncryptedDraftStore& instance();

    // One callback per open draft session; the id unregisters it.
    int registerFlush(FlushCallback flush);
    void unregisterFlush(int id);

    // Runs every registered flush at once; fails when one of them fails.
    QCoro::Task<void> flushAll();

    // Drops the owner's drafts; writes started before it are then stale.
    QCoro::Task<void> purge(DraftOwner owner);
    quint64 writeEpoch(const DraftOwner& owner) const { return writeEpochs_.value(owner); }

private:
    std::map<int, FlushCallback> flushes_;
    int nextFlushId_ = 0;
    QHash<DraftOwner, quint64> writeEpochs_;
};

} // namespace tessaly::core
