/*
 * Plays both sides of a QR verification in memory and checks states, messages, cancel codes and
 * the key each side ends up with. QrFlow owns the two QrVerification objects and their common
 * clock, and delivers messages through a queue where a test may alter them. A full run goes from
 * the scan to a start message, then to the confirmation on the showing side, whose done message is
 * answered with another. Tests that must look between two steps call the objects directly and pass
 * the returned messages on by hand.
 */
#include "platform/matrix/verification/qr_verification.h"

#include "platform/matrix/crypto/unpadded_base64.h"
#include "platform/matrix/verification/verification_cancel.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace tessaly::platform::matrix::verification {
namespace {

using Json = nlohmann::ordered_json;
using QrState = QrVerification::State;
using Kind = QrVerifiedKey::Kind;

// In milliseconds, the unit in which the tests move the clock.
constexpr long long kQrMinute = 60 * 1000;
constexpr const char* kQrTransaction = "txn-qr";

// A key made of one repeated byte, so different fill characters give different keys.
std::string qrKey(char fill)
{
    return crypto::encodeUnpaddedBase64(std::string(kQrKeyBytes, fill));
}

// One device with what it knows of itself and of its user's master key.
struct Device {
    SasDevice id;
    std::string deviceKey;
    std::string masterKey;
    // Becomes ourMasterKeyTrusted in the setup; for two devices of one user it decides which of
    // the two own-device modes the code has.
    bool trustsMaster = false;
};

// These globals are initialised from top to bottom, so the master keys must stay above the devices
// that copy them.
const std::string kQrAliceMaster = qrKey('A');
const std::string kQrBobMaster = qrKey('B');
// Both devices of Alice share one master key but differ in trust, so swapping who shows and who
// scans covers both own-device modes.
const Device kAlice1{{"@alice:example.org", "ALICE1"}, qrKey('1'), kQrAliceMaster, true};
const Device kAlice2{{"@alice:example.org", "ALICE2"}, qrKey('2'), kQrAliceMaster, false};
const Device kQrBob{{"@bob:example.org", "BOBDEV"}, qrKey('b'), kQrBobMaster, true};

const std::vector<std::string> kAllQrMethods{"m.qr_code.show.v1", "m.qr_code.scan.v1", "m.reciprocate.v1"};

// Describes the verification as `us` sees it; calling it again with the devices swapped gives the
// matching other side. The clock keeps a reference to now, which must therefore outlive every
// verification built from the setup.
QrVerificationSetup setupFor(const Device& us, const Device& them, long long& now)
{
    // Their master key stays empty when both devices belong to one user, since it would be the
    // same key as ours.
    return {.us = us.id,
            .ourDeviceKey = us.deviceKey,
            .them = them.id,
            .theirDeviceKey = them.deviceKey,
            .ourMasterKey = us.masterKey,
            .ourMasterKeyTrusted = us.trustsMaster,
            .theirMasterKey = us.id.userId == them.id.userId ? std::string() : them.masterKey,
            .ourMethods = kAllQrMethods,
            .theirMethods = kAllQrMethods,
            .transactionId = kQrTransaction,
            .clock = [&now] { return now; }};
}

using Tamper = std::function<void(VerificationMessage&)>;

// `shower` shows its code, `scanner` scans it; messages pass between them
// until none is left.
struct QrFlow {
    // The adjustment reaches the scanner's setup alone, so the shower still makes its code from
    // unchanged data.
    QrFlow(const Device& showing, const Device& scanning,
         const std::function<void(QrVerificationSetup&)>& adjustScanner = {})
        : shower(setupFor(showing, scanning, now))
        , scanner(adjusted(setupFor(scanning, showing, now), adjustScanner))
    {
    }

    // Static because it runs in the initialiser list, before the scanner exists; without an
    // adjustment the setup passes through unchanged.
    static QrVerificationSetup adjusted(QrVerificationSetup setup,
                                        const std::function<void(QrVerificationSetup&)>& adjust)
    {
        if (adjust)
            adjust(setup);
        return setup;
    }

