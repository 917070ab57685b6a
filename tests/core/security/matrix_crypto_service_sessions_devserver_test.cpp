/*
 * Signs the MatrixService singleton in to a devserver and checks what the crypto service reports
 * about the encryption gate, verification, key backup and the session list. Tests change the
 * account through the service, through a second client or directly on the server, then read the
 * result back through crypto(). The list limits live on a singleton that outlasts the test, so
 * SetUp() raises them and TearDown() sets them again; the app log is cleared before a line is
 * looked for. A device list is shared for a few seconds and a rename drops it, which is how tests
 * force a fresh read.
 */
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/matrix/uia_session_runner.h"
#include "core/security/matrix_crypto_service.h"
#include "core/services/app_log_service.h"
#include "core/stores/draft_storage.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_error.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/security_bootstrap_test_device.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using Gate = EncryptionGateRequirement;
using testing::awaitTask;

// MatrixService::instance() signed in against the devserver, with the
// encryption services installed and an in-memory secure store.
class CryptoSessionsDevserverTest : public ::testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body, so tests use homeserver_
    // without checking it first.
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        homeserver_ = server_.url().toString();
        // A loaded machine answers slowly; only the test of the time-outs sets short ones.
        crypto().setSessionListLimits(60s, 60s);
    }

    void TearDown() override
    {
        // gtest calls this after a failed test as well, so neither the long limits nor the very
        // short ones of the time-out test carry over to the next test.
        crypto().setSessionListLimits(1500ms, 8000ms);
    }

    static MatrixService& service() { return MatrixService::instance(); }
    static MatrixCryptoService& crypto() { return MatrixCryptoService::instance(); }
    // Derived from the localpart, so a test can sign in a second client knowing nothing else:
    // localpart "x1" has the password "pw-x1".
    static QString password(const QString& localpart) { return QStringLiteral("pw-") + localpart; }

    // Registers a new account and waits until the session core has named its device.
    QString registerUser(const char* name)
    {
        const QString localpart = QString::fromStdString(testing::uniqueLocalpart(name));
        // Created before the sign-in starts, because the signal may come while registerAccount()
        // is still running; waiting for it afterwards could miss it.
        auto checked = testing::nextEmission(&service(), &MatrixService::ownDeviceChecked);
        awaitTask(service().initialize());
        awaitTask(service().registerAccount(homeserver_, localpart, password(localpart)));
        EXPECT_TRUE(awaitTask(std::move(checked)));
        return localpart;
    }

    // Needs a signed-in service, as the optional is dereferenced unchecked.
    QString ownDevice() const { return *service().deviceId(); }

    // Secret storage, cross-signing and a key backup set up by that client.
    static void bootstrap(platform::matrix::MatrixClient& client, const QString& localpart)
    {
        // The answerer supplies the account's password when the server asks for auth. It and the
        // handler are locals that must outlive the run, which holds because awaitTask() returns
        // once the run has ended. Going through SecurityBootstrap and not crypto() lets a second
        // device's client be set up the same way.
        platform::matrix::PasswordAnswerer answerer(client, *client.userId(), {password(localpart).toStdString()});
        platform::matrix::ScriptedBootstrapHandler handler({});
        platform::matrix::SecurityBootstrap run(client);
        awaitTask(run.run(handler));
    }

    static void newServerBackup()
    {
        // Just the public half of a backup key is given, and no device is told about the backup,
        // so the server ends up with a version that this device does not use.
        const platform::matrix::Json body{{"algorithm", "m.megolm_backup.v1.curve25519-aes-sha2"},
                                          {"auth_data", {{"public_key", "hSDwCYkwp1R0i33ctD73Wg2/Og0mOBr066SpjqqbTmo"}}}};
        awaitTask(service().client().api()->createBackupVersion(body));
    }

    // Compares the start of the message; the warnings about a slow server end in a colon and a
    // reason that the tests leave out.
    static bool logged(LogLevel level, const QString& tag, const QString& start)
    {
        for (const auto& entry : AppLogService::logs())
            if (entry.level() == level && entry.tag() == tag && entry.message().startsWith(start))
                return true;
        return false;
    }

    // Keeps order and duplicates, so comparing with an expected list checks the number, the order
    // and the ids in one go.
    static QStringList idsOf(const std::vector<DeviceSessionInfo>& sessions)
    {
        QStringList ids;
        for (const auto& session : sessions)
            ids << session.deviceId;
        return ids;
    }

    // Declared before the sandbox, so the server is destroyed after it.
    testing::TestHomeserver server_;
    testing::SessionSandbox sandbox_;
    QString homeserver_;
};

