#include "platform/matrix/crypto/olm_session_holder.h"

#include "platform/matrix/crypto/olm_account.h"
#include "platform/matrix/crypto/olm_error.h"

#include <gtest/gtest.h>

#include <functional>

namespace tessaly::platform::matrix::crypto {
namespace {

void expectBadMessage(const std::function<void()>& step, const char* what = "")
{
    try {
        step();
        ADD_FAILURE() << "accepted: " << what;
    } catch (const OlmError& error) {
        EXPECT_EQ(error.kind(), OlmError::Kind::badMessage);
        EXPECT_EQ(error.recovery(), OlmError::Recovery::newSession);
    }
}

class OlmSessionTest : public ::testing::Test {
protected:
    OlmSessionTest() { bob.generateOneTimeKeys(2); }

    // Alice's session to Bob from one of his one-time keys.
    OlmSessionHolder aliceToBob(std::size_t keyIndex = 0)
    {
        return OlmSessionHolder::createOutbound(alice, bob.identityKeys().curve25519, bob.oneTimeKeys()[keyIndex].key);
    }

    OlmAccountHolder alice = OlmAccountHolder::create();
    OlmAccountHolder bob = OlmAccountHolder::create();
    std::string aliceKey = alice.identityKeys().curve25519;
};

TEST_F(OlmSessionTest, PreKeyMessageOpensTheSessionAndBothDirectionsWork)
{
    OlmSessionHolder outbound = aliceToBob();
    const OlmMessage first = outbound.encrypt("hello bob");
    EXPECT_EQ(first.type, OlmMessage::preKey);
    EXPECT_EQ(first.body.find("hello"), std::string::npos);

    OlmSessionHolder inbound = OlmSessionHolder::createInbound(bob, aliceKey, first.body);
    EXPECT_EQ(inbound.sessionId(), outbound.sessionId());
    EXPECT_EQ(inbound.decrypt(first), "hello bob");
    EXPECT_TRUE(inbound.hasReceivedMessage());
    EXPECT_FALSE(outbound.hasReceivedMessage());

    const OlmMessage reply = inbound.encrypt("hello alice");
    EXPECT_EQ(reply.type, OlmMessage::normal);
    EXPECT_EQ(outbound.decrypt(reply), "hello alice");

    // Once Bob answered, Alice no longer needs to send pre-key messages.
    const OlmMessage next = outbound.encrypt("second");
    EXPECT_EQ(next.type, OlmMessage::normal);
    EXPECT_EQ(inbound.decrypt(next), "second");
}

TEST_F(OlmSessionTest, MatchesInboundOnlyForItsOwnPreKeyMessages)
{
    OlmSessionHolder outbound = aliceToBob(0);
    const OlmMessage first = outbound.encrypt("one");
    const OlmMessage second = outbound.encrypt("two");
    const OlmMessage otherSession = aliceToBob(1).encrypt("other");
    ASSERT_EQ(second.type, OlmMessage::preKey);

    const OlmSessionHolder inbound = OlmSessionHolder::createInbound(bob, aliceKey, first.body);
    EXPECT_TRUE(inbound.matchesInbound(aliceKey, first.body));
    EXPECT_TRUE(inbound.matchesInbound(aliceKey, second.body));
    EXPECT_FALSE(inbound.matchesInbound(aliceKey, otherSession.body));
    EXPECT_FALSE(inbound.matchesInbound(bob.identityKeys().curve25519, first.body));
}

TEST_F(OlmSessionTest, UsedOneTimeKeyIsRemovedFromTheAccount)
{
    const OlmMessage first = aliceToBob(0).encrypt("hello");
    OlmSessionHolder inbound = OlmSessionHolder::createInbound(bob, aliceKey, first.body);
    const std::string usedKey = bob.oneTimeKeys()[0].key;

    bob.removeOneTimeKeys(inbound);
    ASSERT_EQ(bob.oneTimeKeys().size(), 1u);
    EXPECT_NE(bob.oneTimeKeys()[0].key, usedKey);
    expectBadMessage([&] { OlmSessionHolder::createInbound(bob, aliceKey, first.body); });
}

TEST_F(OlmSessionTest, PickledSessionCarriesOn)
{
    const PickleKey key("session pickle key");
    OlmSessionHolder outbound = aliceToBob();
    const OlmMessage first = outbound.encrypt("one");
    OlmSessionHolder inbound = OlmSessionHolder::createInbound(bob, aliceKey, first.body);
    inbound.decrypt(first);

    OlmSessionHolder restored = OlmSessionHolder::unpickle(inbound.pickle(key), key);
    EXPECT_EQ(restored.sessionId(), inbound.sessionId());
    EXPECT_TRUE(restored.hasReceivedMessage());
    EXPECT_EQ(restored.decrypt(outbound.encrypt("two")), "two");
    EXPECT_THROW(OlmSessionHolder::unpickle(inbound.pickle(key), PickleKey("wrong")), OlmError);
}

TEST_F(OlmSessionTest, MessagesNotForTheSessionAreBadMessages)
{
    OlmSessionHolder outbound = aliceToBob(0);
    const OlmMessage first = outbound.encrypt("hello");
    OlmSessionHolder inbound = OlmSessionHolder::createInbound(bob, aliceKey, first.body);
    inbound.decrypt(first);
    const OlmMessage foreign = aliceToBob(1).encrypt("foreign");

    // A normal message ends in its MAC.
    OlmMessage tampered = inbound.encrypt("reply");
    ASSERT_EQ(tampered.type, OlmMessage::normal);
    char& macCharacter = tampered.body[tampered.body.size() - 5];
    macCharacter = macCharacter == 'A' ? 'B' : 'A';

    expectBadMessage([&] { inbound.decrypt(foreign); }, "another session's message");
    expectBadMessage([&] { outbound.decrypt(tampered); }, "a tampered message");
    expectBadMessage([&] { outbound.decrypt({7, first.body}); }, "an unknown message type");
    expectBadMessage([&] { OlmSessionHolder::createInbound(bob, aliceKey, "not a message"); }, "garbage");
    // The pre-key message names Alice's identity key, not this one.
    expectBadMessage([&] { OlmSessionHolder::createInbound(bob, bob.identityKeys().curve25519, first.body); },
                     "a pre-key message from someone else");
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