    // Delivers messages sent by `from` to the other side and queues the replies behind those still
    // waiting, so order is kept. It returns when neither side has anything left to say, which
    // means one call can carry a whole exchange of replies.
    void send(QrVerification& from, VerificationMessages messages)
    {
        const auto other = [this](const QrVerification* side) { return side == &shower ? &scanner : &shower; };
        std::deque<std::pair<QrVerification*, VerificationMessage>> queue;
        for (VerificationMessage& message : messages)
            queue.emplace_back(other(&from), std::move(message));
        while (!queue.empty()) {
            // Moved out before the pop, because receiving the message adds replies to the same
            // queue.
            auto [to, message] = std::move(queue.front());
            queue.pop_front();
            // Logged before tampering, so the list holds the types as they were sent. Messages a
            // test hands over without send() do not appear in it.
            sent.push_back(message.eventType);
            if (tamper)
                tamper(message);
            for (VerificationMessage& reply : to->receive(message.eventType, message.content))
                queue.emplace_back(other(to), std::move(reply));
        }
    }

    // Leaves an undisturbed flow with the start delivered and the shower waiting for its user to
    // confirm.
    void scan()
    {
        const auto code = shower.qrCode();
        // A failed assertion returns from scan() alone; the calling test continues.
        ASSERT_TRUE(code.has_value());
        send(scanner, scanner.scanned(*code));
    }

