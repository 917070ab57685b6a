#include "platform/matrix/crypto/cross_signing_seeds.h"

#include "platform/matrix/crypto/secret_storage.h"
#include "tests/platform/matrix/crypto/crypto_test_values.h"

#include <gtest/gtest.h>

namespace tessaly::platform::matrix::crypto {
namespace {

using testing::kAlice;

TEST(CrossSigningSeedsTest, OpenOnlyWithThePickleKeyTheyWereSealedWith)
{
    const CrossSigningKeys keys = CrossSigningKeys::generate(kAlice);
    const PickleKey pickleKey("the pickle key");
    const StoredCrossSigningSeeds sealed = sealCrossSigningSeeds(keys, pickleKey);

    const CrossSigningKeys opened = openCrossSigningSeeds(sealed, kAlice, pickleKey);
    EXPECT_EQ(opened.userId(), kAlice);
    for (const KeyUsage usage : {KeyUsage::master, KeyUsage::selfSigning, KeyUsage::userSigning})
        EXPECT_EQ(opened.key(usage).publicKey(), keys.key(usage).publicKey()) << usageName(usage);

    EXPECT_THROW(openCrossSigningSeeds(sealed, kAlice, PickleKey("another key")), SecretStorageError);
    // Each seed is bound to its place: swapped seeds do not open.
    StoredCrossSigningSeeds swapped = sealed;
    std::swap(swapped.master, swapped.selfSigning);
    EXPECT_THROW(openCrossSigningSeeds(swapped, kAlice, pickleKey), SecretStorageError);
    StoredCrossSigningSeeds damaged = sealed;
    damaged.userSigning = "not sealed at all";
    EXPECT_THROW(openCrossSigningSeeds(damaged, kAlice, pickleKey), SecretStorageError);
}

} // namespace
} // namespace tessaly::platform::matrix::crypto