// The gate is asked three times as the account grows: alone, with a second device that has no
// keys, and after that device has set them up. Just the last step turns needsSetup into
// needsRestore, so another device by itself is no reason to ask for a recovery key.
TEST_F(CryptoSessionsDevserverTest, AFreshAccountNeedsSetUpAndKeysOnAnotherDeviceNeedARestore)
{
    const QString an = registerUser("an");
    EXPECT_EQ(awaitTask(crypto().checkEncryptionGateRequirement()), Gate::needsSetup);
    EXPECT_FALSE(awaitTask(crypto().shouldPromptForRecovery()));

    // Another device that has set up nothing leaves nothing to restore.
    platform::matrix::BootstrapTestDevice other(server_.url(), an.toStdString(), password(an).toStdString());
    AppLogService::clear();
    EXPECT_EQ(awaitTask(crypto().checkEncryptionGateRequirement()), Gate::needsSetup);
    EXPECT_TRUE(logged(LogLevel::info, QStringLiteral("E2EE-GATE"),
                       QStringLiteral("Cổng mã hoá: hasBackup=false, hasCrossSigning=false, hasOtherDevices=true")));
    EXPECT_FALSE(awaitTask(crypto().shouldPromptForRecovery()));

    // Then it sets up the keys.
    bootstrap(other.client(), an);
    AppLogService::clear();
    EXPECT_EQ(awaitTask(crypto().checkEncryptionGateRequirement()), Gate::needsRestore);
    EXPECT_TRUE(logged(LogLevel::info, QStringLiteral("E2EE-GATE"),
                       QStringLiteral("Cổng mã hoá: hasBackup=true, hasCrossSigning=true, hasOtherDevices=true")));
    EXPECT_TRUE(awaitTask(crypto().shouldPromptForRecovery()));

    // This device knows the account's cross-signing, which does not sign it,
    // and does not use the server's backup.
    EXPECT_TRUE(crypto().isCrossSigningEnabled());
    EXPECT_FALSE(crypto().isDeviceVerified());
    // The account has a backup, yet the state is disabled: it describes whether this device uses
    // the server's backup, not whether one exists.
    EXPECT_EQ(awaitTask(crypto().getKeyBackupState()), KeyBackupState::disabled);
    EXPECT_FALSE(crypto().getCrossSigningStatus().value(QStringLiteral("isCached")));
    EXPECT_EQ(awaitTask(crypto().getMyDevices()).size(), 2u);
    // Two devices are listed but one is returned here: this device is left out although it is not
    // verified either.
    const auto unverified = awaitTask(crypto().getUnverifiedDevices());
    ASSERT_EQ(unverified.size(), 1u);
    EXPECT_EQ(unverified.front().deviceId, QString::fromStdString(*other.client().deviceId()));
    // The record carries the keys the other device published, not marked verified here.
    EXPECT_TRUE(unverified.front().curve25519Key && unverified.front().ed25519Key);
    EXPECT_FALSE(unverified.front().verified);
}

