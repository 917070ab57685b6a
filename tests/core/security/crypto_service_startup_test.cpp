/*
 * Runs the encryption services against a test homeserver, using the process-wide session and
 * crypto services. Each test registers a fresh account; some sign in a second device on it, to
 * look at the keys from outside or to set up cross-signing. Results are read from the server's
 * replies, the crypto machine's state and the app log. Because the log is shared, tests that count
 * or list its lines clear it first.
 */
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/security/matrix_crypto_service.h"
#include "core/services/app_log_service.h"
#include "core/stores/draft_storage.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/security_bootstrap.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/security_bootstrap_test_device.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;
using Json = platform::matrix::Json;

// The session service signed in to the devserver, with the encryption services installed.
class CryptoServiceStartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        localpart_ = QString::fromStdString(testing::uniqueLocalpart("crypto"));
        awaitTask(service().initialize());
        awaitTask(service().registerAccount(server_.url().toString(), localpart_, password()));
        ASSERT_TRUE(service().isLoggedIn());
    }

    // The service outlives the fixture, so the session is ended here, while the server and the
    // sandbox still exist.
    void TearDown() override { awaitTask(service().logout()); }

    static MatrixService& service() { return MatrixService::instance(); }
    static MatrixCryptoService& crypto() { return MatrixCryptoService::instance(); }
    static QString password() { return QStringLiteral("startup-pw-123456"); }
    static std::string ownUser() { return service().client().userId().value_or(std::string()); }
    static platform::matrix::crypto::CryptoMachine& machine() { return service().client().encryption()->machine(); }

    // Counts requests by the log lines that name the endpoint, so callers compare it with an
    // earlier count instead of reading it as a total.
    static int keyQueries()
    {
        int count = 0;
        for (const LogEntry& entry : AppLogService::logs())
            count += entry.message().contains(QStringLiteral("/_matrix/client/v3/keys/query")) ? 1 : 0;
        return count;
    }

    // Members are destroyed in reverse order, so the server declared first outlasts the sandbox.
    testing::TestHomeserver server_;
    testing::SessionSandbox sandbox_;
    QString localpart_;
};

TEST_F(CryptoServiceStartupTest, ASignInPublishesTheDeviceAndOneTimeKeysForOthersToFind)
{
    // Has to exist before the start-up, or the line it looks for would already have been written.
    DebugConsoleCapture console;
    awaitTask(crypto().initializeEncryption());
    EXPECT_TRUE(console.lines().contains(QStringLiteral("🔑 [MatrixCryptoService] Device keys + OTKs published without room scan")));

    const std::string device = service().client().deviceId().value_or(std::string());
    platform::matrix::BootstrapTestDevice other(server_.url(), localpart_.toStdString(), password().toStdString());
    Json query = Json::object();
    // In a Matrix key query an empty device list asks for all of the user's devices, so this
    // device must turn up without being named.
    query["device_keys"][ownUser()] = Json::array();
    const Json keys = awaitTask(other.client().api()->queryKeys(std::move(query)));
    EXPECT_TRUE(keys["device_keys"][ownUser()].contains(device)) << keys.dump();
    Json claim = Json::object();
    // A claim names the algorithm wanted for each device. The server can hand out a one-time key
    // only if the start-up uploaded some, hence the check for a non-empty result.
    claim["one_time_keys"][ownUser()][device] = "signed_curve25519";
    const Json claimed = awaitTask(other.client().api()->claimKeys(std::move(claim)));
    EXPECT_FALSE(claimed["one_time_keys"][ownUser()][device].empty()) << claimed.dump();
}

