/*
 * Checks the encryption state that the security screens show, from a plain value copy up to a
 * notifier working against a local test server. The fixture ties one notifier to the process-wide
 * session and crypto services, so each test registers its own account and TearDown logs it out.
 * The tests follow the state through set-up, failed and successful restores, device lists and a
 * change of account. A derived fixture makes the server hold back an answer, so that a notifier
 * can be destroyed in the middle of a call.
 */
#include "core/matrix/matrix_service.h"
#include "core/security/matrix_crypto_service.h"
#include "features/security/providers/e2ee_provider.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "platform/matrix/client_encryption.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace tessaly::features::security {
namespace {

using testing::awaitTask;

TEST(E2EEStateTest, ACopyKeepsWhatTheChangeLeavesOutButNotTheError)
{
    const E2EEState failed = E2EEState{}.copyWith({.setupState = E2EESetupState::needsVerification,
                                                   .recoveryKey = QStringLiteral("EsTc key"),
                                                   .error = QStringLiteral("Key restore failed: x"),
                                                   .isLoading = true});
    // A false that is given differs from a field left out: isLoading is switched off here, while
    // the state and the key are carried over. The error is the exception and lasts for one state
    // unless it is given again.
    const E2EEState next = failed.copyWith({.isLoading = false});
    EXPECT_EQ(next.setupState, E2EESetupState::needsVerification);
    EXPECT_EQ(next.recoveryKey, QStringLiteral("EsTc key"));
    EXPECT_FALSE(next.isLoading);
    EXPECT_EQ(next.error, std::nullopt);
    EXPECT_EQ(failed.copyWith({.error = QStringLiteral("again")}).error, QStringLiteral("again"));
    // Before any check nothing is known.
    EXPECT_EQ(E2EEState{}.setupState, E2EESetupState::unknown);
    EXPECT_TRUE(E2EEState{}.unverifiedDevices.empty());
}

// The state holder over the process's encryption core, signed in to a
// devserver that asks for the account password before keys are uploaded.
class E2EENotifierTest : public ::testing::Test {
protected:
    // The extra flags come after the common one, so a derived fixture can change how the server
    // answers; the default lets plain tests construct the fixture without arguments.
    explicit E2EENotifierTest(QStringList extraFlags = {})
        : server_(QStringList{QStringLiteral("--cross-signing-password-always")} + extraFlags)
    {
    }

    void SetUp() override
    {
        if (server_.skipReason())
            GTEST_SKIP() << *server_.skipReason();
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
    }

    void TearDown() override
    {
        // The session belongs to the process and outlives the test, so without this the next one
        // would start signed in. TearDown also runs after a skipped or failed SetUp, when nobody
        // is logged in, hence the check.
        if (session().isLoggedIn())
            awaitTask(session().logout());
    }

    static core::MatrixService& session() { return core::MatrixService::instance(); }

    // A new account, signed in; the password has spaces at both ends.
    std::string signInNewUser(const std::string& name)
    {
        const std::string user = testing::uniqueLocalpart(name);
        awaitTask(session().initialize());
        awaitTask(session().registerAccount(server_.url().toString(), QString::fromStdString(user), password_));
        // An ASSERT cannot be used in a function that returns a value, so a failed sign-in is
        // recorded here and the test goes on.
        EXPECT_TRUE(session().isLoggedIn());
        return user;
    }