// With hasCrossSigning=false and hasOtherDevices=false, the backup is the sole sign of earlier
// keys, and it is enough to ask for a restore.
TEST_F(CryptoSessionsDevserverTest, AKeyBackupOnTheServerAloneNeedsARestore)
{
    registerUser("binh");
    newServerBackup();
    AppLogService::clear();
    EXPECT_EQ(awaitTask(crypto().checkEncryptionGateRequirement()), Gate::needsRestore);
    EXPECT_TRUE(logged(LogLevel::info, QStringLiteral("E2EE-GATE"),
                       QStringLiteral("Cổng mã hoá: hasBackup=true, hasCrossSigning=false, hasOtherDevices=false")));
    EXPECT_TRUE(awaitTask(crypto().shouldPromptForRecovery()));
    EXPECT_EQ(awaitTask(crypto().getKeyBackupState()), KeyBackupState::disabled);
}

// Counterpart to the restore cases: here the set-up runs on the service's own client, so the
// private keys are on this device and the gate has nothing left to ask.
TEST_F(CryptoSessionsDevserverTest, ADeviceThatSetUpTheKeysIsUnlockedVerifiedAndBacksUp)
{
    const QString chi = registerUser("chi");
    EXPECT_FALSE(crypto().isCrossSigningEnabled());
    bootstrap(service().client(), chi);

    EXPECT_EQ(awaitTask(crypto().checkEncryptionGateRequirement()), Gate::alreadyUnlocked);
    EXPECT_FALSE(awaitTask(crypto().shouldPromptForRecovery()));
    EXPECT_TRUE(crypto().isDeviceVerified());
    // The whole map is compared, so a missing entry or an additional one fails as well as a wrong
    // value.
    const QMap<QString, bool> status{{QStringLiteral("enabled"), true},
                                     {QStringLiteral("hasSecretStorage"), true},
                                     {QStringLiteral("isCached"), true}};
    EXPECT_EQ(crypto().getCrossSigningStatus(), status);
    EXPECT_EQ(awaitTask(crypto().getKeyBackupState()), KeyBackupState::enabled);

    // A newer backup on the server is not the one this device uploads to.
    newServerBackup();
    // The state went from enabled to disabled with no change on this device: the server's current
    // version is no longer the one it uses.
    EXPECT_EQ(awaitTask(crypto().getKeyBackupState()), KeyBackupState::disabled);
}

// Checks the same device before and after its signature, in both the session list and the
// unverified list, which must agree.
TEST_F(CryptoSessionsDevserverTest, ADeviceOurTrustedIdentitySignedShowsVerified)
{
    const QString lan = registerUser("lan");
    bootstrap(service().client(), lan);
    platform::matrix::BootstrapTestDevice other(server_.url(), lan.toStdString(), password(lan).toStdString());
    const QString otherId = QString::fromStdString(*other.client().deviceId());
    // A rename drops the list shared for a few seconds, so the device that signed in just now is in it.
    awaitTask(crypto().updateDeviceDisplayName(ownDevice(), QStringLiteral("Máy bàn")));
    // A device missing from the list is recorded as a failure of its own; otherwise the false
    // returned for it would satisfy the first expectation below.
    const auto verifiedOf = [&otherId](const std::vector<DeviceSessionInfo>& sessions) {
        for (const DeviceSessionInfo& session : sessions) {
            if (session.deviceId == otherId)
                return session.isVerified;
        }
        ADD_FAILURE() << "the other device is not listed";
        return false;
    };
    EXPECT_FALSE(verifiedOf(awaitTask(crypto().getDetailedSessions())));
    EXPECT_EQ(awaitTask(crypto().getUnverifiedDevices()).size(), 1u);

    // Our identity, whose private keys this device holds, signs the other device.
    auto& encryption = *service().client().encryption();
    // The order matters: the signature is made locally, sendOutgoingRequests() uploads it, and the
    // refresh then reads the device's keys back with the signature on them. The lists show the
    // device as verified after the last step.
    ASSERT_TRUE(encryption.machine().signOwnDevice(otherId.toStdString()));
    awaitTask(encryption.sendOutgoingRequests());
    awaitTask(crypto().refreshOwnDeviceKeys());
    EXPECT_TRUE(verifiedOf(awaitTask(crypto().getDetailedSessions())));
    EXPECT_TRUE(awaitTask(crypto().getUnverifiedDevices()).empty());
}