    // Must be declared before the two verifications: members are built in this order, and their
    // clocks refer to it. For the same reason a QrFlow should not be copied or moved, as the
    // clocks would still read the old object's value.
    long long now = 1'700'000'000'000;
    QrVerification shower;
    QrVerification scanner;
    // Sees messages in both directions, so a test has to filter by event type. Left empty, it
    // changes nothing.
    Tamper tamper;
    std::vector<std::string> sent;
};

struct ExchangeCase {
    const char* name;
    Device showing;
    Device scanning;
    // The mode the shower is expected to choose from its setup.
    QrCodeMode mode;
    QrVerifiedKey showerVerifies;
    QrVerifiedKey scannerVerifies;
};

// A master key is identified by the key itself, whereas device() below builds the identifier from
// the device id.
QrVerifiedKey master(const std::string& userId, const std::string& masterKey)
{
    return {Kind::master, userId, "ed25519:" + masterKey, masterKey};
}

QrVerifiedKey device(const Device& device)
{
    return {Kind::device, device.id.userId, "ed25519:" + device.id.deviceId, device.deviceKey};
}

// Between users, each side verifies the other's master key. Between own devices, the side that
// lacks trust verifies the master key and the trusting side verifies the other device's key,
// whichever of them shows the code.
TEST(QrVerificationTest, ShowAndScanReachDoneOnBothSides)
{
    const std::vector<ExchangeCase> cases = {
        {"another user", kAlice1, kQrBob, QrCodeMode::verifyingAnotherUser, master(kQrBob.id.userId, kQrBobMaster),
         master(kAlice1.id.userId, kQrAliceMaster)},
        {"own device, shower trusts the master key", kAlice1, kAlice2, QrCodeMode::selfTrusted, device(kAlice2),
         master(kAlice2.id.userId, kQrAliceMaster)},
        {"own device, shower does not trust it", kAlice2, kAlice1, QrCodeMode::selfUntrusted,
         master(kAlice2.id.userId, kQrAliceMaster), device(kAlice2)},
    };
    for (const ExchangeCase& test : cases) {
        SCOPED_TRACE(test.name);
        QrFlow flow(test.showing, test.scanning);
        const auto code = flow.shower.qrCode();
        ASSERT_TRUE(code.has_value());
        const QrCodeData shown = decodeQrCode(*code);
        EXPECT_EQ(shown.mode, test.mode);
        EXPECT_EQ(shown.transactionId, kQrTransaction);

        // Scanned by hand instead of through scan(), so the start message can be inspected before
        // it is delivered.
        const VerificationMessages start = flow.scanner.scanned(*code);
        ASSERT_EQ(start.size(), 1U);
        EXPECT_EQ(start[0].eventType, "m.key.verification.start");
        EXPECT_EQ(start[0].content["method"], "m.reciprocate.v1");
        EXPECT_EQ(start[0].content["secret"], shown.sharedSecret);
        EXPECT_EQ(start[0].content["from_device"], test.scanning.id.deviceId);
        EXPECT_EQ(start[0].content["transaction_id"], kQrTransaction);
        flow.send(flow.scanner, start);
        EXPECT_EQ(flow.scanner.state(), QrState::waitingForConfirmation);
        EXPECT_EQ(flow.shower.state(), QrState::confirmingScan);
        // A matching secret is not enough: the shower reports no key until its user confirms.
        EXPECT_FALSE(flow.shower.verifiedKey().has_value());

        flow.send(flow.shower, flow.shower.confirmScanned());
        // The first done comes from the shower's confirmation, the second is the scanner's reply
        // to it.
        EXPECT_EQ(flow.sent, (std::vector<std::string>{"m.key.verification.start", "m.key.verification.done",
                                                       "m.key.verification.done"}));
        EXPECT_EQ(flow.shower.state(), QrState::done);
        EXPECT_EQ(flow.scanner.state(), QrState::done);
        EXPECT_EQ(flow.shower.verifiedKey(), test.showerVerifies);
        EXPECT_EQ(flow.scanner.verifiedKey(), test.scannerVerifies);
    }
}

// Devices and transaction are equal in both flows, so a difference must come from the secret
// itself.
TEST(QrVerificationTest, EachCodeHasItsOwnSecret)
{
    QrFlow first(kAlice1, kQrBob);
    QrFlow second(kAlice1, kQrBob);
    EXPECT_NE(decodeQrCode(*first.shower.qrCode()).sharedSecret, decodeQrCode(*second.shower.qrCode()).sharedSecret);
}

// Shortens the decoded bytes, not the text, so the result is still valid base64 and just its
// length is wrong. The input must be decodable, as the result is dereferenced unchecked.
std::string shorterByOneByte(const std::string& base64)
{
    std::string bytes = *crypto::decodeBase64(base64);
    bytes.pop_back();
    return crypto::encodeUnpaddedBase64(bytes);
}

TEST(QrVerificationTest, WrongSecretCancelsWithKeyMismatch)
{
    struct SecretCase {
        const char* name;
        Json secret; // null: left out
        std::string_view code;
    };
    // A secret that decodes but differs is a key mismatch; one that cannot be decoded or is absent
    // makes the message itself invalid.
    const std::vector<SecretCase> cases = {
        {"another secret", crypto::encodeUnpaddedBase64(std::string(16, 'x')), cancel_code::keyMismatch},
        {"one byte short", "", cancel_code::keyMismatch},
        {"not base64", "!!", cancel_code::invalidMessage},
        {"missing", nullptr, cancel_code::invalidMessage},
    };
    for (const SecretCase& test : cases) {
        SCOPED_TRACE(test.name);
        QrFlow flow(kAlice1, kQrBob);
        flow.tamper = [&test](VerificationMessage& message) {
            // The cancel that follows also passes through here and must arrive unaltered.
            if (message.eventType != "m.key.verification.start")
                return;
            if (test.secret.is_null())
                message.content.erase("secret");
            else if (test.secret == "")
                message.content["secret"] = shorterByOneByte(message.content["secret"].get<std::string>());
            else
                message.content["secret"] = test.secret;
        };
        // This one call delivers the altered start and also the shower's cancel, which is why both
        // sides can be checked right after it.
        flow.scan();
        EXPECT_EQ(flow.shower.state(), QrState::cancelled);
        EXPECT_EQ(flow.scanner.state(), QrState::cancelled);
        EXPECT_EQ(flow.shower.cancelCode(), test.code);
        EXPECT_EQ(flow.scanner.cancelCode(), test.code);
        EXPECT_FALSE(flow.shower.verifiedKey().has_value());
    }
}

struct MismatchCase {
    const char* name;
    Device showing;
    Device scanning;
    // Changes what the scanner believes, not the code, so the two disagree on one point.
    std::function<void(QrVerificationSetup&)> scannerKnows;
    const char* reason;
};

TEST(QrVerificationTest, ScannerCancelsWhenTheCodeDoesNotFitWhatItKnows)
{
    // The devices in a row select the mode and with it the keys the code carries: two master keys
    // between Alice and Bob, the master key and one device key between Alice's devices. The rows
    // on user id and trust leave the keys alone: there the mode cannot belong to two different
    // users, or the scanner would vouch for a master key it does not trust itself.
    const std::vector<MismatchCase> cases = {
        {"their master key", kAlice1, kQrBob,
         [](QrVerificationSetup& setup) { setup.theirMasterKey = qrKey('X'); }, "master key for the other user"},
        {"our master key in their eyes", kAlice1, kQrBob,
         [](QrVerificationSetup& setup) { setup.ourMasterKey = qrKey('X'); }, "master key for us"},
        {"our device key", kAlice1, kAlice2, [](QrVerificationSetup& setup) { setup.ourDeviceKey = qrKey('X'); },
         "key for this device"},
        {"the master key shown as trusted", kAlice1, kAlice2,
         [](QrVerificationSetup& setup) { setup.ourMasterKey = qrKey('X'); }, "another master key"},
        {"their device key", kAlice2, kAlice1, [](QrVerificationSetup& setup) { setup.theirDeviceKey = qrKey('X'); },
         "key for the other device"},
        {"transaction", kAlice1, kQrBob, [](QrVerificationSetup& setup) { setup.transactionId = "other"; },
         "another verification"},
        {"own device for another user", kAlice1, kAlice2,
         [](QrVerificationSetup& setup) { setup.us.userId = "@mallory:example.org"; }, "mode does not fit"},
        {"vouching for an untrusted master key", kAlice2, kAlice1,
         [](QrVerificationSetup& setup) { setup.ourMasterKeyTrusted = false; }, "does not trust"},
    };
    for (const MismatchCase& test : cases) {
        SCOPED_TRACE(test.name);
        QrFlow flow(test.showing, test.scanning, test.scannerKnows);
        const VerificationMessages sent = flow.scanner.scanned(*flow.shower.qrCode());
        ASSERT_EQ(sent.size(), 1U);
        EXPECT_EQ(sent[0].eventType, "m.key.verification.cancel");
        // All rows share this code, so the reason text is what tells which check refused.
        EXPECT_EQ(sent[0].content["code"], cancel_code::keyMismatch);
        EXPECT_EQ(flow.scanner.state(), QrState::cancelled);
        EXPECT_NE(flow.scanner.cancelReason().find(test.reason), std::string::npos) << flow.scanner.cancelReason();
        EXPECT_FALSE(flow.scanner.verifiedKey().has_value());
    }
}

// A code that is no verification code counts as a misread, not as a mismatch: no message goes out,
// the state stays ready and the problem is kept in scanError() until a scan succeeds.
TEST(QrVerificationTest, AnotherCodeInViewLetsTheUserScanAgain)
{
    QrFlow flow(kAlice1, kQrBob);
    const std::string website = "https://example.org/menu";
    const std::vector<std::uint8_t> other(website.begin(), website.end());

    EXPECT_TRUE(flow.scanner.scanned(other).empty());
    EXPECT_EQ(flow.scanner.state(), QrState::ready);
    EXPECT_NE(flow.scanner.scanError().find("MATRIX prefix"), std::string::npos);

    flow.scan();
    EXPECT_TRUE(flow.scanner.scanError().empty());
    EXPECT_EQ(flow.shower.state(), QrState::confirmingScan);
}

TEST(QrVerificationTest, UserCancelReachesTheOtherSide)
{
    QrFlow flow(kAlice1, kAlice2);
    flow.scan();
    flow.send(flow.shower, flow.shower.cancel());

    EXPECT_EQ(flow.shower.state(), QrState::cancelled);
    EXPECT_EQ(flow.scanner.state(), QrState::cancelled);
    EXPECT_EQ(flow.scanner.cancelCode(), cancel_code::user);
    // Once cancelled, neither a late confirmation nor a second cancel sends anything.
    EXPECT_TRUE(flow.shower.confirmScanned().empty());
    EXPECT_TRUE(flow.shower.cancel().empty());
    EXPECT_FALSE(flow.scanner.verifiedKey().has_value());
}

TEST(QrVerificationTest, TimesOutAfterTenQuietMinutes)
{
    QrFlow flow(kAlice1, kQrBob);
    // The limit counts from the last activity, not from the beginning. The scan at minute 9
    // restarts it, so at minute 18 the shower has been quiet for 9 minutes and goes on; at minute
    // 19 it has been quiet for exactly 10 and cancels.
    flow.now += 9 * kQrMinute;
    flow.scan();
    flow.now += 9 * kQrMinute;
    EXPECT_TRUE(flow.shower.checkTimeout().empty());

    flow.now += kQrMinute;
    const VerificationMessages sent = flow.shower.checkTimeout();
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].content["code"], cancel_code::timeout);
    EXPECT_EQ(flow.shower.state(), QrState::cancelled);
    // The timeout is reported once; the verification is already cancelled by now.
    EXPECT_TRUE(flow.shower.checkTimeout().empty());
}

