/*
 * Runs the crypto service's key set-up against a devserver and judges each outcome three ways: by
 * the recovery key kept on the device, by the keys, backup and default key found on the server,
 * and by the log or console. Each test calls start() with its own server flags, returns if that
 * skipped or failed, registers a user through the MatrixService singleton and then works through
 * crypto(). The service, the crypto service and the app log are process-wide, so a test clears the
 * log before it looks for a line. The ...OnServer() helpers go through the client's API object, so
 * they show what was published and not what the device believes.
 */
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/security/matrix_crypto_service.h"
#include "core/services/app_log_service.h"
#include "core/stores/draft_storage.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/client_secret_storage.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/uia_request.h"
#include "tests/core/security/session_sandbox.h"
#include "platform/matrix/security_bootstrap_restore.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/security_bootstrap_test_device.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using platform::matrix::Json;
using testing::awaitTask;

// What the task failed with: the error's text form, or "no failure".
template <class T>
std::string failureOf(QCoro::Task<T> task)
{
    // The result of a task that succeeds is dropped; callers want just the text. An expectation on
    // that text then shows the actual error, or "no failure", when it does not hold.
    try {
        awaitTask(std::move(task));
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no failure";
}

// Matches on the start of the message, so a test can leave out a tail that varies. Entries from
// earlier steps count too, which is why callers clear the log right before the step they check.
bool logged(LogLevel level, const QString& tag, const QString& start)
{
    // Held in one local list because begin() and end() have to come from the same container.
    const QList<LogEntry> entries = AppLogService::logs();
    return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& entry) {
        return entry.level() == level && entry.tag() == tag && entry.message().startsWith(start);
    });
}

// The crypto service over the session singleton, signed in to a devserver
// started with the test's flags; an in-memory credential store.
class CryptoBootstrapDevserverTest : public ::testing::Test {
protected:
    // Skips on another homeserver; the test returns when IsSkipped() or HasFatalFailure().
    void start(const QStringList& flags)
    {
        // Built here and not with the fixture, because each test passes its own flags.
        server_.emplace(flags);
        // GTEST_SKIP and ASSERT_ leave just the function they stand in, so start() returns to a
        // test body that would carry on without a server. That is why each test checks both states
        // straight after the call.
        if (server_->skipReason())
            GTEST_SKIP() << *server_->skipReason();
        ASSERT_FALSE(server_->url().isEmpty()) << server_->error().toStdString();
        homeserver_ = server_->url().toString();
    }

    static MatrixService& service() { return MatrixService::instance(); }
    static MatrixCryptoService& crypto() { return MatrixCryptoService::instance(); }

    // Registers and signs in a new user; the password is password_.
    QString registerUser(const QString& name)
    {
        // One test registers "kim" twice on the same server, so the same name has to give a
        // different localpart each time.
        const QString localpart = QString::fromStdString(testing::uniqueLocalpart(name.toStdString()));
        awaitTask(service().initialize());
        awaitTask(service().registerAccount(homeserver_, localpart, password_));
        return localpart;
    }

    // Empty when the client has no user id.
    static std::string ownUserId() { return service().client().userId().value_or(std::string()); }

    static std::string masterKeyOnServer()
    {
        // In a key query an empty device list stands for all of the user's devices. The master key
        // comes back beside them, keyed by user id, and its "keys" object maps a key id to the
        // public key, so the first value is the key itself. An answer without the user or without
        // keys falls through the empty defaults to an empty string.
        Json query = Json::object();
        query["device_keys"][ownUserId()] = Json::array();
        const Json answer = awaitTask(service().client().api()->queryKeys(std::move(query)));
        const Json keys = answer.value("master_keys", Json::object()).value(ownUserId(), Json::object());
        const Json publicKeys = keys.value("keys", Json::object());
        return publicKeys.empty() ? std::string() : publicKeys.begin()->get<std::string>();
    }

    static std::string backupVersionOnServer()
    {
        // Not wrapped in unlessNotFound, unlike the default key below, so it is asked for just
        // after a set-up that has made a backup.
        return awaitTask(service().client().api()->getBackupVersion()).value("version", std::string());
    }

