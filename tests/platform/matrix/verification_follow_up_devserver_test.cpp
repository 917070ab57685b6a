/*
 * Checks what a finished verification sets off. A new device of the same user is cross-signed and
 * receives the secrets, with which it restores the key backup and reads old messages; for another
 * user, our user-signing key signs their master key. The tests first let bootstrap prepare the
 * established device, then run a SAS or QR verification and wait for its effects. In the tests
 * about secrets, watch connects a FollowUpSeen before the verification starts, because a signal
 * sent before that would be lost.
 */
#include "devserver_client.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/security_bootstrap.h"
#include "platform/matrix/security_bootstrap_cross_signing.h"
#include "platform/matrix/verification_follow_up.h"
#include "security_bootstrap_test_device.h"
#include "test_homeserver.h"
#include "tests/support/await_task.h"
#include "verifying_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {
namespace {

using tessaly::testing::awaitTask;
using tessaly::testing::reaches;
using tessaly::testing::VerifyingDevice;
using State = verification::VerificationState;

constexpr const char* kFollowUpPassword = "follow-up-pw-123456";

// What the follow-up of one device reported.
struct FollowUpSeen {
    bool crossSigningImported = false;
    // Empty until the signal arrives, so a restore of 0 sessions can be told from no restore.
    std::optional<std::size_t> backupRestored;
    // Names of the secrets that were refused; the signal's second argument is dropped.
    std::vector<std::string> refused;
};

// ASSERT inside the static helpers returns from the helper and not from the test. A test that must
// not go on with half a verification therefore checks HasFatalFailure() after the call.
class VerificationFollowUpDevserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        for (const std::string& user : {user_, colleague_})
            ASSERT_TRUE(tessaly::testing::registerDevserverAccount(server_.url(), user, kFollowUpPassword));
    }

    std::unique_ptr<VerifyingDevice> device(const std::string& user)
    {
        return std::make_unique<VerifyingDevice>(server_.url(), user, kFollowUpPassword);
    }
    std::unique_ptr<VerifyingDevice> device() { return device(user_); }

    // Runs the security setup with default answers in place of a user. The tests count on it to
    // leave the device with cross-signing keys and a key backup.
    static void bootstrap(VerifyingDevice& device)
    {
        ScriptedBootstrapHandler handler(ScriptedBootstrapHandler::Answers{});
        SecurityBootstrap run(device.client());
        ASSERT_TRUE(awaitTask(run.run(handler)).has_value());
    }

    // The lambdas write to seen by reference. followUp is also the context object of the
    // connections, so they end when it is destroyed.
    static void watch(VerifyingDevice& device, FollowUpSeen& seen)
    {
        VerificationFollowUp* followUp = device.client().verificationFollowUp();
        ASSERT_NE(followUp, nullptr);
        QObject::connect(followUp, &VerificationFollowUp::crossSigningImported, followUp,
                         [&seen] { seen.crossSigningImported = true; });
        QObject::connect(followUp, &VerificationFollowUp::backupRestored, followUp,
                         [&seen](std::size_t sessions) { seen.backupRestored = sessions; });
        QObject::connect(followUp, &VerificationFollowUp::secretRefused, followUp,
                         [&seen](const std::string& name, const std::string&) { seen.refused.push_back(name); });
    }

    // SAS between two devices of ours; on a mismatch the asking side reports it.
    static void verify(VerifyingDevice& asking, VerifyingDevice& answering, bool match = true)
    {
        // Each device must know the other before the request: asking for an unknown device throws,
        // and the answering side needs the asker's key to check what it is sent.
        ASSERT_TRUE(asking.syncUntil([&] { return asking.knowsDevice(asking.userId(), answering.deviceId()); }));
        ASSERT_TRUE(
            answering.syncUntil([&] { return answering.knowsDevice(answering.userId(), asking.deviceId()); }));
        KeyVerification* ours = awaitTask(asking.verification().requestOwnDevices(answering.deviceId()));
        compareSas(asking, ours, answering, match);
    }

    // The rest of a SAS verification we asked for.
    static void compareSas(VerifyingDevice& asking, KeyVerification* ours, VerifyingDevice& answering, bool match)
    {
        // incoming() stays null until a sync has brought the request.
        ASSERT_TRUE(answering.syncUntil([&] { return answering.incoming() != nullptr; }));
        KeyVerification* theirs = answering.incoming();
        awaitTask(theirs->accept());
        ASSERT_TRUE(reaches(asking, ours, State::askChoice));
        awaitTask(ours->startSas());
        ASSERT_TRUE(reaches(answering, theirs, State::askSas));
        ASSERT_TRUE(reaches(asking, ours, State::askSas));
        // Stands for the two users comparing their screens, so it comes before either side
        // confirms or rejects.
        ASSERT_EQ(ours->emoji(), theirs->emoji());
        if (!match) {
            // The asking side ends with this call; the other has to wait for the cancel to arrive.
            awaitTask(ours->mismatch());
            ASSERT_TRUE(reaches(answering, theirs, State::error));
            return;
        }
        awaitTask(ours->confirm());
        awaitTask(theirs->confirm());
        ASSERT_TRUE(reaches(asking, ours, State::done));
        ASSERT_TRUE(reaches(answering, theirs, State::done));
    }

    // Whether the server lists the device as signed by that self-signing key.
    static bool serverListsSigned(VerifyingDevice& reader, const std::string& deviceId, const std::string& selfSigningKey)
    {
        // An empty list of device ids asks the server for all devices of the user.
        const Json answer =
            awaitTask(reader.client().api()->queryKeys({{"device_keys", {{reader.userId(), Json::array()}}}}));
        const Json device = answer["device_keys"][reader.userId()].value(deviceId, Json::object());
        // The defaults turn a missing device or a missing signature block into false instead of an
        // exception.
        return device.value("signatures", Json::object())
            .value(reader.userId(), Json::object())
            .contains("ed25519:" + selfSigningKey);
    }

    // Gives one body for each encrypted event among those the timeline call returns. An event that
    // can't be opened still adds an entry, so the size counts events, and the text tells whether
    // the key was there.
    static std::vector<std::string> decryptedBodies(VerifyingDevice& device, const std::string& roomId)
    {
        std::vector<std::string> bodies;
        for (const StoredEvent& event : device.client().database().timeline(roomId, 50)) {
            if (event.type == "m.room.encrypted")
                bodies.push_back(device.client().encryption()->decrypt(roomId, event).content.value("body", ""));
        }
        return bodies;
    }

    tessaly::testing::TestHomeserver server_;
    const std::string user_ = tessaly::testing::uniqueLocalpart("follow-up-user");
    const std::string colleague_ = tessaly::testing::uniqueLocalpart("follow-up-colleague");
};