TEST_F(CryptoServiceStartupTest, IdenticalRefreshesShareOneQueryAndEmptyIdsAskNothing)
{
    // With sync stopped, no key query set off by a sync response can add to the counts below.
    awaitTask(service().stopSync());
    // The log keeps its last lines only: once full, a new line pushes out an old one and a count
    // of the whole log stands still. Counted from empty, this test's lines all stay.
    AppLogService::clear();
    const QString own = QString::fromStdString(ownUser());
    const QString other = QStringLiteral("@nobody:") + server_.url().host();
    const int before = keyQueries();
    // Both ids are empty and are left out, which leaves no user to ask about and so no request.
    awaitTask(crypto().refreshDeviceKeysForUsers({QString(), QString()}));
    EXPECT_EQ(keyQueries(), before) << "nothing to ask about";

    // Both refreshes are started before either is awaited, so they overlap. Sharing depends on the
    // set of users, not on their order: two calls raise the count by one.
    auto first = crypto().refreshDeviceKeysForUsers({own, other});
    auto second = crypto().refreshDeviceKeysForUsers({other, own});
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    EXPECT_EQ(keyQueries(), before + 1) << "the same users in another order join the running refresh";

    awaitTask(crypto().refreshDeviceKeysForUsers({own}));
    EXPECT_EQ(keyQueries(), before + 2) << "a finished refresh is not a cache";
}

TEST_F(CryptoServiceStartupTest, OurMasterKeyIsTrustedOnlyWithItsPrivateKeysHere)
{
    // Another device of ours sets up cross-signing and signs this device.
    platform::matrix::BootstrapTestDevice other(server_.url(), localpart_.toStdString(), password().toStdString());
    platform::matrix::PasswordAnswerer answerer(other.client(), ownUser(), {password().toStdString()});
    platform::matrix::ScriptedBootstrapHandler handler({});
    platform::matrix::SecurityBootstrap bootstrap(other.client());
    ASSERT_TRUE(awaitTask(bootstrap.run(handler)));
    const std::string device = service().client().deviceId().value_or(std::string());
    // The other device needs this device's keys before it can sign them, so it fetches the
    // account's device list first.
    awaitTask(other.encryption().refreshDeviceKeys({ownUser()}));
    ASSERT_TRUE(other.encryption().machine().signOwnDevice(device));
    // Signing is local; the signature has to reach the server before the app's refresh below can
    // find it.
    awaitTask(other.encryption().sendOutgoingRequests());

    awaitTask(crypto().refreshOwnDeviceKeys());
    ASSERT_TRUE(machine().masterKey(ownUser()));
    EXPECT_TRUE(machine().isDeviceCrossSigned(ownUser(), device)) << "the server lists the signature";
    // Two separate facts are compared: the device carries a valid cross-signature, yet the master
    // key stays unverified, because a server could list a key of its own making.
    EXPECT_FALSE(machine().masterKey(ownUser())->verified)
        << "a signature the server lists does not make the key ours to trust";

    // With its private keys here, the key is ours.
    machine().setOwnCrossSigningKeys(*other.encryption().machine().ownCrossSigningKeys());
    // Trust is worked out again after the private keys are in place; they are what changed since
    // the check above.
    awaitTask(crypto().ensureOwnCrossSigningTrustState());
    EXPECT_TRUE(machine().masterKey(ownUser())->verified);
}

TEST_F(CryptoServiceStartupTest, KeyRequestsTheLibraryWouldNotAnswerAreRefusedAndLogged)
{
    awaitTask(crypto().initializeEncryption());
    // A second start-up replaces the listener instead of adding one.
    awaitTask(crypto().initializeEncryption());
    // Drops the start-up lines, so that what is collected below comes from the signal alone.
    AppLogService::clear();
    // The log is read straight after this, without running the event loop, so the listener has to
    // log its refusal before the emit returns.
    Q_EMIT service().client().encryption()->keyRequestDeferred(
        {ownUser(), "OTHERDEVICE", "req1", "!room:localhost", "session", "curve"});
    QStringList lines;
    for (const LogEntry& entry : AppLogService::logs()) {
        if (entry.tag() == QStringLiteral("E2EE-KEYSHARE"))
            lines << entry.message();
    }
    // Comparing the whole list also proves the listener was replaced: two listeners would have
    // logged the refusal twice.
    EXPECT_EQ(lines, QStringList{QStringLiteral("Deferred room key request refused: SDK did not authorize.")});
}

} // namespace
} // namespace tessaly::core