    // Empty when the server has none.
    static std::string defaultKeyOnServer()
    {
        // Not found becomes an empty optional; another error still reaches the test. The content's
        // "key" is the id of the default secret storage key, not the secret.
        const std::optional<Json> content = awaitTask(platform::matrix::unlessNotFound(
            service().client().api()->accountData(ownUserId(), platform::matrix::kDefaultKeyEventType)));
        return content ? content->value("key", std::string()) : std::string();
    }

    // Declared before the sandbox and so destroyed after it: the server is still there while the
    // sandbox is torn down.
    std::optional<testing::TestHomeserver> server_;
    testing::SessionSandbox sandbox_;
    QString homeserver_;
    const QString password_ = QStringLiteral("pw-bootstrap-123");
};

// One account goes through two refused attempts and then a good one, so a refusal also has to
// leave the account in a state from which set-up can succeed.
TEST_F(CryptoBootstrapDevserverTest, TheAccountPasswordAnswersTheKeyUploadAndWithoutItTheErrorSaysWhy)
{
    start({QStringLiteral("--cross-signing-password-always")});
    if (IsSkipped() || HasFatalFailure())
        return;
    registerUser(QStringLiteral("an"));

    struct Refusal {
        std::optional<QString> password;
        std::string error;
    };
    const Refusal refusals[] = {
        {std::nullopt, "Exception: UIA_PASSWORD_REQUIRED: stages={m.login.password}"},
        {QStringLiteral("not-the-password"),
         "Exception: UIA_INVALID_PASSWORD: Mật khẩu tài khoản không đúng (M_FORBIDDEN)"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.error);
        EXPECT_EQ(failureOf(crypto().bootstrapSecretStorage(refusal.password)), refusal.error);
        // A refused upload may leave neither half behind: no recovery key on the device for keys
        // that were never published, and no master key on the server.
        EXPECT_FALSE(awaitTask(crypto().getRecoveryKey()));
        EXPECT_TRUE(masterKeyOnServer().empty());
    }

    const QString recoveryKey = awaitTask(crypto().bootstrapSecretStorage(password_));
    EXPECT_FALSE(recoveryKey.isEmpty());
    EXPECT_EQ(awaitTask(crypto().getRecoveryKey()), recoveryKey);
    EXPECT_TRUE(crypto().hasSecretStorage());
    EXPECT_FALSE(masterKeyOnServer().empty());
    // Fatal when empty, because the log check below matches a prefix: "version=" with nothing
    // after it would accept any version.
    const std::string version = backupVersionOnServer();
    ASSERT_FALSE(version.empty());

    // Cleared so that a line written during the set-up cannot stand in for the one
    // setupKeyBackup() has to write.
    AppLogService::clear();
    awaitTask(crypto().setupKeyBackup());
    EXPECT_TRUE(logged(LogLevel::info, QStringLiteral("E2EE"),
                       QStringLiteral("Key backup sau khi tải lên: version=") + QString::fromStdString(version)));
}

// Two operations of one client need auth at the same time: the bootstrap, which holds the
// password, and a device deletion, which must not get it. The deletion has to be cancelled and the
// bootstrap has to finish.
TEST_F(CryptoBootstrapDevserverTest, AnotherAuthRequestOfTheClientIsNotAnsweredWithTheBootstrapsPassword)
{
    start({QStringLiteral("--cross-signing-password-always")});
    if (IsSkipped() || HasFatalFailure())
        return;
    const QString localpart = registerUser(QStringLiteral("binh"));
    auto& client = service().client();
    const QTemporaryDir otherDir;
    // A second login of the same account gives the deletion a real target.
    const auto other = testing::loggedInClient(server_->url(), otherDir, localpart.toStdString(),
                                               password_.toStdString(), "other");
    const std::vector<std::string> others{other->deviceId().value_or(std::string())};
    std::optional<platform::matrix::MatrixError> challenge;
    try {
        // Sent without auth on purpose, to get a genuine challenge from the server that the call
        // below can raise again.
        awaitTask(client.deleteDevices(others, std::nullopt));
    } catch (const platform::matrix::MatrixError& error) {
        challenge = error;
    }
    ASSERT_TRUE(challenge && challenge->authChallenge());
    int answeredDeletions = 0;
    // Runs first without auth and again if somebody answers. The first run throws the stored
    // challenge and makes no request, so the auth request comes up while the bootstrap is still
    // waiting.
    platform::matrix::UiaRequests::Call deletion = [&](std::optional<Json> auth) -> QCoro::Task<void> {
        if (!auth)
            throw *challenge;
        // Counted before the request goes out, so an answer shows up even if the server then
        // refuses the deletion.
        ++answeredDeletions;
        co_await client.deleteDevices(others, auth);
    };

    QCoro::Task<QString> bootstrap = crypto().bootstrapSecretStorage(password_);
    // The bootstrap must have started and be suspended here. Were it finished already, nobody
    // would be holding the password and the deletion's cancellation would prove nothing.
    ASSERT_FALSE(bootstrap.isReady());
    // The deletion asks for auth on the client's stream while the bootstrap waits for the server.
    EXPECT_THROW(awaitTask(client.uiaRequests().run(std::move(deletion))), platform::matrix::UiaCancelled);
    const QString recoveryKey = awaitTask(std::move(bootstrap));

    EXPECT_FALSE(recoveryKey.isEmpty()) << "the bootstrap's own request was answered";
    EXPECT_EQ(answeredDeletions, 0);
    // One other device plus the one that registered makes 2, so nothing was deleted.
    EXPECT_EQ(awaitTask(client.getDevices()).size(), others.size() + 1);
}

