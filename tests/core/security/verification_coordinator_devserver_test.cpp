/*
 * Drives the app's side of device verification, by emoji and by QR code, against library-level
 * devices and a matrix-nio peer on a test homeserver. The app signs in as one more device of an
 * account registered for the test. A coordinator wraps one KeyVerification and moves it through
 * its states, while the test moves the other party by hand. Each side learns of the other's steps
 * through its syncs, so the tests wait for a state on one side before they act on the other. A
 * finished verification is judged by its effects, namely trust, secrets and readable history, and
 * a failed one by the absence of trust.
 */
#include "core/matrix/matrix_service.h"
#include "core/security/matrix_crypto_service.h"
#include "core/security/verification_coordinator.h"
#include "core/services/app_log_service.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/verification/verification_cancel.h"
#include "platform/matrix/verification_manager.h"
#include "tests/core/security/recording_room_key_work.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/e2ee_peer_process.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/platform/matrix/verifying_device.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using platform::matrix::Json;
using platform::matrix::KeyVerification;
using platform::matrix::MatrixClient;
using platform::matrix::StoredEvent;
using testing::awaitTask;
using testing::reaches;
using testing::VerifyingDevice;
using State = platform::matrix::verification::VerificationState;

// Shared by the accounts registered here, the stranger's included, so any of these devices can log
// in with it.
constexpr const char* kCoordinatorPassword = "coordinator-pw-123456";
constexpr const char* kHistory = "Tin nhắn trước khi có máy mới";

// A code as the camera hands it over, here straight from the other device's screen.
MatrixQrPayload payloadOf(const std::vector<std::uint8_t>& code)
{
    // The size is passed along because a code is binary: a zero byte in the middle must not end
    // it, as it would in a C string. 120 bytes in give 120 bytes out.
    return MatrixQrPayload(QByteArray(reinterpret_cast<const char*>(code.data()), qsizetype(code.size())));
}

