/*
 * Exercises the exchange of secrets, such as private cross-signing keys, between devices of one
 * account. ALICE2 asks, ALICE1 decides on its sync and answers over Olm on its next send, and
 * ALICE2 accepts an answer only from a verified device of its own for a request still open. The
 * second half covers requests that come before ALICE1 trusts the asking device: they are held,
 * answered once trust arrives, and dropped when too many pile up or ten minutes pass. Requests
 * move only when a test calls send and sync in turn, which lets it cancel or change trust between
 * any two steps.
 */
#include "own_devices_test_base.h"
#include "raw_olm_device.h"

#include <algorithm>

namespace tessaly::platform::matrix::crypto {
namespace {

using namespace testing;
using RequestKind = OutgoingRequest::Kind;

constexpr const char* kBackupSecretName = "m.megolm_backup.v1";

// The Olm messages among the requests that go to that device.
std::size_t olmMessagesTo(const std::vector<OutgoingRequest>& requests, const std::string& userId,
                          const std::string& deviceId)
{
    // Counts requests, not devices: one request that carries messages to several devices adds one
    // for the device asked about. The contains() checks keep at() from throwing on requests meant
    // for others.
    std::size_t count = 0;
    for (const OutgoingRequest& request : requests) {
        if (request.kind != RequestKind::toDevice || request.eventType != "m.room.encrypted")
            continue;
        const Json& messages = request.body.at("messages");
        if (messages.contains(userId) && messages.at(userId).contains(deviceId))
            ++count;
    }
    return count;
}

// The content of each m.secret.request among the requests.
std::vector<Json> secretRequestsIn(const std::vector<OutgoingRequest>& requests)
{
    // Requests and cancellations share this event type and are addressed to "*", meaning every
    // device of Alice, so both turn up here.
    std::vector<Json> out;
    for (const OutgoingRequest& request : requests)
        if (request.kind == RequestKind::toDevice && request.eventType == "m.secret.request")
            out.push_back(request.body.at("messages").at(kAlice).at("*"));
    return out;
}

// Alice's first device holds the cross-signing keys; her second one asks for them.
class SecretSharingTest : public OwnDevicesTest {
protected:
    // Both directions are needed: ALICE1 answers only a device it trusts, and ALICE2 takes a
    // secret only from a device it verified itself.
    void verifyEachOther()
    {
        alice.setDeviceVerified(kAlice, "ALICE2", true);
        second.setDeviceVerified(kAlice, "ALICE1", true);
    }

    // The second device asks, the first one answers what it will; returns what the first sent.
    std::vector<OutgoingRequest> askFirstDevice(const std::string& name)
    {
        // Keeps the id in the fixture so a test can cancel the request or match the answer
        // afterwards. The answer is queued by the sync and leaves with the last send, so on return
        // it is already on its way to ALICE2.
        requestId = second.requestSecret(name);
        server.send(second);
        server.sync(alice);
        return server.send(alice);
    }

    // Initialised once the base fixture exists and before any test body runs, so ALICE1 holds the
    // private keys from the start and tests can compare against them.
    CrossSigningKeys keys = bootstrap(alice);
    std::string requestId;
};

TEST_F(SecretSharingTest, AVerifiedOwnDeviceGetsTheSecretAndTheOthersAreToldToStop)
{
    verifyEachOther();
    requestId = second.requestSecret(kSelfSigningKeySecretName);
    const std::vector<Json> asked = secretRequestsIn(server.send(second));
    ASSERT_EQ(asked.size(), 1u);
    // Compares the whole object, so an extra field in the request would fail as well.
    EXPECT_EQ(asked[0], (Json{{"name", kSelfSigningKeySecretName},
                              {"action", "request"},
                              {"requesting_device_id", "ALICE2"},
                              {"request_id", requestId}}));

    server.sync(alice);
    EXPECT_EQ(olmMessagesTo(server.send(alice), kAlice, "ALICE2"), 1u);
    const CryptoSyncOutput output = server.sync(second);
    ASSERT_EQ(output.secrets.size(), 1u);
    EXPECT_EQ(output.secrets[0].requestId, requestId);
    EXPECT_EQ(output.secrets[0].name, kSelfSigningKeySecretName);
    // What travels is the exported seed of the private key, checked against the keys that
    // bootstrap() returned.
    EXPECT_EQ(output.secrets[0].secret, exportSeed(keys.key(KeyUsage::selfSigning)));
    EXPECT_EQ(output.secrets[0].deviceId, "ALICE1");
    // The secret is reported in its own list and must not show up again among the ordinary events.
    EXPECT_TRUE(output.events.empty());

    // Receiving the answer makes ALICE2 queue a cancellation, which tells its other devices to
    // stop. It repeats the request id but not the name.
    const std::vector<Json> cancelled = secretRequestsIn(server.send(second));
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0], (Json{{"action", "request_cancellation"},
                                  {"requesting_device_id", "ALICE2"},
                                  {"request_id", requestId}}));
}