// The password given to the replacement is wrong, so success shows that the dummy stage was enough
// and the password was not needed.
TEST_F(CryptoBootstrapDevserverTest, ReplacingEverythingAnswersAnOfferedDummyStageAndMakesANewKey)
{
    start({QStringLiteral("--cross-signing-dummy-auth")});
    if (IsSkipped() || HasFatalFailure())
        return;
    registerUser(QStringLiteral("chi"));
    // These four values describe the first set-up; the replacement must change each of them.
    const QString first = awaitTask(crypto().bootstrapSecretStorage(password_));
    const std::string firstMaster = masterKeyOnServer();
    const std::string firstBackup = backupVersionOnServer();
    const std::string firstDefaultKey = defaultKeyOnServer();

    // Created after the first set-up, right before the call whose console lines are checked.
    DebugConsoleCapture console;
    const std::optional<QString> replaced =
        awaitTask(crypto().bootstrapCrossSigning(QString(), QStringLiteral("not-the-password")));

    ASSERT_TRUE(replaced);
    EXPECT_NE(*replaced, first);
    EXPECT_EQ(awaitTask(crypto().getRecoveryKey()), replaced);
    EXPECT_NE(masterKeyOnServer(), firstMaster);
    EXPECT_NE(backupVersionOnServer(), firstBackup);
    EXPECT_NE(defaultKeyOnServer(), firstDefaultKey);
    EXPECT_TRUE(console.contains(QStringLiteral("🔐 Completing UIA with m.login.dummy...")));
    EXPECT_FALSE(console.contains(QStringLiteral("🔐 Completing UIA with password auth...")));
}

// Follows an account over two devices: the first sets up the keys, the second signs in without
// them and must be told to restore.
TEST_F(CryptoBootstrapDevserverTest, ADeviceWithoutTheAccountsSecretStorageMustRestoreAndStoresNothing)
{
    start({});
    if (IsSkipped() || HasFatalFailure())
        return;
    const QString localpart = registerUser(QStringLiteral("dung"));
    // No backup key yet: the upload step only warns.
    AppLogService::clear();
    awaitTask(crypto().setupKeyBackup());
    EXPECT_TRUE(logged(LogLevel::warn, QStringLiteral("E2EE"),
                       QStringLiteral("Key backup chưa được bật trên tài khoản — bỏ qua bước tải khoá lên. Cần chạy "
                                      "bootstrap SSSS trước.")));

    awaitTask(crypto().bootstrapSecretStorage(password_));
    // Taken before the logout, to show later that the refused attempt replaced neither the default
    // key nor the master key.
    const std::string defaultKey = defaultKeyOnServer();
    const std::string master = masterKeyOnServer();
    // A new device of the account.
    awaitTask(service().logout());
    awaitTask(service().loginWithPassword(homeserver_, localpart, password_));
    // Compared with itself after the refusal, so the test asks for no change and does not depend
    // on what a fresh login holds.
    const std::optional<QString> storedBefore = awaitTask(crypto().getRecoveryKey());

    // The password is the right one, so the refusal comes from the existing secret storage and not
    // from auth.
    EXPECT_EQ(failureOf(crypto().bootstrapSecretStorage(password_)),
              "Existing SSSS found. Please restore instead of creating new.");
    EXPECT_EQ(awaitTask(crypto().getRecoveryKey()), storedBefore);
    EXPECT_EQ(defaultKeyOnServer(), defaultKey);
    EXPECT_EQ(masterKeyOnServer(), master);
}

