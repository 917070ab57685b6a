/*
 * Implements remove as a coroutine that finishes without ever suspending.
 */
#include "core/services/encrypted_json_vault.h"

namespace tessaly::core {

QCoro::Task<void> EncryptedJsonVault::remove(QString userId)
{
    Q_UNUSED(userId);
    co_return;
}

} // namespace tessaly::core
