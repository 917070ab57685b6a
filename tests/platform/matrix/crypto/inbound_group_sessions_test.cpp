#include "platform/matrix/crypto/inbound_group_sessions.h"

#include "platform/matrix/crypto/memory_crypto_store.h"
#include "platform/matrix/crypto/unpadded_base64.h"

#include <gtest/gtest.h>

#include <functional>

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
    // Imported: forwarded or from a backup; otherwise received from the creating device.
    bool add(InboundGroupSession session, bool imported = true)
    {
        StoredInboundGroupSession record{kRoom, session.sessionId(), "sender curve25519", "sender ed25519", {}, {},
                                         imported};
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

TEST_F(InboundGroupSessionsTest, ACopyFromTheCreatorAuthenticatesOnlyTheRatchetItRunsInto)
{
    const std::string keyAt0 = outbound.sessionKey();
    encrypt("first message");
    const std::string keyAt1 = outbound.sessionKey();
    const InboundGroupSession full = InboundGroupSession::fromSessionKey(keyAt0);
    // What arrives from the creating device over Olm, and what a backup or a forward holds.
    const auto fromCreator = [](const std::string& key) {
        return [key] { return InboundGroupSession::fromSessionKey(key); };
    };
    const auto exported = [&full](std::uint32_t index) {
        return [&full, index] { return InboundGroupSession::fromExport(full.exportAt(index)); };
    };
    const auto forged = [this] { return InboundGroupSession::fromExport(forgedExport(outbound.sessionId())); };
    struct Copy {
        std::function<InboundGroupSession()> make;
        bool imported;
    };

    const struct {
        const char* name;
        Copy held;
        Copy offered;
        bool stored;
        std::uint32_t firstKnownIndex;
        bool imported;
    } cases[] = {
        {"the creator's copy from a later index", {exported(0), true}, {fromCreator(keyAt1), false}, true, 0, false},
        {"the creator's copy from the same index", {exported(0), true}, {fromCreator(keyAt0), false}, true, 0, false},
        {"the creator's copy from an earlier index", {exported(1), true}, {fromCreator(keyAt0), false}, true, 0,
         false},
        {"an earlier imported copy of an authenticated session", {fromCreator(keyAt1), false}, {exported(0), true},
         true, 0, false},
        {"the creator's copy of another ratchet", {forged, true}, {fromCreator(keyAt0), false}, false, 0, true},
        {"an earlier imported copy of another ratchet", {fromCreator(keyAt1), false}, {forged, true}, false, 1,
         false},
        {"a later imported copy", {exported(0), true}, {exported(1), true}, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCryptoStore caseStore;
        InboundGroupSessions held(caseStore, pickleKey);
        const auto addTo = [&held](const Copy& copy) {
            InboundGroupSession session = copy.make();
            StoredInboundGroupSession record{kRoom, session.sessionId(), "sender curve25519", "sender ed25519", {}, {},
                                             copy.imported};
            return held.add(std::move(record), std::move(session));
        };
        ASSERT_TRUE(addTo(c.held));
        EXPECT_EQ(addTo(c.offered), c.stored);

        // As kept, and as a restart finds it.
        InboundGroupSessions reopened(caseStore, pickleKey);
        for (InboundGroupSessions* view : {&held, &reopened}) {
            const StoredInboundGroupSession* kept = view->find(kRoom, outbound.sessionId());
            ASSERT_TRUE(kept);
            EXPECT_EQ(kept->imported, c.imported);
            EXPECT_EQ(view->firstKnownIndex(kRoom, outbound.sessionId()), c.firstKnownIndex);
        }
    }
}

TEST_F(InboundGroupSessionsTest, APayloadNestedTooDeepIsMalformedAndTheSessionReadsOn)
{
    ASSERT_TRUE(add(InboundGroupSession::fromSessionKey(outbound.sessionKey()), false));
    const std::string nested = std::string(100000, '[') + std::string(100000, ']');
    const std::string deep = outbound.encrypt(R"({"type":"m.room.message","room_id":")" + kRoom
                                              + R"(","content":{"body":"hi","x":)" + nested + "}}");
    try {
        sessions.decrypt(kRoom, outbound.sessionId(), deep, {}, "$deep", 0);
        ADD_FAILURE() << "a too deep payload decrypted";
    } catch (const DecryptionError& error) {
        EXPECT_EQ(error.kind(), DecryptionError::Kind::malformed);
    }
    EXPECT_EQ(bodyOf(encrypt("next"), "$next"), "next");
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
