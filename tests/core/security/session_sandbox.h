#pragma once

#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/security/matrix_crypto_service.h"
#include "core/stores/draft_storage.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/in_memory_secure_storage.h"

#include <QTemporaryDir>
#include <memory>

namespace tessaly::testing {

// The process's session service as a test of the encryption services finds
// it: a data folder, preferences and credential store of the test's own, and
// the encryption services installed.
class SessionSandbox {
public:
    SessionSandbox()
    {
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        core::MatrixSecureStore::setSharedForTesting(std::make_unique<core::MatrixSecureStore>(storage_));
        // Drafts and receipts keep their keys in the same store.
        core::setCredentialStoreForTesting(&storage_);
        core::MatrixCryptoService::install(core::MatrixService::instance());
    }
    ~SessionSandbox()
    {
        core::setCredentialStoreForTesting(nullptr);
        core::MatrixSecureStore::setSharedForTesting(nullptr);
    }
    SessionSandbox(const SessionSandbox&) = delete;
    SessionSandbox& operator=(const SessionSandbox&) = delete;

    InMemorySecureStorage& storage() { return storage_; }

private:
    QTemporaryDir data_;
    TemporaryPreferences preferences_;
    InMemorySecureStorage storage_;
};

} // namespace tessaly::testing