// Cuts the set-up at two different requests, each with a new account, and follows what the gate
// asks for next. The early cut leads back to a new start; the late one has to be finished with the
// same key, shown until it is saved.
TEST_F(CryptoBootstrapDevserverTest, AnInterruptedSetUpIsFinishedAndItsKeyShownUntilSavedOrLeftForANewStart)
{
    start({});
    if (IsSkipped() || HasFatalFailure())
        return;
    struct Interruption {
        const char* method;
        const char* path;
        // What the gate asks for at the next start.
        EncryptionGateRequirement next;
    };
    const Interruption interruptions[] = {
        // Nothing that counts reached the server: the account is new again.
        {"POST", "/keys/device_signing/upload", EncryptionGateRequirement::needsSetup},
        // The cross-signing keys and the backup are up: the key must be shown, never asked for.
        {"PUT", "/account_data/m.megolm_backup.v1", EncryptionGateRequirement::needsKeySaved},
    };
    for (const Interruption& cut : interruptions) {
        SCOPED_TRACE(cut.path);
        const QString localpart = registerUser(QStringLiteral("kim"));
        // A count of 1 refuses a single matching request, enough to break the set-up at that step.
        testing::refuseDevserverRequests(server_->url(), cut.path,
                                         {{"method", cut.method}, {"errcode", "M_UNKNOWN"}, {"count", 1}});
        EXPECT_NE(failureOf(crypto().bootstrapSecretStorage(password_)), "no failure");
        testing::clearDevserverRefusals(server_->url());
        // Holds for both cuts: the default key is not published until the backup secret has been
        // stored, so its absence marks a set-up that did not finish.
        EXPECT_TRUE(defaultKeyOnServer().empty());

        EXPECT_EQ(awaitTask(crypto().checkEncryptionGateRequirement()), cut.next);
        // After the early cut there is no master key on the server and nothing to finish. The
        // logout gives the next round a clean sign-in.
        if (cut.next != EncryptionGateRequirement::needsKeySaved) {
            EXPECT_TRUE(masterKeyOnServer().empty());
            EXPECT_FALSE(awaitTask(crypto().finishUnfinishedKeySetup()));
            awaitTask(service().logout());
            continue;
        }
        // Finishing returns the key and publishes the default key that the cut left out; from here
        // the device and the server agree on one recovery key.
        const std::optional<QString> shown = awaitTask(crypto().finishUnfinishedKeySetup());
        ASSERT_TRUE(shown);
        EXPECT_EQ(awaitTask(crypto().getRecoveryKey()), shown);
        EXPECT_FALSE(defaultKeyOnServer().empty());
        // The set-up screen shows the same key instead of making another.
        EXPECT_EQ(awaitTask(crypto().bootstrapSecretStorage(password_)), *shown);

        // The key shown opens the account's keys on a device of the user's own.
        platform::matrix::BootstrapTestDevice other(server_->url(), localpart.toStdString(), password_.toStdString());
        // Restoring on a separate client uses just the key and the server's data, so it shows that
        // both the cross-signing secrets and the backup were stored under the key shown.
        const auto restored = awaitTask(platform::matrix::SecurityRestore(other.client()).withRecoveryKey(shown->toStdString()));
        EXPECT_TRUE(restored.crossSigningImported);
        EXPECT_TRUE(restored.backupEnabled);

        // Saved: nothing to show any more.
        awaitTask(crypto().storeRecoveryKey(*shown));
        // Storing the key is what moves the gate from needsKeySaved to alreadyUnlocked; finishing
        // the set-up alone was not enough.
        EXPECT_EQ(awaitTask(crypto().checkEncryptionGateRequirement()), EncryptionGateRequirement::alreadyUnlocked);
        EXPECT_FALSE(awaitTask(crypto().finishUnfinishedKeySetup()));
        awaitTask(service().logout());
    }
}

} // namespace
} // namespace tessaly::core