// The app's session is this account's new device; library-level devices of
// the same account verify with it.
class VerificationCoordinatorDevserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        // Only the account is created here. The app signs in later, in signInApp, so that a test
        // can first let an older device write history.
        const auto userId = testing::registerDevserverAccount(server_.url(), user_, kCoordinatorPassword);
        ASSERT_TRUE(userId);
        userId_ = *userId;
        // The crypto service outlives the fixture and is given a plain pointer to the recorder, so
        // TearDown has to take it back before rooms_ is destroyed.
        crypto().setRoomKeyWork(&rooms_);
        // Set on the shared service, so TearDown puts the default-constructed limits back for
        // whatever runs next.
        crypto().setSecretSyncLimits({.request = 8s, .backupKey = 20s});
    }

    void TearDown() override
    {
        crypto().setRoomKeyWork(nullptr);
        crypto().setSecretSyncLimits({});
        // The client goes while the server and the sandbox with its data folder still exist; both
        // are destroyed after TearDown.
        awaitTask(session()._disposeCurrentClient());
    }

    static MatrixService& session() { return MatrixService::instance(); }
    static MatrixCryptoService& crypto() { return MatrixCryptoService::instance(); }
    // Usable only after signInApp, which asserts that the session has a client with encryption;
    // nothing is checked here.
    static platform::matrix::crypto::CryptoMachine& appMachine() { return session().client().encryption()->machine(); }
    static std::string appDevice() { return *session().client().deviceId(); }

    // Each call signs in one more device of the account, so a test that needs two calls it twice.
    std::unique_ptr<VerifyingDevice> device() { return std::make_unique<VerifyingDevice>(server_.url(), user_, kCoordinatorPassword); }

    void signInApp()
    {
        awaitTask(session().initialize());
        // The answer says whether to offer a restore, not whether the sign-in worked.
        awaitTask(session().loginWithPassword(server_.url().toString(), QString::fromStdString(user_),
                                              QString::fromLatin1(kCoordinatorPassword)));
        ASSERT_TRUE(session().isLoggedIn());
        // Asserted here because the helpers dereference the encryption without a check.
        ASSERT_NE(session().client().encryption(), nullptr);
        // The client is the context object, so the connection ends with it. The lambda writes to
        // this fixture, which outlives the client because TearDown disposes of it first.
        QObject::connect(session().client().verification(), &platform::matrix::VerificationManager::requestReceived,
                         &session().client(), [this](KeyVerification* verification) { appIncoming_ = verification; });
    }

    // Runs the event loop, every client syncing, until the check holds.
    static bool until(const std::function<bool()>& done)
    {
        // Needs a signed-in app, whose syncs drive the check. The result is false if the check did
        // not hold within the ceiling, so callers assert it.
        return testing::waitUntil(&session().client(), &MatrixClient::synced, done, testing::kAwaitCeiling, 500ms);
    }

    KeyVerification* incomingOnApp()
    {
        // The result is not needed: after a timeout the pointer is still null, and callers assert
        // it. A request that came before this call counts too, since signInApp has been recording
        // since the login.
        until([this] { return appIncoming_ != nullptr; });
        return appIncoming_;
    }

    // The old device sets up the account's keys and writes in an encrypted
    // room before the app's device exists; its room key is in the backup only.
    std::string writeHistory(VerifyingDevice& old)
    {
        const Json encryption{{"type", "m.room.encryption"}, {"state_key", ""},
                              {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
        const std::string roomId =
            awaitTask(old.client().api()->createRoom({{"name", "Lịch sử"}, {"initial_state", {encryption}}}));
        // The room gets into the device's database through a sync, not with the answer to
        // createRoom, so this waits before anything is encrypted for it.
        EXPECT_TRUE(old.syncUntil([&] { return old.client().database().room(roomId).has_value(); }));
        EXPECT_TRUE(old.bootstrapCrossSigning());
        auto& keys = *old.client().encryption();
        const Json content =
            awaitTask(keys.encrypt(roomId, "m.room.message", {{"msgtype", "m.text"}, {"body", kHistory}}));
        awaitTask(old.client().api()->sendMessageEvent(roomId, "m.room.encrypted", "coordinator-txn-1", content));
        // Sends what the encryption still has queued, so that the app, signing in later, finds it
        // on the server.
        awaitTask(keys.sendOutgoingRequests());
        return roomId;
    }

    static std::vector<std::string> historyOnApp(const std::string& roomId)
    {
        // An event that cannot be decrypted still adds an entry, with some other text as its body.
        // With one message sent, the list has one entry before and after the verification, and
        // only afterwards is it kHistory.
        std::vector<std::string> bodies;
        for (const StoredEvent& event : session().client().database().timeline(roomId, 50)) {
            if (event.type == "m.room.encrypted")
                bodies.push_back(session().client().encryption()->decrypt(roomId, event).content.value("body", ""));
        }
        return bodies;
    }

    // Verified here, or cross-signed by an identity we trust.
    static bool appTrusts(const std::string& deviceId)
    {
        return appMachine().isDeviceTrusted(*session().client().userId(), deviceId);
    }

    static bool masterKeyTrusted()
    {
        // Also false while the master key has not reached the app, so it can be polled right after
        // a sign-in.
        const auto master = appMachine().masterKey(*session().client().userId());
        return master && master->verified;
    }

    static bool logged(const QString& message)
    {
        const auto entries = AppLogService::logs();
        // Level, tag and the whole message must match; a text that only contains the message does
        // not count.
        return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
            return entry.level() == LogLevel::info && entry.tag() == QStringLiteral("E2EE") && entry.message() == message;
        });
    }

    // The verified device vouched for the app's: it gets the secrets and reads the history.
    void expectSecretsAndHistory(const std::string& oldDevice, const std::string& roomId)
    {
        EXPECT_TRUE(until([&] { return appTrusts(oldDevice); }));
        // Waited for first: the counters below are read once, and mean something only when the
        // reload has happened.
        EXPECT_TRUE(until([this] { return rooms_.reloaded > 0; }));
        EXPECT_EQ(rooms_.allRefreshed, 0) << "the verified device's keys are decrypted again, not only shown";
        // Exactly one round of room key work. The QR test finalises twice and still expects one
        // here.
        EXPECT_EQ(rooms_.begins, 1);
        EXPECT_EQ(rooms_.finishes, 1);
        EXPECT_TRUE(logged(QStringLiteral("Đã tự động tải khoá phòng và làm mới timeline sau xác thực chéo thiết bị.")));
        EXPECT_TRUE(session().client().encryption()->hasBackupKey());
        // The private cross-signing keys are among the secrets and may come later than the backup
        // key, hence a wait of its own.
        EXPECT_TRUE(until([] { return appMachine().ownCrossSigningKeys().has_value(); }));
        // Trust and decryption settle with the syncs that follow the restore.
        EXPECT_TRUE(until(masterKeyTrusted));
        EXPECT_TRUE(until([&] { return historyOnApp(roomId) == std::vector<std::string>{kHistory}; }));
        // Repeats the comparison without waiting, so that a failure prints the bodies the app did
        // read.
        EXPECT_EQ(historyOnApp(roomId), std::vector<std::string>{kHistory});
    }

    // The app asks the old device, which answers ready; both may then choose a method.
    KeyVerification* appAsks(VerifyingDevice& old, KeyVerification*& theirs)
    {
        // Both sides have to know each other before the request: the app needs the account's
        // master key, and the old device needs the app's device in its list.
        EXPECT_TRUE(until([&] { return appMachine().masterKey(userId_).has_value(); }));
        EXPECT_TRUE(old.syncUntil([&] { return old.knowsDevice(userId_, appDevice()); }));
        KeyVerification* ours = awaitTask(session().client().verification()->requestOwnDevices(old.deviceId()));
        EXPECT_TRUE(old.syncUntil([&] { return old.incoming() != nullptr; }));
        theirs = old.incoming();
        // The EXPECT above does not leave the function, so a request that never came is caught
        // here. The caller sees null and asserts it.
        if (!theirs)
            return nullptr;
        // Accepting sends the ready that moves our side on to the choice of a method.
        awaitTask(theirs->accept());
        EXPECT_TRUE(until([&] { return ours->state() == State::askChoice; }));
        return ours;
    }

    testing::TestHomeserver server_;
    testing::SessionSandbox sandbox_;
    testing::RecordingRoomKeyWork rooms_;
    // The last request that reached the app's device.
    KeyVerification* appIncoming_ = nullptr;
    const std::string user_ = testing::uniqueLocalpart("coordinator");
    std::string userId_;
};

