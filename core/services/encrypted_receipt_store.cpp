/*
 * Counts purges per owner: the generation starts at 0 and each purge adds one.
 */
#include "core/services/encrypted_receipt_store.h"

namespace tessaly::core {

EncryptedReceiptStore& EncryptedReceiptStore::instance()
{
    static EncryptedReceiptStore store;
    return store;
}

QCoro::Task<void> EncryptedReceiptStore::purge(DraftOwner owner)
{
    ++generations_[owner];
    co_return;
}

} // namespace tessaly::core