TEST_F(CryptoSessionsDevserverTest, TheSessionListShowsThisDeviceWithItsKeysAndARenameAtOnce)
{
    registerUser("dung");
    AppLogService::clear();
    const auto sessions = awaitTask(crypto().getDetailedSessions());
    // Fatal, because front() below needs an entry.
    ASSERT_EQ(sessions.size(), 1u);
    const DeviceSessionInfo& own = sessions.front();
    EXPECT_EQ(own.deviceId, ownDevice());
    EXPECT_EQ(own.displayName, QStringLiteral("Tessaly Windows · ") + ownDevice());
    EXPECT_TRUE(own.isCurrentDevice);
    EXPECT_TRUE(own.lastSeen.has_value());
    auto& machine = service().client().encryption()->machine();
    // The expected keys come from the encryption machine itself, so the list has to show the keys
    // this device really uses.
    EXPECT_EQ(own.ed25519Key, QString::fromStdString(machine.ed25519Key()));
    EXPECT_EQ(own.curve25519Key, QString::fromStdString(machine.curve25519Key()));
    EXPECT_TRUE(logged(LogLevel::info, QStringLiteral("SESSION"),
                       QStringLiteral("Đã tải 1 phiên thiết bị (không quét phòng)")));

    awaitTask(crypto().updateDeviceDisplayName(ownDevice(), QStringLiteral("Máy làm việc")));
    // Read again immediately, inside the seconds for which a list is shared; the old name would
    // appear here if the rename left that list in place.
    EXPECT_EQ(awaitTask(crypto().getDetailedSessions()).front().displayName, QStringLiteral("Máy làm việc"));
}

// Both sources of the list are made too slow, the key refresh and the server's device list. The
// user must still see this device, built from the key records already held.
TEST_F(CryptoSessionsDevserverTest, WithoutTheServersListInTimeTheListComesFromTheKeyRecords)
{
    registerUser("giang");
    // A rename drops the list read at sign-in, so the next one asks the server again:
    // an address that takes requests and never answers.
    awaitTask(crypto().updateDeviceDisplayName(ownDevice(), QStringLiteral("Máy làm việc")));
    // Listens but never reads or replies. A connection is therefore accepted and the request hangs
    // until the limit ends it, where a closed port would fail at once and test a different path.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    auto& client = service().client();
    // Kept to be put back, as the client belongs to the service singleton.
    const QUrl homeserver = client.homeserver();
    client.setHomeserver(QUrl(QStringLiteral("http://127.0.0.1:") + QString::number(silent.serverPort())));
    // The key refresh needs a round trip, longer than no time at all.
    crypto().setSessionListLimits(0ms, 50ms);
    AppLogService::clear();
    const auto sessions = awaitTask(crypto().getDetailedSessions());
    // Restored before the first ASSERT_, which would leave the test on failure with the client
    // still pointing at the silent address.
    client.setHomeserver(homeserver);
    ASSERT_EQ(idsOf(sessions), QStringList{ownDevice()});
    EXPECT_TRUE(sessions.front().isCurrentDevice);
    // Last-seen time and address come from the server's device list alone, so a list built from
    // key records leaves them empty, while the ed25519 key is still there.
    EXPECT_FALSE(sessions.front().lastSeen.has_value());
    EXPECT_FALSE(sessions.front().lastSeenIp.has_value());
    EXPECT_EQ(sessions.front().ed25519Key,
              QString::fromStdString(client.encryption()->machine().ed25519Key()));
    // One warning for each limit: the key refresh had 0 ms, the server's list 50 ms.
    EXPECT_TRUE(logged(LogLevel::warn, QStringLiteral("SESSION"),
                       QStringLiteral("Tải key thiết bị chậm/lỗi; vẫn hiển thị danh sách phiên: ")));
    EXPECT_TRUE(logged(LogLevel::warn, QStringLiteral("SESSION"),
                       QStringLiteral("Không tải được metadata phiên từ server, dùng cache cục bộ: ")));
}