TEST_F(VerificationCoordinatorDevserverTest, AnIncomingEmojiVerificationBringsTheSecretsAndTheHistory)
{
    auto old = device();
    const std::string roomId = writeHistory(*old);
    signInApp();
    ASSERT_TRUE(until([&] { return historyOnApp(roomId).size() == 1; }));
    // The message has arrived but cannot be read yet. Without this, the readable history at the
    // end would not prove that the verification brought its key.
    ASSERT_NE(historyOnApp(roomId).front(), kHistory);
    // The old device's MAC covers the account's master key, which the app must know by then.
    ASSERT_TRUE(until([&] { return appMachine().masterKey(userId_).has_value(); }));
    // The old device can only address its request to a device it already has in its list.
    ASSERT_TRUE(old->syncUntil([&] { return old->knowsDevice(userId_, appDevice()); }));

    KeyVerification* asking = awaitTask(old->verification().requestOwnDevices(appDevice()));
    KeyVerification* incoming = incomingOnApp();
    ASSERT_NE(incoming, nullptr);
    VerificationCoordinator coordinator(incoming);
    awaitTask(coordinator.acceptIncoming());
    ASSERT_TRUE(reaches(*old, asking, State::askChoice));
    awaitTask(coordinator.chooseSas());
    ASSERT_TRUE(reaches(*old, asking, State::askSas));
    ASSERT_TRUE(until([&] { return incoming->state() == State::askSas; }));
    // Both sides work the emoji out for themselves from the key agreement, so equal lists mean
    // that nobody sits between them.
    EXPECT_EQ(incoming->emoji(), asking->emoji());

    // A second tap while the first confirmation is on its way does nothing.
    QCoro::Task<void> first = coordinator.confirmSas();
    QCoro::Task<void> second = coordinator.confirmSas();
    // QCoro tasks run from the call, not from the await. The first is suspended on its sending,
    // while the second has found a confirmation under way and returned at once.
    EXPECT_FALSE(first.isReady());
    EXPECT_TRUE(second.isReady());
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    // SAS needs both confirmations: neither side reaches done before the old device has confirmed
    // as well.
    awaitTask(asking->confirm());
    ASSERT_TRUE(reaches(*old, asking, State::done));
    ASSERT_TRUE(until([&] { return incoming->state() == State::done; }));

    expectSecretsAndHistory(old->deviceId(), roomId);
    // Nothing goes after the end.
    awaitTask(coordinator.cancel());
    // In a running verification the same call ends in the error state, as the cancelled QR test
    // shows.
    EXPECT_EQ(incoming->state(), State::done);
}

