#include "crypto_machine_test_base.h"
#include "raw_olm_device.h"

#include <vector>

namespace tessaly::platform::matrix::crypto {
namespace {

using namespace testing;

// The contents of what the requests send that device, of that event type.
std::vector<Json> sentTo(const std::vector<OutgoingRequest>& requests, const std::string& eventType,
                         const std::string& userId, const std::string& deviceId)
{
    std::vector<Json> out;
    for (const OutgoingRequest& request : requests) {
        if (request.kind != OutgoingRequest::Kind::toDevice || request.eventType != eventType)
            continue;
        const Json& messages = request.body.at("messages");
        if (messages.contains(userId) && messages.at(userId).contains(deviceId))
            out.push_back(messages.at(userId).at(deviceId));
    }
    return out;
}

// Alice shares a room key with Bob, who has a second device besides BOB1.
class WithheldTest : public CryptoMachineTest {
protected:
    // One share of a new session; what went out, the share and the queued messages after it.
    std::vector<OutgoingRequest> shareNewSession()
    {
        alice.invalidateGroupSession(kRoom);
        std::vector<OutgoingRequest> sent = server.shareRoomKey(alice, kRoom, {kAlice, kBob});
        for (OutgoingRequest& request : server.send(alice))
            sent.push_back(std::move(request));
        return sent;
    }

    // Alice blocks that device of Bob's.
    void block(const std::string& deviceId)
    {
        alice.updateTrackedUsers({kBob});
        server.send(alice);
        alice.setDeviceBlocked(kBob, deviceId, true);
    }

    RawOlmDevice bob2{server, kBob, "BOB2"};
};

TEST_F(WithheldTest, ABlockedDeviceIsToldItIsBlacklistedInsteadOfGettingTheKey)
{
    bob2.publishOneTimeKey();
    block("BOB2");

    const std::vector<OutgoingRequest> sent = shareNewSession();
    const std::string sessionId =
        sessionOf(alice.encryptRoomEvent(kRoom, "m.room.message", Json{{"msgtype", "m.text"}, {"body", "hi"}}));
    EXPECT_TRUE(sentTo(sent, "m.room.encrypted", kBob, "BOB2").empty());
    EXPECT_EQ(sentTo(sent, "m.room.encrypted", kBob, "BOB1").size(), 1u);
    const std::vector<Json> withheld = sentTo(sent, "m.room_key.withheld", kBob, "BOB2");
    ASSERT_EQ(withheld.size(), 1u);
    EXPECT_EQ(withheld[0].at("code"), "m.blacklisted");
    EXPECT_EQ(withheld[0].at("algorithm"), megolmAlgorithm);
    EXPECT_EQ(withheld[0].at("room_id"), kRoom);
    EXPECT_EQ(withheld[0].at("session_id"), sessionId);
    EXPECT_EQ(withheld[0].at("sender_key"), alice.curve25519Key());
    EXPECT_FALSE(withheld[0].at("reason").get<std::string>().empty());
    EXPECT_TRUE(sentTo(sent, "m.room_key.withheld", kBob, "BOB1").empty());

    // Sharing the same session again tells it nothing new.
    EXPECT_TRUE(sentTo(server.shareRoomKey(alice, kRoom, {kAlice, kBob}), "m.room_key.withheld", kBob, "BOB2").empty());
    EXPECT_TRUE(server.send(alice).empty());
}

TEST_F(WithheldTest, ADeviceWithoutOneTimeKeysIsToldNoOlmOnce)
{
    const std::vector<OutgoingRequest> first = shareNewSession();
    EXPECT_TRUE(sentTo(first, "m.room.encrypted", kBob, "BOB2").empty());
    const std::vector<Json> withheld = sentTo(first, "m.room_key.withheld", kBob, "BOB2");
    ASSERT_EQ(withheld.size(), 1u);
    EXPECT_EQ(withheld[0].at("code"), "m.no_olm");
    EXPECT_EQ(withheld[0].at("sender_key"), alice.curve25519Key());
    EXPECT_FALSE(withheld[0].contains("session_id"));

    EXPECT_TRUE(sentTo(shareNewSession(), "m.room_key.withheld", kBob, "BOB2").empty());
}

TEST_F(WithheldTest, AnEventOfAWithheldSessionFailsWithTheCodeAndReason)
{
    block("BOB1");
    const Json content = server.sendText(alice, kRoom, {kAlice, kBob}, "not for Bob");
    server.send(alice);
    server.sync(bob);

    try {
        decrypt(bob, content);
        FAIL() << "the event decrypted";
    } catch (const DecryptionError& error) {
        EXPECT_EQ(error.kind(), DecryptionError::Kind::withheld);
        const std::string what = error.what();
        EXPECT_NE(what.find("m.blacklisted"), std::string::npos) << what;
        EXPECT_NE(what.find("blocked"), std::string::npos) << what;
    }
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
