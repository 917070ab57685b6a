/*
 * Saves one account through the desktop's real credential store, then reads it back through a
 * second storage object and a second MatrixSecureStore opened on the same service name.
 */
#include "core/matrix/matrix_secure_store.h"

#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <QUuid>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

// Runs against the session's real credential store (scripts/with-session-bus).
TEST(MatrixSecureStoreKeychainTest, ASavedAccountSurvivesANewStore)
{
    testing::TemporaryPreferences preferences;
    // A service of its own, so parallel runs and real data never meet.
    const QString service = QStringLiteral("TessalyTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The last-active time includes 250 ms, so the final comparison also catches a loss of
    // precision in storage.
    const MatrixAccountSession saved({
        .userId = QStringLiteral("@keychain:hs1.example"),
        .homeserver = QStringLiteral("https://hs1.example"),
        .accessToken = QStringLiteral("keychain-token"),
        .deviceId = QStringLiteral("KEYCHAINDEV"),
        .displayName = QStringLiteral("Keychain"),
        .lastActive = QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0, 250), Qt::UTC),
    });
    {
        // The inner scope destroys the first store and its keychain before the next pair opens, so
        // nothing can be answered from their memory.
        const auto keychain = plugins::createKeychainSecureStorage(service);
        MatrixSecureStore store(*keychain);
        awaitTask(store.saveAccount(saved));
    }

    const auto keychain = plugins::createKeychainSecureStorage(service);
    MatrixSecureStore reopened(*keychain);
    const QList<MatrixAccountSession> accounts = awaitTask(reopened.getAccounts());
    const QString listKey = QStringLiteral("veska_matrix_accounts_list");
    // Cleans up before the assertions, because a failing ASSERT_EQ returns at once and would leave
    // the entry in the real credential store.
    awaitTask(keychain->remove(listKey));

    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(accounts.first(), saved);
    EXPECT_EQ(awaitTask(reopened.getAccounts()), QList<MatrixAccountSession>());
}

} // namespace
} // namespace tessaly::core