TEST_F(VerificationCoordinatorDevserverTest, ScanningTheOldDevicesCodeBringsTheSecretsAndTheHistory)
{
    auto old = device();
    const std::string roomId = writeHistory(*old);
    signInApp();
    // The starting point: the app holds no trust in the master key before the scan, so the trust
    // found later comes from the verification.
    ASSERT_FALSE(masterKeyTrusted());
    KeyVerification* theirs = nullptr;
    KeyVerification* ours = appAsks(*old, theirs);
    ASSERT_NE(ours, nullptr);
    VerificationCoordinator coordinator(ours);

    // No camera: the old device's code goes straight to our scan step. The
    // app asks for the secrets before the old device has finished its side.
    const auto code = theirs->qrCode();
    ASSERT_TRUE(code.has_value()) << "the old device shows no code";
    awaitTask(coordinator.reciprocate(payloadOf(*code)));
    // The scan was accepted, but the verification is not over: the old device must still confirm
    // that it was scanned.
    ASSERT_EQ(ours->state(), State::showQRSuccess) << ours->qrScanError();
    ASSERT_TRUE(reaches(*old, theirs, State::confirmQRScan));
    awaitTask(theirs->confirmQrScan());
    ASSERT_TRUE(until([&] { return ours->state() == State::done; }));
    ASSERT_TRUE(reaches(*old, theirs, State::done));
    // Finalising again while the secret sync runs starts no second one.
    awaitTask(crypto().finalizeQrVerification(*ours));

    expectSecretsAndHistory(old->deviceId(), roomId);
}

// Trust never comes from the code being checked, and nothing sticks from a
// verification that did not finish.
TEST_F(VerificationCoordinatorDevserverTest, AQrVerificationCancelledBeforeItsConfirmationTrustsNothing)
{
    auto old = device();
    ASSERT_TRUE(old->bootstrapCrossSigning());
    signInApp();
    KeyVerification* theirs = nullptr;
    KeyVerification* ours = appAsks(*old, theirs);
    ASSERT_NE(ours, nullptr);
    VerificationCoordinator coordinator(ours);
    const auto code = theirs->qrCode();
    ASSERT_TRUE(code.has_value());
    awaitTask(coordinator.reciprocate(payloadOf(*code)));
    ASSERT_EQ(ours->state(), State::showQRSuccess);
    // The scan has succeeded but the verification is not done, so finalising must leave the master
    // key untrusted.
    awaitTask(crypto().finalizeQrVerification(*ours));
    EXPECT_FALSE(masterKeyTrusted());

    // Idle past 600 s: only a cancel still goes.
    VerificationCoordinator idle(ours, [ours] { return ours->lastActivity() + 600 * 1000; });
    awaitTask(idle.reciprocate(payloadOf(*code)));
    EXPECT_EQ(ours->state(), State::showQRSuccess);
    awaitTask(idle.cancel());
    // The side that cancels ends in the error state too, while the other side learns the reason
    // from the code it receives.
    EXPECT_EQ(ours->state(), State::error);
    ASSERT_TRUE(reaches(*old, theirs, State::error));
    EXPECT_EQ(theirs->cancelCode(), platform::matrix::verification::cancel_code::user);
    EXPECT_FALSE(masterKeyTrusted());
    EXPECT_FALSE(appTrusts(old->deviceId()));
    EXPECT_FALSE(old->hasVerified(userId_, appDevice()));
}