    // Members are built in this order and destroyed in reverse: the notifier comes last and goes
    // first, while the server and the sandbox still exist.
    testing::TestHomeserver server_;
    testing::SessionSandbox sandbox_;
    E2EENotifier notifier_{core::MatrixCryptoService::instance(), session()};
    const QString password_ = QStringLiteral("  e2ee pass  ");
};

// A failed bootstrap must leave the account in needsSetup, so that the same notifier can try again
// with the right password.
TEST_F(E2EENotifierTest, AFreshAccountNeedsSetupAndTheBootstrapWithTheTypedPasswordCompletesIt)
{
    signInNewUser("fresh");
    awaitTask(notifier_.checkSetupStatus());
    EXPECT_EQ(notifier_.state().setupState, E2EESetupState::needsSetup);
    EXPECT_FALSE(notifier_.state().isLoading);
    EXPECT_FALSE(notifier_.state().hasCrossSigningKeys);

    // The trimmed password is not the account's.
    EXPECT_EQ(awaitTask(notifier_.setupCrossSigning(password_.trimmed())), std::nullopt);
    // Fatal, because the next lines dereference the error.
    ASSERT_TRUE(notifier_.state().error);
    EXPECT_TRUE(notifier_.state().error->startsWith(QStringLiteral("Cross-signing setup failed: ")))
        << notifier_.state().error->toStdString();
    EXPECT_TRUE(notifier_.state().error->contains(QStringLiteral("UIA_INVALID_PASSWORD")));
    EXPECT_EQ(notifier_.state().setupState, E2EESetupState::needsSetup);

    // The same call now gets the password with its outer blanks. Had any layer trimmed it, this
    // would fail just as "e2ee pass" did above.
    const auto key = awaitTask(notifier_.setupCrossSigning(password_));
    ASSERT_TRUE(key);
    EXPECT_GE(key->size(), 48);
    EXPECT_EQ(notifier_.state().recoveryKey, key);
    EXPECT_EQ(notifier_.state().error, std::nullopt);
    EXPECT_TRUE(notifier_.state().hasKeyBackup);

    // The check works out the state afresh from the account, yet has to keep the recovery key that
    // the bootstrap put there.
    awaitTask(notifier_.checkSetupStatus());
    EXPECT_EQ(notifier_.state().setupState, E2EESetupState::complete);
    EXPECT_TRUE(notifier_.state().isDeviceVerified);
    EXPECT_TRUE(notifier_.state().hasCrossSigningKeys);
    EXPECT_EQ(notifier_.state().recoveryKey, key);

    awaitTask(notifier_.storeRecoveryKey(*key));
    EXPECT_EQ(awaitTask(notifier_.getRecoveryKey()), key);
}

TEST_F(E2EENotifierTest, AFailedRestoreKeepsTheStateAndTheKeyAndTheNextChangeClearsItsError)
{
    signInNewUser("restore");
    // The passphrase is given blanks at both ends on purpose; the restores below depend on them.
    // This call alone takes the state to complete, with no status check in between.
    const auto key = awaitTask(notifier_.setupCrossSigning(password_, QStringLiteral("  cụm từ  ")));
    ASSERT_TRUE(key);

    // A failed restore is reported by the false result and the error text, not by an exception,
    // and the loading flag is switched off again.
    EXPECT_FALSE(awaitTask(notifier_.restoreFromBackup(QStringLiteral("EsTz 1111 2222 3333 4444 5555 6666"))));
    ASSERT_TRUE(notifier_.state().error);
    EXPECT_TRUE(notifier_.state().error->startsWith(QStringLiteral("Key restore failed: ")));
    EXPECT_EQ(notifier_.state().setupState, E2EESetupState::complete);
    EXPECT_EQ(notifier_.state().recoveryKey, key);
    EXPECT_FALSE(notifier_.state().isLoading);
    // Any change would do here: the point is that the old error is not carried into the next
    // state.
    notifier_.skipSetup();
    EXPECT_EQ(notifier_.state().error, std::nullopt);

    // The passphrase works as typed and keeps the known key.
    EXPECT_FALSE(awaitTask(notifier_.restoreFromPassphrase(QStringLiteral("cụm từ"))));
    EXPECT_TRUE(awaitTask(notifier_.restoreFromPassphrase(QStringLiteral("  cụm từ  "))));
    EXPECT_EQ(notifier_.state().recoveryKey, key);
    EXPECT_TRUE(awaitTask(notifier_.restoreFromBackup(*key)));
    EXPECT_EQ(notifier_.state().recoveryKey, key);
}

TEST_F(E2EENotifierTest, TheOtherDevicesLeaveOutThisOne)
{
    const std::string user = signInNewUser("devices");
    // Declared before the client that uses it, so the directory is removed after the client is
    // gone.
    QTemporaryDir dir;
    auto other = testing::loggedInClient(server_.url(), dir, user, password_.toStdString(), "Máy tính khác");
    ASSERT_NE(other, nullptr);
    // Its keys reach the server.
    awaitTask(other->encryption()->sendOutgoingRequests());
    const QString otherId = QString::fromStdString(other->deviceId().value_or(""));

    const auto devices = awaitTask(notifier_.getOtherDevices());
    std::vector<QString> ids;
    for (const auto& device : devices)
        ids.push_back(device.deviceId);
    // Both searches are needed, as an empty list would pass the second one by itself.
    EXPECT_NE(std::find(ids.begin(), ids.end(), otherId), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), *session().deviceId()), ids.end());

    awaitTask(notifier_.refreshDevices());
    // Exactly one entry: this device is left out, and the other one is unverified because no
    // cross-signing was set up for this account.
    ASSERT_EQ(notifier_.state().unverifiedDevices.size(), 1U);
    EXPECT_EQ(notifier_.state().unverifiedDevices.front().deviceId, otherId);
}

