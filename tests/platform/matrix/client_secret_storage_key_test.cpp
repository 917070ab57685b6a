#include "platform/matrix/client_secret_storage_key.h"
#include "platform/matrix/crypto/recovery_key.h"
#include "platform/matrix/secret_storage_worker.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using tessaly::testing::awaitTask;

TEST(SecretStorageKeyTest, KeepsItsBytesThroughCopiesAndMovesAndRefusesOtherSizes)
{
    const std::string bytes(32, '\x5a');
    SecretStorageKey key("key-id", bytes);
    EXPECT_EQ(crypto::decodeRecoveryKey(key.recoveryKey()), bytes);
    const SecretStorageKey copy = key;
    const SecretStorageKey moved = std::move(key);
    EXPECT_EQ(copy.bytes(), bytes);
    EXPECT_EQ(moved.bytes(), bytes);
    EXPECT_EQ(moved.keyId(), "key-id");
    EXPECT_TRUE(key.bytes().empty()); // NOLINT(bugprone-use-after-move): the moved-from key is wiped
    EXPECT_THROW(SecretStorageKey("key-id", std::string(31, 'x')), std::invalid_argument);
    EXPECT_THROW(SecretStorageKey("", bytes), std::invalid_argument);
}

TEST(SecretStorageKeyTest, WipeStringClearsTheWholeBuffer)
{
    std::string text = "short secret";
    const char* data = text.data();
    wipeString(text);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(std::string(data, 12), std::string(12, '\0'));
}

TEST(SecretStorageWorkerTest, DerivesOffThreadWhatThePassphraseGivesAndRefusesOtherLengths)
{
    const crypto::Pbkdf2Parameters parameters{"salt-value", 1000, 256};
    const SecretStorageKey key = awaitTask(deriveKeyOffThread("id", "correct horse", parameters));
    EXPECT_EQ(key.keyId(), "id");
    EXPECT_EQ(key.bytes(), crypto::derivePassphraseKey("correct horse", parameters));

    const crypto::Pbkdf2Parameters longKey{"salt-value", 1000, 512};
    EXPECT_THROW(awaitTask(deriveKeyOffThread("id", "correct horse", longKey)), crypto::PassphraseParametersError);
    const crypto::Pbkdf2Parameters noRounds{"salt-value", 0, 256};
    EXPECT_THROW(awaitTask(deriveKeyOffThread("id", "correct horse", noRounds)), crypto::PassphraseParametersError);
}

} // namespace
} // namespace tessaly::platform::matrix
