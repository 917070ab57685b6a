/*
 * Takes one account through registration and secret storage setup, then searches everything it
 * left behind for its secrets. The keyring, data directory and preferences are replaced before the
 * service starts, so the run writes to places the test can inspect. The secrets are then read back
 * through the client and the secure store and looked for in the captured log, the preferences file
 * and each SQLite file found.
 */
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/security/matrix_crypto_service.h"
#include "core/services/app_log_service.h"
#include "core/stores/draft_storage.h"
#include "core/utils/debug_console.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/secure_storage_plugin.h"
#include "tests/core/temporary_preferences.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a database without a "-wal" file needs no
    // special case.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every secret the account has lives in the keyring only: not in a log line,
// the preferences or any database the app writes.
TEST(SecretsAtRestTest, TokenRecoveryKeyAndPickleKeyStayInTheKeyring)
{
    testing::TestHomeserver server;
    ASSERT_FALSE(server.url().isEmpty()) << server.error().toStdString();
    QTemporaryDir data;
    // Must be set before the service opens its databases, or they would land outside the directory
    // searched below.
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    testing::TemporaryPreferences preferences;
    // The random suffix keeps this run apart from other entries in the same keyring.
    const auto keychain = plugins::createKeychainSecureStorage(QStringLiteral("TessalyTest-")
                                                               + QUuid::createUuid().toString(QUuid::WithoutBraces));
    MatrixSecureStore::setSharedForTesting(std::make_unique<MatrixSecureStore>(*keychain));
    setCredentialStoreForTesting(keychain.get());
    auto& service = MatrixService::instance();
    MatrixCryptoService::install(service);
    // Starts before registration, so lines written while the secrets are created are captured too.
    DebugConsoleCapture console;

    const QString password = QStringLiteral("at-rest-pw-123456");
    awaitTask(service.initialize());
    awaitTask(service.registerAccount(server.url().toString(), QString::fromStdString(testing::uniqueLocalpart("rest")),
                                      password));
    ASSERT_TRUE(service.isLoggedIn());
    const QString userId = *service.userId();
    const QString recoveryKey = awaitTask(MatrixCryptoService::instance().bootstrapSecretStorage(password));
    const QString token = QString::fromStdString(service.client().accessToken().value_or(std::string()));
    const std::optional<QString> pickleKey = awaitTask(MatrixSecureStore::shared().getPickleKey(userId));
    // An empty string is found in any text, so the searches below need real values.
    ASSERT_FALSE(token.isEmpty());
    ASSERT_TRUE(pickleKey && !pickleKey->isEmpty());
    ASSERT_EQ(awaitTask(MatrixSecureStore::shared().getRecoveryKey(userId)), recoveryKey) << "kept in the keyring";

    QStringList databases;
    QDirIterator files(data.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // Databases are recognised by the header SQLite writes, whatever their file name.
        if (readAll(path).startsWith("SQLite format 3"))
            databases << path;
    }
    // With no database found, the search below would pass without having checked anything.
    ASSERT_GE(databases.size(), 2) << "the account's store and its crypto store";

    QString logText = console.lines().join(u'\n');
    for (const LogEntry& entry : AppLogService::logs())
        logText += u'\n' + entry.message();
    // The recovery key is also searched without its spaces, as it could be written in either form.
    const QStringList secrets{token, recoveryKey, QString(recoveryKey).remove(u' '), *pickleKey};
    for (const QString& secret : secrets) {
        const QByteArray bytes = secret.toUtf8();
        EXPECT_FALSE(logText.contains(secret)) << "a log line holds a secret";
        EXPECT_FALSE(readAll(preferences.path()).contains(bytes)) << "the preferences hold a secret";
        for (const QString& path : databases) {
            // Databases keep pages that were freed; the whole file is searched.
            EXPECT_FALSE(readAll(path).contains(bytes)) << path.toStdString();
            // Recent writes may still sit in the write-ahead log and not yet in the main file.
            EXPECT_FALSE(readAll(path + QStringLiteral("-wal")).contains(bytes)) << path.toStdString();
        }
    }

    awaitTask(service.logout());
    // Both hooks are reset after logout, which may still need the store, and before keychain is
    // destroyed at the end of the test.
    setCredentialStoreForTesting(nullptr);
    MatrixSecureStore::setSharedForTesting(nullptr);
}

} // namespace
} // namespace tessaly::core