TEST_F(E2EENotifierTest, ALogoutAndTheNextAccountSeeNothingOfThePreviousOne)
{
    signInNewUser("first");
    ASSERT_TRUE(awaitTask(notifier_.setupCrossSigning(password_)));
    ASSERT_TRUE(notifier_.state().recoveryKey);

    // Declared before scope and so destroyed after it: the connection ends while the counter that
    // the lambda writes to still exists.
    int changes = 0;
    // Ends the connection with this scope: the notifier outlives the count.
    QObject scope;
    QObject::connect(&notifier_, &platform::Observable::changed, &scope, [&] { ++changes; });
    awaitTask(session().logout());
    // At least one change: listeners must hear of the logout, but the number of steps is left
    // open.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(notifier_.state(), E2EEState{});

    // The same notifier meets a second account, and signing in alone must not fill its state.
    signInNewUser("second");
    EXPECT_EQ(notifier_.state(), E2EEState{});
    awaitTask(notifier_.checkSetupStatus());
    EXPECT_EQ(notifier_.state().setupState, E2EESetupState::needsSetup);
    EXPECT_EQ(notifier_.state().recoveryKey, std::nullopt);
    // The getter is asked besides the state, so a key of the first account kept outside the state
    // would show up as well.
    EXPECT_EQ(awaitTask(notifier_.getRecoveryKey()), std::nullopt);
}

// The holder lives with its container (the app's, a test's): a bootstrap
// still waiting on the server when the holder goes ends without touching it.
class E2EENotifierHeldAnswerTest : public E2EENotifierTest {
protected:
    // Holds the first answer to the upload of the cross-signing keys, which leaves a bootstrap
    // suspended at a known point until the test releases it.
    E2EENotifierHeldAnswerTest()
        : E2EENotifierTest({QStringLiteral("--hold-path"), QStringLiteral("keys/device_signing/upload"),
                            QStringLiteral("--hold-first"), QStringLiteral("1")})
    {
    }
};

TEST_F(E2EENotifierHeldAnswerTest, AHolderGoneWhileItsBootstrapWaitsIsLeftAlone)
{
    signInNewUser("gone");
    // A notifier of its own, since the fixture's member cannot be destroyed in the middle of a
    // test.
    auto holder = std::make_unique<E2EENotifier>(core::MatrixCryptoService::instance(), session());
    // The task is kept, not awaited: a QCoro task starts running at once and comes back at its
    // first suspension.
    QCoro::Task<std::optional<QString>> running = holder->setupSecretStorageAndBackup(password_);
    // Proves that the request has reached the server before the holder goes; without this wait the
    // bootstrap might be suspended somewhere earlier.
    ASSERT_EQ(testing::awaitHeldAnswers(server_.url()), 1);
    holder.reset();
    EXPECT_EQ(testing::releaseHeldAnswers(server_.url()), 1);
    // The core still finishes the bootstrap it was asked for.
    EXPECT_TRUE(awaitTask(std::move(running)));
}

} // namespace
} // namespace tessaly::features::security