// Walks through a deletion as a screen would: a first try without auth, the challenge that it
// brings, then the same ids again with the password.
TEST_F(CryptoSessionsDevserverTest, RemovingAnotherDeviceTakesThePasswordStageAndDropsItFromTheList)
{
    const QString hanh = registerUser("hanh");
    // A second login; the registration's device stays on the server.
    awaitTask(service().loginWithPassword(homeserver_, hanh, password(hanh)));
    const QString own = ownDevice();
    // The current device comes first, so with two entries the back one is the device to remove.
    const auto before = awaitTask(crypto().getDetailedSessions());
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before.front().deviceId, own);
    const QString other = before.back().deviceId;

    // Nothing to delete: no request, which without auth the server would refuse.
    EXPECT_EQ(awaitTask(crypto().removeSessions({own, QString()}, std::nullopt)), 0);

    // Four entries, one real target: the other device appears twice, this device must never be
    // removed, and the empty id names nothing.
    const QStringList ids{other, own, other, QString()};
    std::optional<UiaSessionState> challenge;
    try {
        awaitTask(crypto().removeSessions(ids, std::nullopt));
        ADD_FAILURE() << "deleted without auth";
    } catch (const platform::matrix::MatrixError& error) {
        ASSERT_TRUE(error.authChallenge().has_value()) << error.what();
        challenge = UiaSessionRunner::from401(service().client().homeserver(),
                                              platform::matrix::Json::parse(error.body().toStdString()));
    }
    ASSERT_TRUE(challenge && challenge->session);
    ASSERT_EQ(challenge->nextAction.kind, UiaActionKind::password);
    // The session from the challenge has to go back with the password, since it ties this answer
    // to the request that the server refused.
    const platform::matrix::Json auth{{"type", "m.login.password"},
                                      {"identifier", {{"type", "m.id.user"}, {"user", service().userId()->toStdString()}}},
                                      {"password", password(hanh).toStdString()},
                                      {"session", challenge->session->toStdString()}};
    // The result counts devices, not ids passed in: the duplicate, this device and the empty id
    // drop out of the four, which leaves 1.
    EXPECT_EQ(awaitTask(crypto().removeSessions(ids, auth)), 1);
    EXPECT_EQ(idsOf(awaitTask(crypto().getDetailedSessions())), QStringList{own});
}

// Signs in two accounts one after the other and returns to the first while the second one's list
// is still recent, the moment at which a list shared without regard to the account would be wrong.
TEST_F(CryptoSessionsDevserverTest, OneAccountsDeviceListIsNeverServedToTheNext)
{
    registerUser("khanh");
    // Read now, because after the next registration the service answers for the new account.
    const QString khanh = *service().userId();
    const QString khanhDevice = ownDevice();
    registerUser("lan");
    // Fills the shared list with the second account's device. Without this read there would be
    // nothing to hand to the wrong account.
    ASSERT_TRUE(awaitTask(crypto().getDevicesDeduped()).has_value());
    // Back to the first account within the list's few seconds.
    ASSERT_EQ(awaitTask(service().switchAccount(khanh)), khanh);
    const auto devices = awaitTask(crypto().getDevicesDeduped());
    ASSERT_TRUE(devices.has_value());
    // Each account has one device, so the size alone cannot tell the lists apart; the id below
    // does.
    ASSERT_EQ(devices->size(), 1u);
    EXPECT_EQ(QString::fromStdString(devices->front().deviceId), khanhDevice);
}

} // namespace
} // namespace tessaly::core