TEST_F(SecretSharingTest, ADeviceCrossSignedByOurVerifiedMasterKeyIsAnswered)
{
    // ALICE1 never marks ALICE2 by hand here; its trust rests on the signature alone. ALICE2 still
    // has to verify ALICE1 in order to accept the answer.
    ASSERT_TRUE(alice.signOwnDevice("ALICE2"));
    server.send(alice);
    second.setDeviceVerified(kAlice, "ALICE1", true);

    EXPECT_EQ(olmMessagesTo(askFirstDevice(kMasterKeySecretName), kAlice, "ALICE2"), 1u);
    const CryptoSyncOutput output = server.sync(second);
    ASSERT_EQ(output.secrets.size(), 1u);
    EXPECT_EQ(output.secrets[0].secret, exportSeed(keys.key(KeyUsage::master)));
}

TEST_F(SecretSharingTest, SecretsComeFromTheSourceAndUnknownOnesAreNotAnswered)
{
    // Stands in for a store outside the machine. It returns nothing for names it does not know,
    // which must lead to silence and not to an empty secret.
    const SecretSource source = [](const std::string& name) -> std::optional<std::string> {
        if (name == kBackupSecretName)
            return "backup key from the source";
        return std::nullopt;
    };
    CryptoMachine& third = server.signIn(kAlice, "ALICE3", StoreKind::memory, source);
    // Lets both machines take in the changed device list before the marks below name the other
    // one.
    for (CryptoMachine* machine : {&third, &second}) {
        server.sync(*machine);
        server.send(*machine);
    }
    third.setDeviceVerified(kAlice, "ALICE2", true);
    second.setDeviceVerified(kAlice, "ALICE3", true);
    verifyEachOther();

    const std::string backupRequest = second.requestSecret(kBackupSecretName);
    second.requestSecret("m.unknown.secret");
    server.send(second);
    // Both devices see both requests. ALICE1 has no source for the backup key and neither knows
    // the other name, so exactly one answer comes back, from ALICE3.
    for (CryptoMachine* machine : {&alice, &third}) {
        server.sync(*machine);
        server.send(*machine);
    }
    const CryptoSyncOutput output = server.sync(second);
    ASSERT_EQ(output.secrets.size(), 1u);
    EXPECT_EQ(output.secrets[0].requestId, backupRequest);
    EXPECT_EQ(output.secrets[0].secret, "backup key from the source");
    EXPECT_EQ(output.secrets[0].deviceId, "ALICE3");
}

TEST_F(SecretSharingTest, RequestsFromDevicesWeDoNotTrustGetNothing)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing and get the
        // machine as an argument.
        void (*prepare)(CryptoMachine& alice);
        std::string sender;
    };
    // In this order each case adds to the one before.
    const std::vector<Case> cases{
        {"another user naming our device", [](CryptoMachine& a) { a.setDeviceVerified(kAlice, "ALICE2", true); }, kBob},
        {"blocked device", [](CryptoMachine& a) { a.setDeviceBlocked(kAlice, "ALICE2", true); }, kAlice},
        {"unverified device",
         [](CryptoMachine& a) {
             a.setDeviceBlocked(kAlice, "ALICE2", false);
             a.setDeviceVerified(kAlice, "ALICE2", false);
         },
         kAlice},
    };
    second.setDeviceVerified(kAlice, "ALICE1", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare(alice);
        // Put on the server by hand, because the sender has to be chosen freely. In the first case
        // ALICE2 is verified, so Bob as the sender is the only reason left for a refusal.
        server.deliver(kAlice, "ALICE1",
                       ToDeviceEvent{c.sender, "m.secret.request",
                                     Json{{"name", kSelfSigningKeySecretName},
                                          {"action", "request"},
                                          {"requesting_device_id", "ALICE2"},
                                          {"request_id", std::string("request of ") + c.name}}});
        server.sync(alice);
        EXPECT_EQ(olmMessagesTo(server.send(alice), kAlice, "ALICE2"), 0u);
    }
}

