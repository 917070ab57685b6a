/*
 * Checks how CryptoMachine follows device lists: whom it queries and when, which served keys it
 * accepts, and what it does when an answer is late, fails or contradicts a stored device. A test
 * changes the fake server first, server.sync() then tells the machine who changed, and
 * server.send() or a request answered by hand brings the keys in. Tests based on DeviceListTest
 * start with Bob already queried, so a later query for him comes from what the test itself did.
 */
#include "crypto_machine_test_base.h"
#include "raw_olm_device.h"

#include "platform/matrix/crypto/device_keys.h"

#include <algorithm>
#include <functional>

namespace tessaly::platform::matrix::crypto {
namespace {

using namespace testing;
using Trust = DecryptedRoomEvent::Trust;

// Keeps the order in which the machine lists the devices, and the expected lists depend on that
// order.
std::vector<std::string> deviceIds(const CryptoMachine& machine, const std::string& userId)
{
    std::vector<std::string> ids;
    for (const StoredDevice& device : machine.devices(userId))
        ids.push_back(device.deviceId);
    return ids;
}

// Collects users over all requests and keeps duplicates. Comparing the result with a list holding
// just Bob therefore also proves that he was queried exactly once.
std::vector<std::string> queriedUsers(const std::vector<OutgoingRequest>& requests)
{
    std::vector<std::string> users;
    for (const OutgoingRequest& request : requests)
        if (request.kind == OutgoingRequest::Kind::keysQuery)
            for (const auto& [user, devices] : request.body.at("device_keys").items())
                users.push_back(user);
    return users;
}

// Alice follows Bob's devices.
class DeviceListTest : public CryptoMachineTest {
protected:
    DeviceListTest()
    {
        // Tracking alone only makes Bob's query due; the send answers it, so the tests begin with
        // needsQuery() false for him.
        alice.updateTrackedUsers({kBob});
        server.send(alice);
    }
};

// Asked for our own account's needs alone, the machine hands out the key
// upload and the query of our own keys; the others' query comes with the next call.
TEST_F(CryptoMachineTest, OwnOnlyRequestsLeaveOtherUsersForTheNextCall)
{
    CryptoMachine& carol = server.signIn("@carol:example.org", "CAROL1");
    carol.updateTrackedUsers({kBob, "@carol:example.org"});
    carol.refreshUsers({kBob, "@carol:example.org"});
    // Answered by hand below, because server.send() asks without the own-only flag and would fetch
    // Bob's devices as well.
    const std::vector<OutgoingRequest> own = carol.outgoingRequests(true);
    for (const OutgoingRequest& request : own) {
        EXPECT_TRUE(request.kind == OutgoingRequest::Kind::keysUpload || request.kind == OutgoingRequest::Kind::keysQuery);
        carol.markRequestAsSent(request.requestId, server.answer(carol, request));
    }
    EXPECT_EQ(queriedUsers(own), std::vector<std::string>{"@carol:example.org"});
    EXPECT_FALSE(carol.needsQuery({"@carol:example.org"}));
    EXPECT_TRUE(carol.needsQuery({kBob}));

    // Bob's query was held back, not lost: the ordinary call now hands it out, and Carol's own
    // keys are not asked for a second time.
    EXPECT_EQ(queriedUsers(server.send(carol)), std::vector{kBob});
    EXPECT_EQ(deviceIds(carol, kBob), std::vector<std::string>{"BOB1"});
}

TEST_F(DeviceListTest, DeviceKeysThatFailTheirChecksAreLeftOut)
{
    // Each serve function turns BOB2's valid keys into what the server will publish. The cases
    // share one Alice, and the accepted one comes last, so the bad keys are tried while BOB2 is
    // still unknown to her.
    const struct {
        const char* name;
        std::function<Json(Json)> serve;
        bool kept;
    } cases[] = {
        {"broken self-signature",
         [](Json keys) {
             // Changes a signed field after signing, so the signature no longer matches the
             // content.
             keys["algorithms"] = Json::array({megolmAlgorithm});
             return keys;
         },
         false},
        {"another device's keys under its id", [&](Json) { return server.deviceKeys(kBob, "BOB1"); }, false},
        {"untouched", [](Json keys) { return keys; }, true},
    };
    const RawOlmDevice second(server, kBob, "BOB2");
    for (const auto& c : cases) {
        server.publishDeviceKeys(kBob, "BOB2", c.serve(second.signedDeviceKeys()));
        server.sync(alice);
        // A single query for Bob also shows that refused keys do not make the machine ask again
        // within the same send.
        EXPECT_EQ(queriedUsers(server.send(alice)), std::vector{kBob}) << c.name;
        const std::vector<std::string> expected =
            c.kept ? std::vector<std::string>{"BOB1", "BOB2"} : std::vector<std::string>{"BOB1"};
        EXPECT_EQ(deviceIds(alice, kBob), expected) << c.name;
    }
}

TEST_F(DeviceListTest, AKnownDeviceKeepsItsKeysWhenTheServerSwapsThem)
{
    // Verified before the swap, so that the test can show the flag staying with the old keys and
    // not passing to the new ones.
    alice.setDeviceVerified(kBob, "BOB1", true);
    RawOlmDevice impostor(server, kBob, "BOB1");
    server.sync(alice);
    server.send(alice);

    const std::vector<StoredDevice> devices = alice.devices(kBob);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(ed25519Of(devices[0]), bob.ed25519Key());
    EXPECT_EQ(curve25519Of(devices[0]), bob.curve25519Key());
    EXPECT_TRUE(devices[0].verified);

    // What the new keys send is not vouched for by the verified device.
    impostor.sendOlm(alice, impostor.plaintext(alice, "m.room_key", impostor.roomKey(kRoom)));
    server.sync(alice);
    const Json event =
        impostor.megolmEvent(Json{{"type", "m.room.message"}, {"content", {{"body", "it is me"}}}, {"room_id", kRoom}});
    const DecryptedRoomEvent read = decrypt(alice, event, kBob);
    EXPECT_EQ(bodyOf(read), "it is me");
    // The sender uses Bob's user and device ids, but its keys are not the ones stored for BOB1.
    // The message can be read, yet gets none of that device's trust.
    EXPECT_EQ(read.trust, Trust::unknownDevice);
}

TEST_F(DeviceListTest, AChangedDeviceListOfAFollowedUserIsQueriedAgain)
{
    server.signIn(kBob, "BOB2");
    // The server announces a change to every other device, so Alice's next sync names Carol too,
    // although Alice does not follow her. Carol must still not be queried.
    server.signIn(kCarol, "CAROL1");
    // The server already has BOB2, but the machine cannot know before its next sync.
    EXPECT_FALSE(alice.needsQuery({kBob}));
    server.sync(alice);
    EXPECT_TRUE(alice.needsQuery({kBob}));

    EXPECT_EQ(queriedUsers(server.send(alice)), std::vector{kBob});
    EXPECT_EQ(deviceIds(alice, kBob), (std::vector<std::string>{"BOB1", "BOB2"}));
    EXPECT_FALSE(alice.needsQuery({kBob}));
    EXPECT_TRUE(alice.needsQuery({kCarol}));
}

TEST_F(DeviceListTest, AChangeSeenWhileAQueryIsOutIsQueriedAgain)
{
    server.signIn(kBob, "BOB2");
    server.sync(alice);
    std::vector<OutgoingRequest> requests = alice.outgoingRequests();
    ASSERT_EQ(queriedUsers(requests), std::vector{kBob});
    // The answer was made before Bob's third device appeared.
    const Json answer = server.answer(alice, requests[0]);
    server.signIn(kBob, "BOB3");
    server.sync(alice);
    // This answer lists BOB1 and BOB2 only. If it cleared the mark that the second sync set, BOB3
    // would stay unknown until Bob's devices changed again.
    alice.markRequestAsSent(requests[0].requestId, answer);

    EXPECT_TRUE(alice.needsQuery({kBob}));
    EXPECT_EQ(queriedUsers(server.send(alice)), std::vector{kBob});
    EXPECT_EQ(deviceIds(alice, kBob), (std::vector<std::string>{"BOB1", "BOB2", "BOB3"}));
}

TEST_F(DeviceListTest, AFailedQueryIsSentAgain)
{
    server.signIn(kBob, "BOB2");
    server.sync(alice);
    std::vector<OutgoingRequest> requests = alice.outgoingRequests();
    ASSERT_EQ(queriedUsers(requests), std::vector{kBob});
    alice.markRequestFailed(requests[0].requestId);
    // No sync lies between the failure and this send, so the repeated query comes from the machine
    // still holding Bob as outdated.
    EXPECT_EQ(queriedUsers(server.send(alice)), std::vector{kBob});
    EXPECT_EQ(deviceIds(alice, kBob), (std::vector<std::string>{"BOB1", "BOB2"}));
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