// A device that does not trust our master key shows it in its code (mode 2);
// the app does not trust it either, so the code cannot vouch for anything.
TEST_F(VerificationCoordinatorDevserverTest, AnUntrustedDevicesCodeIsRefusedAndTeachesNoMasterKey)
{
    auto old = device();
    ASSERT_TRUE(old->bootstrapCrossSigning());
    // Signed in after the identity was made and never verified, so it can learn the master key
    // from the server but has no reason to trust it.
    auto fresh = device();
    signInApp();
    ASSERT_TRUE(until([&] { return appMachine().masterKey(userId_).has_value(); }));
    // The request needs the app's device, and the code shown later needs the master key, so both
    // have to be there first.
    ASSERT_TRUE(fresh->syncUntil([&] {
        return fresh->knowsDevice(userId_, appDevice())
            && fresh->client().encryption()->machine().masterKey(userId_).has_value();
    }));
    KeyVerification* asking = awaitTask(fresh->verification().requestOwnDevices(appDevice()));
    KeyVerification* incoming = incomingOnApp();
    ASSERT_NE(incoming, nullptr);
    VerificationCoordinator coordinator(incoming);
    awaitTask(coordinator.acceptIncoming());
    ASSERT_TRUE(reaches(*fresh, asking, State::askChoice));
    const auto code = asking->qrCode();
    ASSERT_TRUE(code.has_value());

    awaitTask(coordinator.reciprocate(payloadOf(*code)));
    // Refusing the code cancels the whole verification, with the key mismatch code, rather than
    // leaving it open for another scan.
    EXPECT_EQ(incoming->state(), State::error);
    EXPECT_EQ(incoming->cancelCode(), platform::matrix::verification::cancel_code::keyMismatch);
    EXPECT_FALSE(masterKeyTrusted());
    EXPECT_TRUE(reaches(*fresh, asking, State::error));
}

