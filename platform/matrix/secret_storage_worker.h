#pragma once

#include "platform/matrix/client_secret_storage_key.h"
#include "platform/matrix/crypto/passphrase_key.h"

#include <QCoroTask>
#include <string>

namespace tessaly::platform::matrix {

// The key a passphrase stands for, derived on a worker thread so the UI
// thread never waits through the iterations. The passphrase is wiped once
// used. Throws crypto::PassphraseParametersError for parameters it will not
// derive from, or parameters that do not give a 32-byte key.
QCoro::Task<SecretStorageKey> deriveKeyOffThread(std::string keyId, std::string passphrase,
                                                 crypto::Pbkdf2Parameters parameters);

} // namespace tessaly::platform::matrix
