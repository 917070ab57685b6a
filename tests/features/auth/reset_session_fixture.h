/*
 * Puts the process-wide session core into a known signed-out state for tests that talk to a
 * homeserver of their own, and takes the shared pointers and reset state back out afterwards.
 */
#pragma once

#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/stores/draft_storage.h"
#include "features/auth/logic/password_reset_state.h"
#include "platform/matrix/matrix_client.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::testing {

// A signed-out session core whose client points at the given homeserver,
// over a fresh data folder and credential store; no reset under way.
class SignedOutSession {
public:
    void start(const QUrl& homeserver)
    {
        // The folder and both stores are in place before initialize() runs, so the core starts on
        // this test's data.
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        core::MatrixSecureStore::setSharedForTesting(std::make_unique<core::MatrixSecureStore>(storage_));
        core::setCredentialStoreForTesting(&storage_);
        features::auth::passwordResetStateProvider().set(std::nullopt);
        awaitTask(core::MatrixService::instance().initialize());
        core::MatrixService::instance().client().setHomeserver(homeserver);
    }

    ~SignedOutSession()
    {
        // The provider outlives the test, so a reset left in it would reach the next one.
        features::auth::passwordResetStateProvider().set(std::nullopt);
        // The global pointer refers to storage_, which is destroyed right after this body.
        core::setCredentialStoreForTesting(nullptr);
    }

private:
    QTemporaryDir data_;
    InMemorySecureStorage storage_;
};

class ResetSessionFixture : public ::testing::Test {
protected:
    void startSignedOut(const QUrl& homeserver) { session_.start(homeserver); }

    TemporaryPreferences preferences_;
    SignedOutSession session_;
};

} // namespace tessaly::testing