TEST_F(VerificationFollowUpDevserverTest, AVerifiedNewDeviceIsCrossSignedAndGetsTheKeysToReadTheHistory)
{
    auto first = device();
    const Json encryption{{"type", "m.room.encryption"}, {"state_key", ""},
                          {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
    const std::string roomId =
        awaitTask(first->client().api()->createRoom({{"name", "Lịch sử"}, {"initial_state", {encryption}}}));
    ASSERT_TRUE(first->syncUntil([&] { return first->client().database().room(roomId).has_value(); }));
    // Comes before the message is encrypted, so a backup exists by the time there is a session to
    // put into it.
    bootstrap(*first);
    ClientEncryption& firstEncryption = *first->client().encryption();
    const Json content = awaitTask(
        firstEncryption.encrypt(roomId, "m.room.message", {{"msgtype", "m.text"}, {"body", "Trước khi có máy mới"}}));
    awaitTask(first->client().api()->sendMessageEvent(roomId, "m.room.encrypted", "follow-up-txn-1", content));
    // Sends what encrypting has left to be sent. The second device doesn't exist yet and gets no
    // key for this message, so the session must reach the backup for that device to read it later.
    awaitTask(firstEncryption.sendOutgoingRequests());

    auto second = device();
    ASSERT_TRUE(second->syncUntil([&] { return second->client().database().room(roomId).has_value(); }));
    ClientEncryption& secondEncryption = *second->client().encryption();
    // Before the verification the new device has nothing to open the history with.
    ASSERT_EQ(decryptedBodies(*second, roomId).size(), 1u);
    ASSERT_NE(decryptedBodies(*second, roomId).front(), "Trước khi có máy mới");
    // These checks fix the starting point: if the device could already read the message or had the
    // keys, the rest would prove nothing.
    ASSERT_FALSE(secondEncryption.machine().ownCrossSigningKeys());
    FollowUpSeen seen;
    watch(*second, seen);

    // The new device asks and the established one answers; the secrets then travel from the second
    // argument to the first.
    verify(*second, *first);
    ASSERT_FALSE(HasFatalFailure());
    // The verification being done isn't enough: the secrets follow in messages of their own, and
    // the backup can be restored only when its key is there.
    ASSERT_TRUE(second->syncUntil([&] { return seen.crossSigningImported && seen.backupRestored.has_value(); }))
        << "refused: " << seen.refused.size();
    EXPECT_TRUE(seen.refused.empty());
    // A single message was encrypted, so there is one session to restore.
    EXPECT_EQ(seen.backupRestored, 1u);

    const std::optional<crypto::CrossSigningKeys> imported = secondEncryption.machine().ownCrossSigningKeys();
    ASSERT_TRUE(imported);
    // Compared with what the server publishes, so an import of keys that are not the account's
    // current ones would fail.
    const ServerCrossSigning server = awaitTask(queryOwnCrossSigning(second->client().api(), second->userId()));
    EXPECT_TRUE(server.matches(*imported));
    EXPECT_EQ(secondEncryption.machine().backupVersion(), firstEncryption.machine().backupVersion());
    // Reads the same stored event as before the verification; what has changed is that its session
    // has been restored.
    EXPECT_EQ(decryptedBodies(*second, roomId), std::vector<std::string>{"Trước khi có máy mới"});
    // The device that vouched signed the new one, and the new one itself as well.
    EXPECT_TRUE(serverListsSigned(*first, second->deviceId(), server.selfSigning));
    // Here the second device is merely the one that asks the server, and the signature looked up
    // is the one on the first device.
    EXPECT_TRUE(serverListsSigned(*second, first->deviceId(), server.selfSigning));
}

TEST_F(VerificationFollowUpDevserverTest, AFailedVerificationSendsNoSecrets)
{
    auto first = device();
    bootstrap(*first);
    auto second = device();
    FollowUpSeen seen;
    watch(*second, seen);
    // With match set to false it is the new device that reports the mismatch.
    verify(*second, *first, false);
    ASSERT_FALSE(HasFatalFailure());

    // A few rounds of syncing on both sides: nothing is asked for or handed over.
    second->syncUntil([] { return false; }, std::chrono::seconds(2));
    // The condition above never holds, so two full seconds have gone by. That something does not
    // happen can only be checked after giving it time.
    EXPECT_FALSE(seen.crossSigningImported);
    EXPECT_FALSE(seen.backupRestored);
    EXPECT_FALSE(second->client().encryption()->machine().ownCrossSigningKeys());
    EXPECT_FALSE(second->client().encryption()->hasBackupKey());
}

TEST_F(VerificationFollowUpDevserverTest, VerifyingAColleagueSignsTheirMasterKeyWithOurUserSigningKey)
{
    auto ours = device();
    auto theirs = device(colleague_);
    // Both accounts need cross-signing: ours for the user-signing key that signs, theirs for the
    // master key that is signed.
    bootstrap(*ours);
    bootstrap(*theirs);
    const std::string roomId = awaitTask(
        ours->client().api()->createRoom({{"is_direct", true}, {"invite", {theirs->userId()}}}));
    awaitTask(theirs->client().api()->join(roomId));
    // Neither side goes on before the room is in both stores, as the request is sent into it.
    for (VerifyingDevice* side : {ours.get(), theirs.get()})
        ASSERT_TRUE(side->syncUntil([&] { return side->client().database().room(roomId).has_value(); }));

    KeyVerification* asking = awaitTask(ours->verification().requestInRoom(roomId, theirs->userId()));
    compareSas(*ours, asking, *theirs, true);
    ASSERT_FALSE(HasFatalFailure());

    const std::string userSigningKey =
        awaitTask(queryOwnCrossSigning(ours->client().api(), ours->userId())).userSigning;
    // With an empty key the lookup below would search for the bare prefix, so the test stops here.
    ASSERT_FALSE(userSigningKey.empty());
    // Has to ask with our own account, because a homeserver shows signatures made by a
    // user-signing key only to the user who made them. The defaults read a signature that isn't
    // there yet as false.
    const auto signedByUs = [&] {
        const Json answer =
            awaitTask(ours->client().api()->queryKeys({{"device_keys", {{theirs->userId(), Json::array()}}}}));
        return answer.value("master_keys", Json::object())
            .value(theirs->userId(), Json::object())
            .value("signatures", Json::object())
            .value(ours->userId(), Json::object())
            .contains("ed25519:" + userSigningKey);
    };
    // The signature is uploaded after the verification has ended, so the server is asked again
    // until it shows up.
    EXPECT_TRUE(ours->syncUntil(signedByUs));
}

// The device that trusts our master key and a new one verify by QR code,
// either showing it. The new device learns the master key from the code and
// then takes the secrets, asked for as soon as its side is done: when it
// scans, its requests can reach the other device before that one is done.
class QrFollowUpDevserverTest : public VerificationFollowUpDevserverTest,
                                public ::testing::WithParamInterface<bool /* the new device scans */> {};

// The trusted device makes the request in both directions; the parameter changes only who shows
// the code and who scans it. Afterwards the new device must hold the same kinds of secrets as
// after a SAS, and a verified master key besides.
TEST_P(QrFollowUpDevserverTest, ANewDeviceVerifiedByQrCodeGetsTheSecretsToo)
{
    auto first = device();
    bootstrap(*first);
    auto second = device();
    FollowUpSeen seen;
    watch(*second, seen);
    ASSERT_TRUE(first->syncUntil([&] { return first->knowsDevice(first->userId(), second->deviceId()); }));
    // The new device also needs the user's master key by now, because a QR code between own
    // devices carries that key along with a device key.
    ASSERT_TRUE(second->syncUntil([&] {
        return second->knowsDevice(second->userId(), first->deviceId())
               && second->client().encryption()->machine().masterKey(second->userId()).has_value();
    }));

    KeyVerification* ours = awaitTask(first->verification().requestOwnDevices(second->deviceId()));
    ASSERT_TRUE(second->syncUntil([&] { return second->incoming() != nullptr; }));
    KeyVerification* theirs = second->incoming();
    awaitTask(theirs->accept());
    ASSERT_TRUE(reaches(*first, ours, State::askChoice));
    const bool newDeviceScans = GetParam();
    // Picks the device to sync together with its verification; a mixed pair would wait on one
    // device for the state of the other.
    VerifyingDevice& showing = newDeviceScans ? *first : *second;
    KeyVerification* shown = newDeviceScans ? ours : theirs;
    KeyVerification* scanning = newDeviceScans ? theirs : ours;
    const std::optional<std::vector<std::uint8_t>> code = shown->qrCode();
    ASSERT_TRUE(code.has_value()) << "the showing device offers no QR code";
    awaitTask(scanning->scanQrCode(*code));
    // If this state is never reached, the reason lies with the side that read the code, so its
    // scan error is printed.
    ASSERT_TRUE(reaches(showing, shown, State::confirmQRScan)) << scanning->qrScanError();
    // The showing side has no proof of its own that the right device scanned, so its user has to
    // say so.
    awaitTask(shown->confirmQrScan());
    ASSERT_TRUE(reaches(*first, ours, State::done));
    ASSERT_TRUE(reaches(*second, theirs, State::done));

    ASSERT_TRUE(second->syncUntil([&] { return seen.crossSigningImported && seen.backupRestored.has_value(); }))
        << "refused: " << seen.refused.size();
    EXPECT_TRUE(second->client().encryption()->machine().ownCrossSigningKeys());
    EXPECT_TRUE(second->client().encryption()->hasBackupKey());
    const std::optional<crypto::StoredCrossSigningKey> master =
        second->client().encryption()->machine().masterKey(second->userId());
    ASSERT_TRUE(master);
    // Holding the master key isn't enough, since the device had it before the request; now it must
    // also be marked as verified.
    EXPECT_TRUE(master->verified);
}

INSTANTIATE_TEST_SUITE_P(Direction, QrFollowUpDevserverTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The parameter is true when the new device scans, which gives the
                             // two cases readable names.
                             return info.param ? "NewDeviceScans" : "TrustedDeviceScans";
                         });

} // namespace
} // namespace tessaly::platform::matrix
