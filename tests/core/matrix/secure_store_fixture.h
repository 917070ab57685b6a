#pragma once

#include "core/matrix/matrix_account_session.h"
#include "core/matrix/matrix_secure_store.h"
#include "core/stores/draft_storage.h"
#include "core/utils/debug_console.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/in_memory_secure_storage.h"

#include <gtest/gtest.h>

namespace tessaly::core {

// A store over an empty in-memory credential store and empty preferences,
// with the console captured.
class SecureStoreTest : public ::testing::Test {
protected:
    // The encrypted local stores purged with an account keep their keys there too.
    SecureStoreTest() { setCredentialStoreForTesting(&storage); }
    ~SecureStoreTest() override { setCredentialStoreForTesting(nullptr); }

    static MatrixAccountSession account(const QString& userId, std::optional<QString> displayName = std::nullopt,
                                        std::optional<QString> avatarUrl = std::nullopt,
                                        const QString& homeserver = QStringLiteral("https://hs1.example"))
    {
        return MatrixAccountSession({
            .userId = userId,
            .homeserver = homeserver,
            .accessToken = QStringLiteral("token-of-") + userId,
            .deviceId = QStringLiteral("DEVICE"),
            .displayName = std::move(displayName),
            .avatarUrl = std::move(avatarUrl),
            .lastActive = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC),
        });
    }

    // The stored accounts list as JSON, as the next build will read it.
    ModelJson storedList() const
    {
        return ModelJson::parse(storage.values.value(QStringLiteral("veska_matrix_accounts_list")).toStdString());
    }

    platform::PreferencesStore& prefs() { return preferences.store(); }

    testing::TemporaryPreferences preferences;
    testing::InMemorySecureStorage storage;
    MatrixSecureStore store{storage};
    DebugConsoleCapture console;
};

} // namespace tessaly::core