TEST_F(SecretSharingTest, SecretsThatArriveTheWrongWayAreDropped)
{
    // Raw devices can encrypt any payload, including answers that nobody asked them for.
    RawOlmDevice other(server, kAlice, "ALICE3");
    RawOlmDevice bobs(server, kBob, "BOB2");
    // ALICE2 must follow Bob's devices before it can mark BOB2 verified; that mark leaves the
    // wrong user as the sole ground for dropping his answer.
    second.updateTrackedUsers({kBob});
    server.sync(second);
    server.send(second);
    second.setDeviceVerified(kBob, "BOB2", true);
    // This one request stays open through all the wrong answers below. Those that carry its id
    // would be accepted if the check on their sender or encryption were absent.
    requestId = second.requestSecret(kBackupSecretName);
    server.send(second);
    const Json answer{{"request_id", requestId}, {"secret", "the secret"}};

    // Not encrypted, though from a verified device of ours.
    second.setDeviceVerified(kAlice, "ALICE1", true);
    server.deliver(kAlice, "ALICE2", ToDeviceEvent{kAlice, "m.secret.send", answer});
    EXPECT_TRUE(server.sync(second).secrets.empty());
    // From a device of ours we did not verify.
    other.sendOlm(second, other.plaintext(second, "m.secret.send", answer));
    EXPECT_TRUE(server.sync(second).secrets.empty());
    // From another user's verified device.
    bobs.sendOlm(second, bobs.plaintext(second, "m.secret.send", answer));
    EXPECT_TRUE(server.sync(second).secrets.empty());
    // For a request we never made.
    second.setDeviceVerified(kAlice, "ALICE3", true);
    // ALICE3 is verified by now, so the unknown request id is the only thing wrong with this
    // answer.
    other.sendOlm(second, other.plaintext(second, "m.secret.send",
                                          Json{{"request_id", "not ours"}, {"secret", "the secret"}}));
    EXPECT_TRUE(server.sync(second).secrets.empty());

    // The request is still open for the right answer, and only once.
    other.sendOlm(second, other.plaintext(second, "m.secret.send", answer));
    // The same message that was dropped while ALICE3 was unverified is accepted now. Accepting it
    // closes the request, so the repeat finds nothing open.
    EXPECT_EQ(server.sync(second).secrets.size(), 1u);
    other.sendOlm(second, other.plaintext(second, "m.secret.send", answer));
    EXPECT_TRUE(server.sync(second).secrets.empty());
}

TEST_F(SecretSharingTest, ACancelledRequestIsNotAnsweredAndALateAnswerIsDropped)
{
    verifyEachOther();

    // Cancelled in the same sync as it was asked.
    requestId = second.requestSecret(kMasterKeySecretName);
    second.cancelSecretRequest(requestId);
    server.send(second);
    server.sync(alice);
    EXPECT_EQ(olmMessagesTo(server.send(alice), kAlice, "ALICE2"), 0u);

    // Cancelled while the answer waited to go out.
    requestId = second.requestSecret(kMasterKeySecretName);
    server.send(second);
    // This sync queues the answer without sending it. The cancellation taken in by the next sync
    // must pull it back out of the queue.
    server.sync(alice);
    second.cancelSecretRequest(requestId);
    server.send(second);
    server.sync(alice);
    EXPECT_EQ(olmMessagesTo(server.send(alice), kAlice, "ALICE2"), 0u);

    // Cancelled after the answer left: it arrives for a closed request.
    EXPECT_EQ(olmMessagesTo(askFirstDevice(kMasterKeySecretName), kAlice, "ALICE2"), 1u);
    // The request closes locally at once, before the waiting answer is read, so the order of these
    // two calls is what is tested.
    second.cancelSecretRequest(requestId);
    EXPECT_TRUE(server.sync(second).secrets.empty());
}

// A new device asks as soon as its side of the verification is done, which
// may be before the device that holds the secrets has marked it verified.
enum class SecretTrust { verifiedHere, crossSigned };

class HeldSecretRequestTest : public SecretSharingTest, public ::testing::WithParamInterface<SecretTrust> {
protected:
    // ALICE2 trusts ALICE1 from the start, which leaves only the other direction open for the
    // tests to change.
    HeldSecretRequestTest() { second.setDeviceVerified(kAlice, "ALICE1", true); }

