#pragma once

#include "core/services/draft_owner.h"

#include <QCoroTask>
#include <QHash>

namespace tessaly::core {

// The read-receipt history of every account, encrypted on the device.
class EncryptedReceiptStore {
public:
    static EncryptedReceiptStore& instance();

    // Drops the owner's history; its generation moves on at once.
    QCoro::Task<void> purge(DraftOwner owner);
    quint64 generation(const DraftOwner& owner) const { return generations_.value(owner); }

private:
    QHash<DraftOwner, quint64> generations_;
};

} // namespace tessaly::core
