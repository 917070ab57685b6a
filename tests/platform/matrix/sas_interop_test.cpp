/*
 * Runs emoji, decimal and QR verification between a device of ours and an independent client that
 * is driven by JSON commands, both logged in to a test homeserver. SetUp registers two users; meet
 * then logs the peer in, brings both into an encrypted room and waits until each side holds the
 * other's device keys, without which no verification can begin. The SAS tests open a verification
 * in different ways and hand it to compareAndAnswer for their common ending. The JS SDK fixture
 * meets the peer in SetUp, while the nio test does so itself. An ASSERT in a helper leaves only
 * that helper, so a caller with more to do checks HasFatalFailure first.
 */
#include "devserver_client.h"
#include "e2ee_peer_process.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/verification/verification_cancel.h"
#include "test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/await_ceiling.h"
#include "verifying_device.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>

namespace tessaly::platform::matrix {
namespace {

using nlohmann::json;
using tessaly::testing::awaitTask;
using tessaly::testing::E2eePeer;
using tessaly::testing::ok;
using tessaly::testing::PeerProgram;
using tessaly::testing::reaches;
using tessaly::testing::VerifyingDevice;
using State = verification::VerificationState;

// Shared by both accounts; the JS SDK peer needs it again to upload its cross-signing keys.
constexpr const char* kSasPassword = "sas-pw-123456";
// Given to createRoom as initial state, so the room is encrypted from its creation and no
// unencrypted phase has to be waited out.
const Json kSasEncryption = {{"type", "m.room.encryption"}, {"state_key", ""},
                          {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};

// One parameter set. The JS SDK tests read only match, because each of them fixes in its own body
// who asks and who starts.
struct SasCase {
    const char* name;
    bool peerStarts; // else we start
    bool match;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SasCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SasCase& c, std::ostream* out)
{
    *out << c.name;
}

// SAS between a device of ours and an independent peer's device of another
// user, the users comparing what both show.
class SasInteropTest : public ::testing::TestWithParam<SasCase> {
protected:
    // A fatal failure here keeps the test body from running, so the bodies may take both user ids
    // as set.
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        const std::optional<std::string> peer =
            tessaly::testing::registerDevserverAccount(server_.url(), peerUser_, kSasPassword);
        const std::optional<std::string> ours =
            tessaly::testing::registerDevserverAccount(server_.url(), ourUser_, kSasPassword);
        // Checked together before either optional is dereferenced. Registration takes a bare
        // localpart, while invites and device lookups need the full user id it gives back.
        ASSERT_TRUE(peer && ours);
        peerUserId_ = *peer;
        ourUserId_ = *ours;
    }

    // Both sides learn the other's device keys through an encrypted room they share.
    void meet(VerifyingDevice& ours, E2eePeer& peer)
    {
        const json login = peer.run({{"command", "login"},
                                      {"url", server_.url().toString().toStdString()},
                                      {"user", peerUser_},
                                      {"password", kSasPassword},
                                      {"store", storeDir_.path().toStdString()}});
        ASSERT_TRUE(ok(login));
        peerDeviceId_ = login.value("device_id", std::string());
        roomId_ = awaitTask(
            ours.client().api()->createRoom({{"invite", {peerUserId_}}, {"initial_state", {kSasEncryption}}}));
        ASSERT_TRUE(ok(peer.run({{"command", "join"}, {"room_id", roomId_}})));
        ASSERT_TRUE(ok(peer.run({{"command", "await_devices"}, {"user", ourUserId_}, {"count", 1}, {"timeout", testing::kAwaitCeilingSeconds}})));
        // Preparing the room for a message queries the members' device keys.
        ASSERT_TRUE(ours.syncUntil(
            [&] { return ours.client().database().stateEvent(roomId_, "m.room.encryption", "").has_value(); }));
        awaitTask(ours.client().encryption()->prepareRoom(roomId_));
        // Verification addresses one particular device, so knowing that the peer's user exists is
        // not enough.
        ASSERT_TRUE(ours.syncUntil([&] { return ours.knowsDevice(peerUserId_, peerDeviceId_); }));
    }

    // Both show the same SAS; the users then confirm it, or ours reports a
    // mismatch, and each side ends as the case says.
    void compareAndAnswer(VerifyingDevice& ours, KeyVerification* verification, E2eePeer& peer, bool match)
    {
        const std::string transactionId = verification->id();
        ASSERT_TRUE(reaches(ours, verification, State::askSas));
        const json shown = peer.run({{"command", "sas_shown"}, {"transaction_id", transactionId}, {"timeout", testing::kAwaitCeilingSeconds}});
        ASSERT_TRUE(ok(shown));
        // Peers may name a few emoji differently from the protocol's table
        // ("Airplane"); the symbols are what the users compare.
        std::vector<std::string> ourSymbols;
        for (const ShownEmoji& emoji : verification->emoji())
            ourSymbols.push_back(emoji.symbol);
        std::vector<std::string> peerSymbols;
        for (const json& emoji : shown["emoji"])
            peerSymbols.push_back(emoji.at(0).get<std::string>());
        // The emoji form of SAS has seven symbols. The size check also keeps two empty lists from
        // passing as equal.
        EXPECT_EQ(ourSymbols.size(), 7U);
        // Compares order as well as content, since users read the symbols from left to right.
        EXPECT_EQ(ourSymbols, peerSymbols);
        // Must be fatal, because the next check dereferences the optional.
        ASSERT_TRUE(verification->decimals().has_value());
        EXPECT_EQ(json(*verification->decimals()), shown["decimals"]);

        // On a match both users have to confirm: the peer does so first, then we do, and our state
        // reaches done only through further syncs. Each side must then hold the other's device as
        // verified, so both are asked.
        if (match) {
            ASSERT_TRUE(ok(peer.run({{"command", "confirm_sas"}, {"transaction_id", transactionId}})));
            awaitTask(verification->confirm());
            ASSERT_TRUE(reaches(ours, verification, State::done));
            EXPECT_TRUE(ours.hasVerified(peerUserId_, peerDeviceId_));
            EXPECT_TRUE(ok(peer.run({{"command", "await_verified"}, {"user", ourUserId_},
                                      {"device_id", ours.deviceId()}, {"timeout", testing::kAwaitCeilingSeconds}})));
            return;
        }
        // Only our user objects; the peer never answers and has to learn of it from our
        // cancellation. With nioStartsMismatch, for instance, the symbols agree above and the run
        // still ends in error on our side and in the mismatch code on the peer's.
        awaitTask(verification->mismatch());
        // Read without another sync: our side ends as soon as the mismatch has been reported.
        EXPECT_EQ(verification->state(), State::error);
        EXPECT_EQ(verification->cancelCode(), verification::cancel_code::mismatchedSas);
        const json cancel = peer.run({{"command", "await_cancel"}, {"transaction_id", transactionId}, {"timeout", testing::kAwaitCeilingSeconds}});
        ASSERT_TRUE(ok(cancel));
        EXPECT_EQ(cancel.value("code", ""), verification::cancel_code::mismatchedSas);
        // A refused comparison must leave no trust behind, even though the codes were in fact
        // equal.
        EXPECT_FALSE(ours.hasVerified(peerUserId_, peerDeviceId_));
    }

    tessaly::testing::TestHomeserver server_;
    const std::string peerUser_ = tessaly::testing::uniqueLocalpart("sas-peer");
    const std::string ourUser_ = tessaly::testing::uniqueLocalpart("tessa");
    QTemporaryDir storeDir_;
    std::string peerUserId_;
    std::string ourUserId_;
    std::string peerDeviceId_;
    std::string roomId_;
};

// matrix-nio starts a SAS without a request (the older flow), or answers ours.
using NioSasInteropTest = SasInteropTest;

TEST_P(NioSasInteropTest, SasWithNioWithoutRequest)
{
    const SasCase& c = GetParam();
    VerifyingDevice ours(server_.url(), ourUser_, kSasPassword);
    E2eePeer nio(PeerProgram::nio);
    meet(ours, nio);
    if (HasFatalFailure())
        return;

    // Both branches have to set this before the common ending: one takes the verification that
    // arrives by sync, the other the one our own call returns.
    KeyVerification* verification = nullptr;
    if (c.peerStarts) {
        ASSERT_TRUE(ok(nio.run({{"command", "start_sas"}, {"user", ourUserId_}, {"device_id", ours.deviceId()}})));
        // The peer's start reaches us only through a sync, so incoming stays null until one has
        // delivered it.
        ASSERT_TRUE(ours.syncUntil([&] { return ours.incoming() != nullptr; }));
        verification = ours.incoming();
        EXPECT_FALSE(verification->weStarted());
        EXPECT_EQ(verification->otherDeviceId(), peerDeviceId_);
        EXPECT_EQ(verification->state(), State::askAccept);
        // A start from the peer waits for our consent; until it is given, no emoji can be worked
        // out.
        awaitTask(verification->accept());
    } else {
        verification = awaitTask(ours.verification().startSas(peerUserId_, peerDeviceId_));
        EXPECT_TRUE(verification->weStarted());
        // Here the roles are turned round: we have sent the start, and the peer has to accept
        // under our transaction id.
        ASSERT_TRUE(ok(nio.run({{"command", "accept_sas"}, {"transaction_id", verification->id()}})));
    }
    compareAndAnswer(ours, verification, nio, c.match);
}

// The last argument names each run after its case, for example
// Sides/NioSasInteropTest.SasWithNioWithoutRequest/nioStartsMatch. GoogleTest wants these names
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sides, NioSasInteropTest,
                         ::testing::Values(SasCase{"nioStartsMatch", true, true},
                                           SasCase{"nioStartsMismatch", true, false},
                                           SasCase{"weStartMatch", false, true}),
                         [](const ::testing::TestParamInfo<SasCase>& info) { return std::string(info.param.name); });

// matrix-js-sdk's Rust crypto answers our request in the room with ready, or
// asks us, and the SAS runs with the current MAC method. It asks for a
// verification only of users with cross-signing keys.
class JsSdkSasInteropTest : public SasInteropTest {
protected:
    void SetUp() override
    {
        // Comes before any account is registered or peer process made, so a machine without this
        // peer reports the tests as skipped rather than failed.
        if (const auto reason = tessaly::testing::peerUnavailable(PeerProgram::jsSdk))
            GTEST_SKIP() << *reason;
        SasInteropTest::SetUp();
        // An ASSERT in the base SetUp returns only from there; without this check a device would
        // log in to accounts that may not exist.
        if (HasFatalFailure())
            return;
        ours_ = std::make_unique<VerifyingDevice>(server_.url(), ourUser_, kSasPassword);
        peer_ = std::make_unique<E2eePeer>(PeerProgram::jsSdk);
        meet(*ours_, *peer_);
    }