    bool logged(const std::string& text) const
    {
        return std::any_of(server.logLines.begin(), server.logLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

TEST_P(HeldSecretRequestTest, ARequestFromADeviceNotYetTrustedIsAnsweredOnceItIs)
{
    // No answer yet, but the request is kept rather than refused.
    EXPECT_EQ(olmMessagesTo(askFirstDevice(kSelfSigningKeySecretName), kAlice, "ALICE2"), 0u);
    EXPECT_TRUE(server.sync(second).secrets.empty());

    if (GetParam() == SecretTrust::verifiedHere)
        alice.setDeviceVerified(kAlice, "ALICE2", true);
    else
        ASSERT_TRUE(alice.signOwnDevice("ALICE2"));
    // There is no new request and no sync in between: the change of trust alone must release the
    // answer.
    EXPECT_EQ(olmMessagesTo(server.send(alice), kAlice, "ALICE2"), 1u);
    const CryptoSyncOutput output = server.sync(second);
    ASSERT_EQ(output.secrets.size(), 1u);
    EXPECT_EQ(output.secrets[0].requestId, requestId);
    const std::string seed = exportSeed(keys.key(KeyUsage::selfSigning));
    EXPECT_EQ(output.secrets[0].secret, seed);
    // The seed is a private key and must not reach the log.
    EXPECT_FALSE(logged(seed));

    // Answered once: the hold is empty now.
    server.send(second);
    server.sync(alice);
    EXPECT_EQ(olmMessagesTo(server.send(alice), kAlice, "ALICE2"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Trust, HeldSecretRequestTest, ::testing::Values(SecretTrust::verifiedHere, SecretTrust::crossSigned));

// A TEST_F on a fixture with parameters runs once without one, so it must not call GetParam().
TEST_F(HeldSecretRequestTest, AFewRequestsAreHeldPerDeviceAndACancelledOneGoes)
{
    std::vector<std::string> asked;
    for (int i = 0; i < 5; ++i)
        asked.push_back(second.requestSecret(kMasterKeySecretName));
    server.send(second);
    server.sync(alice);
    EXPECT_EQ(olmMessagesTo(server.send(alice), kAlice, "ALICE2"), 0u);
    second.cancelSecretRequest(asked.back());
    server.send(second);
    server.sync(alice);

    // The oldest gave way to the newer ones; the cancelled one is not answered.
    alice.setDeviceVerified(kAlice, "ALICE2", true);
    // At most four requests are held per device. Of requests 0 to 4, number 0 gave way to number
    // 4, which was then cancelled; 1, 2 and 3 are left.
    EXPECT_EQ(olmMessagesTo(server.send(alice), kAlice, "ALICE2"), 3u);
    std::vector<std::string> answered;
    for (const ReceivedSecret& secret : server.sync(second).secrets)
        answered.push_back(secret.requestId);
    // The comparison also fixes the order: answers come in the order the requests were made.
    EXPECT_EQ(answered, std::vector<std::string>(asked.begin() + 1, asked.end() - 1));
}

// Two requests from ALICE2 and 31 from other ids make 33, one over the limit, so the very first
// one goes. Each id asks once or twice, which keeps the limit per device out of play.
TEST_F(HeldSecretRequestTest, AtMost32RequestsAreHeldInAllAndTheOldestGoFirst)
{
    second.requestSecret(kMasterKeySecretName); // the oldest
    const std::string next = second.requestSecret(kSelfSigningKeySecretName);
    server.send(second);
    // Any device id of ours may ask, each a few times at most.
    for (int i = 0; i < 31; ++i)
        server.deliver(kAlice, "ALICE1",
                       ToDeviceEvent{kAlice, "m.secret.request",
                                     Json{{"name", kMasterKeySecretName},
                                          {"action", "request"},
                                          {"requesting_device_id", "UNKNOWN" + std::to_string(i)},
                                          {"request_id", "request " + std::to_string(i)}}});
    server.sync(alice);
    EXPECT_TRUE(logged("Dropped the held request for secret " + std::string(kMasterKeySecretName)
                       + " from device ALICE2: too many requests are held"));

    alice.setDeviceVerified(kAlice, "ALICE2", true);
    // Only the second request of ALICE2 is still held; those from the unknown ids stay unanswered.
    EXPECT_EQ(olmMessagesTo(server.send(alice), kAlice, "ALICE2"), 1u);
    const CryptoSyncOutput output = server.sync(second);
    ASSERT_EQ(output.secrets.size(), 1u);
    EXPECT_EQ(output.secrets[0].requestId, next);
}

TEST_F(HeldSecretRequestTest, ARequestFromADeviceThatStaysUntrustedExpiresUnanswered)
{
    askFirstDevice(kMasterKeySecretName);
    // One millisecond short of ten minutes, or 599999 ms: the request is still held and nothing is
    // logged.
    server.now += 10 * 60 * 1000 - 1;
    server.sync(alice);
    EXPECT_EQ(olmMessagesTo(server.send(alice), kAlice, "ALICE2"), 0u);
    EXPECT_FALSE(logged("Dropped the request"));

    server.now += 1;
    // At exactly 600000 ms it expires. A send without a sync is enough to notice it, so a request
    // does not linger because no new events arrive.
    server.send(alice);
    EXPECT_TRUE(logged("Dropped the request for secret " + std::string(kMasterKeySecretName)
                       + " from device ALICE2: the device was not verified within 10 minutes"));
    alice.setDeviceVerified(kAlice, "ALICE2", true);
    // Trust that comes after the expiry must not bring the request back.
    EXPECT_EQ(olmMessagesTo(server.send(alice), kAlice, "ALICE2"), 0u);
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
