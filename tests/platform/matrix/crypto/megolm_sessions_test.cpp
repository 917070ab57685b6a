#include "platform/matrix/crypto/megolm_sessions.h"

#include "platform/matrix/crypto/olm_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tessaly::platform::matrix::crypto {
namespace {

void expectFailure(const std::function<void()>& step, OlmError::Kind kind, OlmError::Recovery recovery)
{
    try {
        step();
        ADD_FAILURE() << "the step succeeded";
    } catch (const OlmError& error) {
        EXPECT_EQ(error.kind(), kind);
        EXPECT_EQ(error.recovery(), recovery);
    }
}

class MegolmTest : public ::testing::Test {
protected:
    // Encrypts "message <i>" for i in 0..count-1.
    std::vector<std::string> encryptMessages(int count)
    {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i)
            out.push_back(outbound.encrypt("message " + std::to_string(i)));
        return out;
    }

    OutboundGroupSession outbound = OutboundGroupSession::create();
};

TEST_F(MegolmTest, InboundDecryptsEveryMessageWithItsIndex)
{
    const std::string sessionKey = outbound.sessionKey();
    const std::vector<std::string> messages = encryptMessages(5);
    EXPECT_EQ(outbound.messageIndex(), 5u);

    const InboundGroupSession inbound = InboundGroupSession::fromSessionKey(sessionKey);
    EXPECT_EQ(inbound.sessionId(), outbound.sessionId());
    EXPECT_EQ(inbound.firstKnownIndex(), 0u);
    // Out of order, and each one twice: decrypting does not move the ratchet.
    for (const std::uint32_t index : {4u, 0u, 2u, 0u, 3u, 1u, 4u}) {
        const GroupPlaintext plain = inbound.decrypt(messages[index]);
        EXPECT_EQ(plain.messageIndex, index);
        EXPECT_EQ(plain.plaintext, "message " + std::to_string(index));
    }
}

TEST_F(MegolmTest, SessionKeyStartsAtTheCurrentIndex)
{
    const std::vector<std::string> before = encryptMessages(2);
    const InboundGroupSession inbound = InboundGroupSession::fromSessionKey(outbound.sessionKey());
    EXPECT_EQ(inbound.firstKnownIndex(), 2u);
    EXPECT_EQ(inbound.decrypt(outbound.encrypt("later")).messageIndex, 2u);
    expectFailure([&] { inbound.decrypt(before[1]); }, OlmError::Kind::unknownMessageIndex,
                  OlmError::Recovery::requestKeys);
}

TEST_F(MegolmTest, ExportAtReachesFromThatIndexOn)
{
    const InboundGroupSession original = InboundGroupSession::fromSessionKey(outbound.sessionKey());
    const std::vector<std::string> messages = encryptMessages(6);

    const InboundGroupSession imported = InboundGroupSession::fromExport(original.exportAt(3));
    EXPECT_EQ(imported.sessionId(), original.sessionId());
    EXPECT_EQ(imported.firstKnownIndex(), 3u);
    for (std::uint32_t index = 3; index < 6; ++index)
        EXPECT_EQ(imported.decrypt(messages[index]).plaintext, "message " + std::to_string(index));
    for (std::uint32_t index = 0; index < 3; ++index)
        expectFailure([&] { imported.decrypt(messages[index]); }, OlmError::Kind::unknownMessageIndex,
                      OlmError::Recovery::requestKeys);
    expectFailure([&] { imported.exportAt(2); }, OlmError::Kind::unknownMessageIndex,
                  OlmError::Recovery::requestKeys);
    EXPECT_EQ(InboundGroupSession::fromExport(imported.exportAt(5)).firstKnownIndex(), 5u);
}

TEST_F(MegolmTest, DamagedCiphertextIsBadMessage)
{
    const InboundGroupSession inbound = InboundGroupSession::fromSessionKey(outbound.sessionKey());
    std::string ciphertext = outbound.encrypt("secret");
    ciphertext[ciphertext.size() / 2] = ciphertext[ciphertext.size() / 2] == 'A' ? 'B' : 'A';
    const std::string foreign = OutboundGroupSession::create().encrypt("other");

    for (const std::string& message : {ciphertext, foreign, std::string("not base64!"), std::string("AAAA")})
        expectFailure([&] { inbound.decrypt(message); }, OlmError::Kind::badMessage, OlmError::Recovery::requestKeys);
}

TEST_F(MegolmTest, BadRoomKeysAreRefused)
{
    for (const std::string& key : {std::string("not base64!"), std::string("AAAA")}) {
        EXPECT_THROW(InboundGroupSession::fromSessionKey(key), OlmError) << key;
        expectFailure([&] { InboundGroupSession::fromExport(key); }, OlmError::Kind::badSessionKey,
                      OlmError::Recovery::requestKeys);
    }
}

TEST_F(MegolmTest, PicklesKeepBothHalves)
{
    const PickleKey key("megolm pickle key");
    const InboundGroupSession inbound = InboundGroupSession::fromSessionKey(outbound.sessionKey());
    encryptMessages(3);

    OutboundGroupSession restoredOut = OutboundGroupSession::unpickle(outbound.pickle(key), key);
    EXPECT_EQ(restoredOut.sessionId(), outbound.sessionId());
    EXPECT_EQ(restoredOut.messageIndex(), 3u);
    const InboundGroupSession restoredIn = InboundGroupSession::unpickle(inbound.pickle(key), key);
    EXPECT_EQ(restoredIn.decrypt(restoredOut.encrypt("after")).plaintext, "after");

    expectFailure([&] { OutboundGroupSession::unpickle(outbound.pickle(key), PickleKey("wrong")); },
                  OlmError::Kind::badPickle, OlmError::Recovery::checkPickleKey);
    expectFailure([&] { InboundGroupSession::unpickle(inbound.pickle(key), PickleKey("wrong")); },
                  OlmError::Kind::badPickle, OlmError::Recovery::checkPickleKey);
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