// The two kinds of disorder differ: a local call at the wrong time is ignored with no messages,
// while a message from the other side at the wrong time ends the verification.
TEST(QrVerificationTest, StepsOutOfOrderChangeNothingAndMessagesOutOfOrderCancel)
{
    QrFlow flow(kAlice1, kQrBob);
    EXPECT_TRUE(flow.shower.confirmScanned().empty());
    EXPECT_EQ(flow.shower.state(), QrState::ready);

    flow.scan();
    // A second scan does not fit once the start is sent.
    EXPECT_TRUE(flow.scanner.scanned(*flow.shower.qrCode()).empty());

    // Done before our user confirmed the scan.
    const VerificationMessages sent =
        flow.shower.receive("m.key.verification.done", {{"transaction_id", kQrTransaction}});
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].content["code"], cancel_code::unexpectedMessage);
    // The early done must not count as a confirmation, so no key is reported.
    EXPECT_FALSE(flow.shower.verifiedKey().has_value());
}

TEST(QrVerificationTest, ShowsOnlyWhatTheMethodsAndTrustAllow)
{
    // Declared outside the loop because the setups' clocks refer to it.
    long long now = 0;
    // Each row takes away one thing that showing a code to another user depends on.
    const std::vector<std::pair<const char*, std::function<void(QrVerificationSetup&)>>> cases = {
        {"they cannot scan",
         [](QrVerificationSetup& setup) { setup.theirMethods = {"m.qr_code.show.v1", "m.reciprocate.v1"}; }},
        {"no reciprocate", [](QrVerificationSetup& setup) { setup.ourMethods = {"m.qr_code.show.v1"}; }},
        {"no master key", [](QrVerificationSetup& setup) { setup.ourMasterKey.clear(); }},
        {"untrusted master key for another user",
         [](QrVerificationSetup& setup) { setup.ourMasterKeyTrusted = false; }},
        {"their master key unknown", [](QrVerificationSetup& setup) { setup.theirMasterKey.clear(); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        QrVerificationSetup setup = setupFor(kAlice1, kQrBob, now);
        change(setup);
        QrVerification verification(std::move(setup));
        EXPECT_FALSE(verification.qrCode().has_value());
        // With no code shown, nobody can have scanned it, so a start that claims so is refused as
        // unexpected instead of having its secret compared.
        const VerificationMessages sent = verification.receive("m.key.verification.start",
                                                               {{"transaction_id", kQrTransaction},
                                                                {"from_device", "BOBDEV"},
                                                                {"method", "m.reciprocate.v1"},
                                                                {"secret", "AAAAAAAAAAA"}});
        ASSERT_EQ(sent.size(), 1U);
        EXPECT_EQ(sent[0].content["code"], cancel_code::unexpectedMessage);
    }

    QrVerificationSetup ownDevice = setupFor(kAlice1, kAlice2, now);
    // A code shown by a device that trusts the master key carries the other device's key, so
    // without that key there is nothing to show.
    ownDevice.theirDeviceKey.clear();
    EXPECT_FALSE(QrVerification(std::move(ownDevice)).qrCode().has_value());
}

// kAlice1 sorts before kQrBob by user id and by device id, so her start stands: she remains the
// scanner and Bob takes the showing role.
TEST(QrVerificationTest, WhenBothScanTheSmallerDevicesStartStands)
{
    long long now = 0;
    QrVerification alice(setupFor(kAlice1, kQrBob, now));
    QrVerification bob(setupFor(kQrBob, kAlice1, now));
    // Both scans happen before either start is delivered. QrFlow could not produce this crossing
    // through scan(), which delivers the first start at once.
    const VerificationMessages aliceStart = alice.scanned(*bob.qrCode());
    const VerificationMessages bobStart = bob.scanned(*alice.qrCode());
    ASSERT_EQ(aliceStart.size(), 1U);
    ASSERT_EQ(bobStart.size(), 1U);

    // Alice drops Bob's start without an answer; a cancel here would end the exchange for both.
    EXPECT_TRUE(alice.receive(bobStart[0].eventType, bobStart[0].content).empty());
    EXPECT_EQ(alice.state(), QrState::waitingForConfirmation);
    EXPECT_TRUE(bob.receive(aliceStart[0].eventType, aliceStart[0].content).empty());
    // Bob had sent a start of his own, yet he gives it up and waits for his user to confirm
    // Alice's scan.
    EXPECT_EQ(bob.state(), QrState::confirmingScan);

    const VerificationMessages bobDone = bob.confirmScanned();
    ASSERT_EQ(bobDone.size(), 1U);
    const VerificationMessages aliceDone = alice.receive(bobDone[0].eventType, bobDone[0].content);
    ASSERT_EQ(aliceDone.size(), 1U);
    // The last done needs no reply, which ends the exchange.
    EXPECT_TRUE(bob.receive(aliceDone[0].eventType, aliceDone[0].content).empty());
    EXPECT_EQ(alice.verifiedKey(), master(kQrBob.id.userId, kQrBobMaster));
    EXPECT_EQ(bob.verifiedKey(), master(kAlice1.id.userId, kQrAliceMaster));
}

} // namespace
} // namespace tessaly::platform::matrix::verification