    // Each side sets up its own cross-signing, then finds the other's device
    // signed by the other's self-signing key, which its master key signed.
    void crossSignBoth()
    {
        ASSERT_TRUE(ours_->bootstrapCrossSigning());
        ASSERT_TRUE(ok(peer_->run({{"command", "bootstrap_cross_signing"}, {"password", kSasPassword}})));
        ASSERT_TRUE(ok(peer_->run({{"command", "await_signed_by_owner"}, {"user", ourUserId_},
                                   {"device_id", ours_->deviceId()}, {"timeout", testing::kAwaitCeilingSeconds}})));
        // The identity still counts as unverified, because signatures show only that a device
        // belongs to its owner's keys, not that a user has compared those keys.
        ASSERT_TRUE(ours_->syncUntil([&] {
            return ours_->trustOf(peerUserId_, peerDeviceId_) == crypto::TrustState::crossSignedByUnverifiedIdentity;
        }));
    }

    // Pointers, since both can be made only after the skip check and registration. As members of
    // the derived class they are destroyed before the server and the store directory in the base.
    std::unique_ptr<VerifyingDevice> ours_;
    std::unique_ptr<E2eePeer> peer_;
};

TEST_P(JsSdkSasInteropTest, SasAfterOurRequestInTheRoom)
{
    VerifyingDevice& ours = *ours_;
    E2eePeer& peer = *peer_;

    // No cross-signing is set up in this direction; our request needs only the device keys that
    // meet has fetched.
    KeyVerification* verification = awaitTask(ours.verification().requestInRoom(roomId_, peerUserId_));
    EXPECT_TRUE(verification->weStarted());
    const json incoming = peer.run({{"command", "await_request"}, {"timeout", testing::kAwaitCeilingSeconds}});
    ASSERT_TRUE(ok(incoming));
    // Shows that the peer picked up this very request, so the later commands can use our id for
    // it.
    EXPECT_EQ(incoming.value("transaction_id", std::string()), verification->id());
    ASSERT_TRUE(ok(peer.run({{"command", "accept_request"}, {"transaction_id", verification->id()}})));
    // Once the peer is ready, the method is still open. SAS begins only with our startSas, not
    // with the acceptance.
    ASSERT_TRUE(reaches(ours, verification, State::askChoice));
    awaitTask(verification->startSas());
    compareAndAnswer(ours, verification, peer, GetParam().match);
}

TEST_P(JsSdkSasInteropTest, SasAfterTheirRequestInTheRoom)
{
    VerifyingDevice& ours = *ours_;
    E2eePeer& peer = *peer_;
    // Only our side needs cross-signing keys here, as it is the peer that asks.
    ASSERT_TRUE(ours.bootstrapCrossSigning());
    // Our device signed by our key tells that the peer knows our identity.
    ASSERT_TRUE(ok(peer.run({{"command", "await_signed_by_owner"}, {"user", ourUserId_},
                             {"device_id", ours.deviceId()}, {"timeout", testing::kAwaitCeilingSeconds}})));

    const json asked = peer.run({{"command", "request_verification"}, {"user", ourUserId_}, {"room_id", roomId_}});
    ASSERT_TRUE(ok(asked));
    ASSERT_TRUE(ours.syncUntil([&] { return ours.incoming() != nullptr; }));
    KeyVerification* verification = ours.incoming();
    EXPECT_FALSE(verification->weStarted());
    EXPECT_EQ(verification->id(), asked.value("transaction_id", std::string()));
    EXPECT_EQ(verification->otherDeviceId(), peerDeviceId_);
    EXPECT_EQ(verification->state(), State::askAccept);
    awaitTask(verification->accept());
    // Accepting the request does not start SAS. The peer sends the start, so our side goes on to
    // the emoji without calling startSas.
    ASSERT_TRUE(ok(peer.run({{"command", "start_verification"}, {"transaction_id", verification->id()},
                             {"timeout", testing::kAwaitCeilingSeconds}})));
    compareAndAnswer(ours, verification, peer, GetParam().match);
}

// Cross-signing, and the QR code that needs it on both sides.
using JsSdkCrossSigningInteropTest = JsSdkSasInteropTest;

TEST_F(JsSdkCrossSigningInteropTest, EachSideValidatesTheOthersSignatures)
{
    // The starting point: the device keys are known but unsigned, so the change that crossSignBoth
    // waits for comes from the signatures.
    EXPECT_EQ(ours_->trustOf(peerUserId_, peerDeviceId_), crypto::TrustState::unverified);
    crossSignBoth();
}

// With both users cross-signed, we scan the QR code the peer shows after our
// request; the peer confirms that it saw us scan, and each trusts the other.
TEST_F(JsSdkCrossSigningInteropTest, WeScanTheQrCodeThePeerShows)
{
    VerifyingDevice& ours = *ours_;
    E2eePeer& peer = *peer_;
    // Our request offers QR only while we know their master key.
    crossSignBoth();
    if (HasFatalFailure())
        return;

    KeyVerification* verification = awaitTask(ours.verification().requestInRoom(roomId_, peerUserId_));
    ASSERT_TRUE(ok(peer.run({{"command", "await_request"}, {"timeout", testing::kAwaitCeilingSeconds}})));
    ASSERT_TRUE(ok(peer.run({{"command", "accept_request"}, {"transaction_id", verification->id()}})));
    ASSERT_TRUE(reaches(ours, verification, State::askChoice));
    const json shown = peer.run({{"command", "show_qr"}, {"transaction_id", verification->id()}});
    ASSERT_TRUE(ok(shown));
    // A QR code holds arbitrary bytes, which a JSON string cannot carry, so it crosses between the
    // programs as base64.
    const QByteArray code = QByteArray::fromBase64(QByteArray::fromStdString(shown.value("qr", std::string())));
    awaitTask(verification->scanQrCode(std::vector<std::uint8_t>(code.begin(), code.end())));
    EXPECT_EQ(verification->qrScanError(), "");
    // The scan alone does not finish the verification; our side waits in this state until the
    // peer's user confirms having been scanned.
    ASSERT_EQ(verification->state(), State::showQRSuccess);

    ASSERT_TRUE(ok(peer.run({{"command", "confirm_qr_scan"}, {"transaction_id", verification->id()},
                             {"timeout", testing::kAwaitCeilingSeconds}})));
    ASSERT_TRUE(reaches(ours, verification, State::done));
    // Polled over syncs, since the trust may settle later than the done state. The same device was
    // crossSignedByUnverifiedIdentity after crossSignBoth; what has changed is the trust in the
    // identity, not the device's signature.
    EXPECT_TRUE(ours.syncUntil([&] {
        return ours.trustOf(peerUserId_, peerDeviceId_) == crypto::TrustState::crossSignedByVerifiedIdentity;
    }));
    EXPECT_TRUE(ok(peer.run({{"command", "await_verified"}, {"user", ourUserId_},
                             {"device_id", ours.deviceId()}, {"timeout", testing::kAwaitCeilingSeconds}})));
}

// Two tests with two cases make four runs. The tests of the cross-signing suite are not repeated
// by this.
INSTANTIATE_TEST_SUITE_P(Answers, JsSdkSasInteropTest,
                         ::testing::Values(SasCase{"match", false, true}, SasCase{"mismatch", false, false}),
                         [](const ::testing::TestParamInfo<SasCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaly::platform::matrix
