#include "platform/matrix/crypto/olm_account.h"

#include "platform/matrix/crypto/olm_error.h"
#include "platform/matrix/crypto/signed_json.h"

#include <gtest/gtest.h>
#include <olm/olm.h>

#include <vector>

namespace tessaly::platform::matrix::crypto {
namespace {

const PickleKey kKey("a pickle key of thirty-two bytes");

TEST(OlmAccountTest, PickleRoundTripKeepsIdentityAndKeys)
{
    OlmAccountHolder account = OlmAccountHolder::create();
    account.generateOneTimeKeys(3);
    const std::string pickle = account.pickle(kKey);

    const OlmAccountHolder restored = OlmAccountHolder::unpickle(pickle, kKey);
    EXPECT_EQ(restored.identityKeys().curve25519, account.identityKeys().curve25519);
    EXPECT_EQ(restored.identityKeys().ed25519, account.identityKeys().ed25519);
    EXPECT_EQ(restored.oneTimeKeys(), account.oneTimeKeys());
    EXPECT_EQ(pickle.find(account.identityKeys().ed25519), std::string::npos);
}

// The pickle key goes to libolm as it is, so libolm alone opens our pickles.
TEST(OlmAccountTest, PickleOpensWithPlainLibolm)
{
    const OlmAccountHolder account = OlmAccountHolder::create();
    std::string pickle = account.pickle(kKey);

    std::vector<std::uint8_t> memory(olm_account_size());
    ::OlmAccount* raw = olm_account(memory.data());
    ASSERT_NE(olm_unpickle_account(raw, kKey.bytes().data(), kKey.bytes().size(), pickle.data(), pickle.size()),
              olm_error());
    std::string keys(olm_account_identity_keys_length(raw), '\0');
    ASSERT_NE(olm_account_identity_keys(raw, keys.data(), keys.size()), olm_error());
    olm_clear_account(raw);
    EXPECT_NE(keys.find(account.identityKeys().ed25519), std::string::npos);
    EXPECT_NE(keys.find(account.identityKeys().curve25519), std::string::npos);
}

TEST(OlmAccountTest, WrongOrDamagedPickleIsBadPickle)
{
    const std::string pickle = OlmAccountHolder::create().pickle(kKey);
    std::string damaged = pickle;
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';

    for (const auto& [input, key] : {std::pair{pickle, PickleKey("another key")}, std::pair{damaged, kKey},
                                     std::pair{std::string("not base64!"), kKey}}) {
        try {
            OlmAccountHolder::unpickle(input, key);
            ADD_FAILURE() << "unpickled with the wrong key or damaged data";
        } catch (const OlmError& error) {
            EXPECT_EQ(error.kind(), OlmError::Kind::badPickle);
            EXPECT_EQ(error.recovery(), OlmError::Recovery::checkPickleKey);
        }
    }
}

TEST(OlmAccountTest, AccountsHaveTheirOwnIdentity)
{
    const IdentityKeys first = OlmAccountHolder::create().identityKeys();
    const IdentityKeys second = OlmAccountHolder::create().identityKeys();
    EXPECT_NE(first.curve25519, second.curve25519);
    EXPECT_NE(first.ed25519, second.ed25519);
    EXPECT_EQ(first.curve25519.size(), 43u); // unpadded base64 of 32 bytes
}

TEST(OlmAccountTest, SignatureVerifiesWithTheIdentityKeyOnly)
{
    const OlmAccountHolder account = OlmAccountHolder::create();
    const std::string signature = account.sign("{\"a\":1}");
    EXPECT_EQ(signature.size(), 86u); // unpadded base64 of 64 bytes
    EXPECT_TRUE(verifyEd25519(account.identityKeys().ed25519, "{\"a\":1}", signature));
    EXPECT_FALSE(verifyEd25519(account.identityKeys().ed25519, "{\"a\":2}", signature));
    EXPECT_FALSE(verifyEd25519(OlmAccountHolder::create().identityKeys().ed25519, "{\"a\":1}", signature));
}

TEST(OlmAccountTest, OneTimeKeysStayUntilPublished)
{
    OlmAccountHolder account = OlmAccountHolder::create();
    EXPECT_GT(account.maxNumberOfOneTimeKeys(), 0u);
    EXPECT_TRUE(account.oneTimeKeys().empty());

    account.generateOneTimeKeys(5);
    const std::vector<PublicKey> keys = account.oneTimeKeys();
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_NE(keys[0].keyId, keys[1].keyId);
    EXPECT_NE(keys[0].key, keys[1].key);

    account.markKeysAsPublished();
    EXPECT_TRUE(account.oneTimeKeys().empty());
    account.generateOneTimeKeys(2);
    EXPECT_EQ(account.oneTimeKeys().size(), 2u);
}

TEST(OlmAccountTest, FallbackKeyIsUnpublishedUntilMarked)
{
    OlmAccountHolder account = OlmAccountHolder::create();
    EXPECT_FALSE(account.unpublishedFallbackKey());

    account.generateFallbackKey();
    const std::optional<PublicKey> fallback = account.unpublishedFallbackKey();
    ASSERT_TRUE(fallback);
    EXPECT_FALSE(fallback->keyId.empty());
    EXPECT_EQ(fallback->key.size(), 43u);
    EXPECT_TRUE(account.oneTimeKeys().empty());

    account.markKeysAsPublished();
    EXPECT_FALSE(account.unpublishedFallbackKey());
    account.generateFallbackKey();
    ASSERT_TRUE(account.unpublishedFallbackKey());
    EXPECT_NE(account.unpublishedFallbackKey()->key, fallback->key);
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