// Messages for the verification from anyone but the party it names change nothing.
TEST_F(VerificationCoordinatorDevserverTest, AnIncomingVerificationTakesMessagesOnlyFromItsParty)
{
    auto old = device();
    auto other = device();
    const std::string stranger = testing::uniqueLocalpart("coordinator-stranger");
    ASSERT_TRUE(testing::registerDevserverAccount(server_.url(), stranger, kCoordinatorPassword));
    VerifyingDevice strangers(server_.url(), stranger, kCoordinatorPassword);
    signInApp();
    ASSERT_TRUE(old->syncUntil([&] { return old->knowsDevice(userId_, appDevice()); }));
    KeyVerification* asking = awaitTask(old->verification().requestOwnDevices(appDevice()));
    KeyVerification* incoming = incomingOnApp();
    ASSERT_NE(incoming, nullptr);

    // Counts the forged messages that did arrive. Without it, an unchanged state could just mean
    // that they were still on their way. Declared before scope, which is destroyed first and so
    // ends the connection that writes to it.
    int forged = 0;
    QObject scope;
    QObject::connect(session().client().encryption(), &platform::matrix::ClientEncryption::toDeviceReceived,
                     &scope, [&](const platform::matrix::crypto::ToDeviceEvent& event) {
                         forged += event.content.value("reason", "") == "forged";
                     });
    // One content serves both message types: methods belongs to the ready, code and reason to the
    // cancel. It carries the real transaction ID, so only the sender is wrong.
    const auto forge = [&](VerifyingDevice& from, const std::string& type) {
        const Json content{{"transaction_id", incoming->id()}, {"from_device", from.deviceId()},
                           {"code", "m.user"}, {"reason", "forged"}, {"methods", {"m.sas.v1"}}};
        // Addressed as user, then device, then content, which is the layout of a to-device
        // request.
        const Json body{{"messages", {{userId_, {{appDevice(), content}}}}}};
        awaitTask(from.client().api()->sendToDevice(type, "forged-" + from.deviceId(), body));
    };
    // Two kinds of wrong sender: another device of the same account, and a device of another user.
    forge(*other, "m.key.verification.ready");
    forge(strangers, "m.key.verification.cancel");
    ASSERT_TRUE(until([&] { return forged == 2; }));
    // The ready did not move the verification on, and the cancel did not end it.
    EXPECT_EQ(incoming->state(), State::askAccept);

    // Idle past 600 s nothing is accepted; the party's own flow then goes on.
    VerificationCoordinator idle(incoming, [incoming] { return incoming->lastActivity() + 600 * 1000; });
    // The clock puts the last activity 600000 ms back, so this accept leaves the state alone and
    // the request stays open for the next coordinator.
    awaitTask(idle.acceptIncoming());
    EXPECT_EQ(incoming->state(), State::askAccept);
    VerificationCoordinator coordinator(incoming);
    awaitTask(coordinator.acceptIncoming());
    EXPECT_EQ(incoming->state(), State::askChoice);
    EXPECT_TRUE(reaches(*old, asking, State::askChoice));
}

