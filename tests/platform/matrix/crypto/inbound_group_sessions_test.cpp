#include "platform/matrix/crypto/inbound_group_sessions.h"

#include "platform/matrix/crypto/memory_crypto_store.h"
#include "platform/matrix/crypto/unpadded_base64.h"

#include <gtest/gtest.h>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

const std::string kRoom = "!room:example.org";

// The held session id with a ratchet of another session, from index 0: what
// anyone can write in the unsigned export format.
std::string forgedExport(const std::string& sessionId)
{
    const InboundGroupSession other = InboundGroupSession::fromSessionKey(OutboundGroupSession::create().sessionKey());
    std::string bytes = decodeBase64(other.exportAt(0)).value();
    const std::string publicKey = decodeBase64(sessionId).value();
    bytes.replace(bytes.size() - publicKey.size(), publicKey.size(), publicKey);
    return encodeUnpaddedBase64(bytes);
}

class InboundGroupSessionsTest : public ::testing::Test {
protected:
    bool add(InboundGroupSession session)
    {
        StoredInboundGroupSession record{kRoom, session.sessionId(), "sender curve25519", "sender ed25519", {}, {},
                                         true};
        return sessions.add(std::move(record), std::move(session));
    }

    std::string encrypt(const std::string& body)
    {
        const Json event{{"type", "m.room.message"}, {"content", {{"body", body}}}, {"room_id", kRoom}};
        return outbound.encrypt(event.dump());
    }

    std::string bodyOf(const std::string& ciphertext, const std::string& eventId)
    {
        return sessions.decrypt(kRoom, outbound.sessionId(), ciphertext, {}, eventId, 0)
            .payload.at("content")
            .at("body");
    }

    MemoryCryptoStore store;
    PickleKey pickleKey{"pickle key"};
    InboundGroupSessions sessions{store, pickleKey};
    OutboundGroupSession outbound = OutboundGroupSession::create();
};

TEST_F(InboundGroupSessionsTest, AnEarlierCopyReplacesTheHeldSessionOnlyWhenItIsTheSameRatchet)
{
    const InboundGroupSession first = InboundGroupSession::fromSessionKey(outbound.sessionKey());
    const std::string early = encrypt("early");
    const std::string late = encrypt("late");
    ASSERT_TRUE(add(InboundGroupSession::fromExport(first.exportAt(1))));

    InboundGroupSession forged = InboundGroupSession::fromExport(forgedExport(outbound.sessionId()));
    ASSERT_EQ(forged.sessionId(), outbound.sessionId());
    ASSERT_EQ(forged.firstKnownIndex(), 0u);
    EXPECT_FALSE(add(std::move(forged)));
    EXPECT_EQ(sessions.firstKnownIndex(kRoom, outbound.sessionId()), 1u);
    EXPECT_EQ(bodyOf(late, "$late"), "late");
    EXPECT_EQ(InboundGroupSessions(store, pickleKey).firstKnownIndex(kRoom, outbound.sessionId()), 1u);

    EXPECT_TRUE(add(InboundGroupSession::fromExport(first.exportAt(0))));
    EXPECT_EQ(sessions.firstKnownIndex(kRoom, outbound.sessionId()), 0u);
    EXPECT_EQ(bodyOf(early, "$early"), "early");
    EXPECT_EQ(bodyOf(late, "$late"), "late");
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
