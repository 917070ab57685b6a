/*
 * Checks how an Olm account pickle and the counts of what its crypto store held are kept together
 * as one stored text, and how two sets of counts are compared to find a loss. The first two tests
 * work on plain values. The last one goes through the fixture's store, and it also plants and
 * inspects the raw entry in the in-memory storage underneath, so both sides of the store are seen.
 */
#include "core/matrix/matrix_secure_store_keys.h"
#include "core/matrix/olm_account_record.h"
#include "tests/core/matrix/secure_store_fixture.h"

#include "tests/support/await_task.h"

namespace tessaly::core {
namespace {

using testing::awaitTask;

const QString kUser = QStringLiteral("@u:hs1");
// The raw storage key of this user's account, used to reach the entry without going through the
// store.
const QString kOlmEntry = matrix_secure_keys::olmAccount + matrix_secure_keys::userKey(kUser);

TEST(OlmAccountRecordTest, StoredTextsOfThisAndOlderBuildsReadBack)
{
    const struct {
        const char* name;
        QString text;
        OlmAccountRecord record;
    } cases[] = {
        {"a bare pickle of an older build", QStringLiteral("cGlja2xl+/="), {QStringLiteral("cGlja2xl+/="), std::nullopt}},
        {"a record with counts", QStringLiteral(R"({"pickle":"cGlja2xl","olm_sessions":3,"room_keys":12})"),
         {QStringLiteral("cGlja2xl"), CryptoStoreCounts{3, 12}}},
        {"a record with one count missing", QStringLiteral(R"({"pickle":"cGlja2xl","olm_sessions":3})"),
         {QStringLiteral("cGlja2xl"), std::nullopt}},
        {"a record with a negative count", QStringLiteral(R"({"pickle":"cGlja2xl","olm_sessions":-1,"room_keys":2})"),
         {QStringLiteral("cGlja2xl"), std::nullopt}},
    };
    for (const auto& given : cases) {
        const OlmAccountRecord read = OlmAccountRecord::fromStoredText(given.text);
        EXPECT_EQ(read, given.record) << given.name;
        // Writing a record out and reading it again must give the same record. A text whose counts
        // were refused, such as one with -1 sessions, therefore settles as a record without
        // counts.
        EXPECT_EQ(OlmAccountRecord::fromStoredText(read.toStoredText()), read) << given.name;
    }
    // Counts may be absent but the pickle may not. Text that starts like JSON and does not parse
    // throws instead of passing for a bare pickle, and so does an object with counts alone.
    for (const QString& broken : {QStringLiteral("{not json"), QStringLiteral(R"({"olm_sessions":1,"room_keys":1})")})
        EXPECT_THROW(OlmAccountRecord::fromStoredText(broken), std::invalid_argument) << broken.toStdString();
}

TEST(OlmAccountRecordTest, ALossIsWhatTheStoreHoldsLessOfThanWasCounted)
{
    const struct {
        const char* name;
        CryptoStoreCounts kept;
        CryptoStoreCounts now;
        std::optional<CryptoStoreLoss> loss;
    } cases[] = {
        {"the same", {2, 5}, {2, 5}, std::nullopt},
        {"more since", {2, 5}, {4, 9}, std::nullopt},
        {"every session gone", {2, 5}, {0, 0}, CryptoStoreLoss{2, 5}},
        {"only room keys gone", {2, 5}, {3, 1}, CryptoStoreLoss{0, 4}},
        {"only Olm sessions gone", {2, 5}, {1, 5}, CryptoStoreLoss{1, 0}},
    };
    // Each count is compared on its own, and growth in one does not offset the other: {2, 5}
    // against {3, 1} loses 0 sessions and 5 - 1 = 4 room keys. When neither count fell the result
    // is nullopt, not a loss of zeros.
    for (const auto& given : cases)
        EXPECT_EQ(CryptoStoreLoss::between(given.kept, given.now), given.loss) << given.name;
}

class OlmAccountRecordStoreTest : public SecureStoreTest {};

TEST_F(OlmAccountRecordStoreTest, TheCountsTravelWithTheAccountAndABareAccountForgetsThem)
{
    // An item of an older build reads as an account without counts.
    storage.values.insert(kOlmEntry, QStringLiteral("b2xk"));
    EXPECT_EQ(awaitTask(store.getOlmAccountRecord(kUser)), (OlmAccountRecord{QStringLiteral("b2xk"), std::nullopt}));

    const OlmAccountRecord counted{QStringLiteral("bmV3"), CryptoStoreCounts{1, 7}};
    awaitTask(store.storeOlmAccountRecord(counted, kUser));
    EXPECT_EQ(awaitTask(store.getOlmAccountRecord(kUser)), counted);
    EXPECT_EQ(awaitTask(store.getOlmAccount(kUser)), QStringLiteral("bmV3"));

    // A new sign-in's account says nothing of a store it never had.
    awaitTask(store.storeOlmAccount(QStringLiteral("b3RoZXI"), kUser));
    // The bare text replaces the whole entry, so the counts {1, 7} of the earlier account cannot
    // be held against the new one.
    EXPECT_EQ(storage.values.value(kOlmEntry), QStringLiteral("b3RoZXI"));
}

} // namespace
} // namespace tessaly::core