struct NioCase {
    // Becomes the end of the test's name, so it has to be unique and alphanumeric.
    const char* name;
    bool nioStarts; // else we ask and nio answers ready by hand
    bool match;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of NioCase.
// Without it a case would be printed as raw bytes.
void PrintTo(const NioCase& c, std::ostream* out)
{
    *out << c.name;
}

// matrix-nio signed in to the same account as another device of ours. It
// speaks SAS without a request; to a request of ours the script sends the
// ready and the done that nio 0.20 does not know.
class NioVerificationCoordinatorTest : public VerificationCoordinatorDevserverTest,
                                       public ::testing::WithParamInterface<NioCase> {};

TEST_P(NioVerificationCoordinatorTest, EmojiVerificationWithNio)
{
    const NioCase& c = GetParam();
    signInApp();
    // Declared before the peer, so the folder is removed only after the peer that keeps its store
    // there is gone.
    QTemporaryDir store;
    testing::E2eePeer nio(testing::PeerProgram::nio);
    const Json login = nio.run({{"command", "login"}, {"url", server_.url().toString().toStdString()},
                                {"user", user_}, {"password", kCoordinatorPassword}, {"store", store.path().toStdString()}});
    ASSERT_TRUE(testing::ok(login));
    const std::string nioDevice = login.value("device_id", std::string());
    // nio has to list the app's device before it can start a verification with it; the refresh
    // below does the same in the other direction.
    ASSERT_TRUE(testing::ok(nio.run({{"command", "await_devices"}, {"user", userId_}, {"count", 1}, {"timeout", testing::kAwaitCeilingSeconds}})));
    awaitTask(crypto().refreshOwnDeviceKeys());

    KeyVerification* verification = nullptr;
    // A pointer, because the two branches get their verification in different ways and a
    // coordinator needs one to be built.
    std::unique_ptr<VerificationCoordinator> coordinator;
    // What nio cannot send of the request flow by itself.
    const auto byHand = [&](const char* event) {
        // Captures verification by reference and reads it at the call, so it may only be used once
        // a branch has set it.
        return Json{{"command", "send_by_hand"}, {"event", event}, {"user", userId_}, {"device_id", appDevice()},
                    {"transaction_id", verification->id()}};
    };
    // nio begins with the SAS start itself, so accepting leads straight to the emoji, with no
    // choice of method in between.
    if (c.nioStarts) {
        ASSERT_TRUE(testing::ok(nio.run({{"command", "start_sas"}, {"user", userId_}, {"device_id", appDevice()}})));
        verification = incomingOnApp();
        ASSERT_NE(verification, nullptr);
        coordinator = std::make_unique<VerificationCoordinator>(verification);
        awaitTask(coordinator->acceptIncoming());
    } else {
        verification = awaitTask(session().client().verification()->requestOwnDevices(nioDevice));
        coordinator = std::make_unique<VerificationCoordinator>(verification);
        ASSERT_TRUE(testing::ok(nio.run(byHand("ready"))));
        ASSERT_TRUE(until([&] { return verification->state() == State::askChoice; }));
        // Here our side starts the SAS and nio has to accept it, the reverse of the branch above.
        awaitTask(coordinator->chooseSas());
        ASSERT_TRUE(testing::ok(nio.run({{"command", "accept_sas"}, {"transaction_id", verification->id()}})));
    }
    // On a failure the state and cancel code tell a verification that was cancelled from one that
    // is merely slow.
    ASSERT_TRUE(until([&] { return verification->state() == State::askSas; }))
        << platform::matrix::verification::stateName(verification->state()) << " " << verification->cancelCode();
    const Json shown = nio.run({{"command", "sas_shown"}, {"transaction_id", verification->id()}, {"timeout", testing::kAwaitCeilingSeconds}});
    ASSERT_TRUE(testing::ok(shown));
    std::vector<std::string> ours;
    for (const auto& emoji : verification->emoji())
        ours.push_back(emoji.symbol);
    std::vector<std::string> theirs;
    // nio reports each emoji as an array with the symbol first. Only the symbols are compared, in
    // order.
    for (const Json& emoji : shown["emoji"])
        theirs.push_back(emoji.at(0).get<std::string>());
    EXPECT_EQ(ours, theirs);

    if (c.match) {
        ASSERT_TRUE(testing::ok(nio.run({{"command", "confirm_sas"}, {"transaction_id", verification->id()}})));
        awaitTask(coordinator->confirmSas());
        // Only a verification that began with a request needs the done from nio; where nio
        // started, our side finishes without one.
        if (!c.nioStarts) {
            ASSERT_TRUE(testing::ok(nio.run(byHand("done"))));
        }
        ASSERT_TRUE(until([&] { return verification->state() == State::done; }));
        EXPECT_TRUE(appTrusts(nioDevice));
        // Trust is checked on both sides: the app trusts nio's device, and nio has marked the
        // app's device as verified.
        EXPECT_TRUE(testing::ok(nio.run({{"command", "await_verified"}, {"user", userId_},
                                         {"device_id", appDevice()}, {"timeout", testing::kAwaitCeilingSeconds}})));
        return;
    }
    // nio has not confirmed in this case. The rejection alone ends the verification, and the code
    // must be the same on our side and in the cancel that nio receives.
    awaitTask(coordinator->rejectSas());
    EXPECT_EQ(verification->state(), State::error);
    EXPECT_EQ(verification->cancelCode(), platform::matrix::verification::cancel_code::mismatchedSas);
    const Json cancel =
        nio.run({{"command", "await_cancel"}, {"transaction_id", verification->id()}, {"timeout", testing::kAwaitCeilingSeconds}});
    ASSERT_TRUE(testing::ok(cancel));
    EXPECT_EQ(cancel.value("code", ""), platform::matrix::verification::cancel_code::mismatchedSas);
    EXPECT_FALSE(appTrusts(nioDevice));
}

// Each row becomes one test, ending for example in EmojiVerificationWithNio/weAskMatch. The
// mismatch is run with nio starting.
INSTANTIATE_TEST_SUITE_P(Sides, NioVerificationCoordinatorTest,
                         ::testing::Values(NioCase{"nioStartsMatch", true, true},
                                           NioCase{"nioStartsMismatch", true, false},
                                           NioCase{"weAskMatch", false, true}),
                         [](const ::testing::TestParamInfo<NioCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaly::core
