/*
 * Checks the rules for merging, ageing, reading and serialising receipt entries. Merging takes the
 * stored entries, the newly given ones and the current time, and returns one list ordered by when
 * each entry was first seen. That order matters later, because the plaintext builder makes room by
 * dropping entries from the front.
 */
#include "core/stores/receipt_evidence.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// Passed in as the current time, so ages are exact to the millisecond and no test depends on the
// clock.
constexpr qint64 kNow = 1'750'000'000'000;

ReceiptEntry entry(qint64 receiptTs, qint64 firstSeenMs, const QString& reader = QStringLiteral("@an:hs1"))
{
    return {QStringLiteral("!r:hs1"), QStringLiteral("global"), reader, QStringLiteral("$e"), receiptTs, firstSeenMs};
}

std::vector<qint64> receiptTimes(const std::vector<ReceiptEntry>& entries)
{
    std::vector<qint64> times;
    for (const ReceiptEntry& e : entries)
        times.push_back(e.receiptTs);
    return times;
}

// The four stored entries share one key and already fill it. Adding 50 keeps 10 as the earliest
// and 30, 40, 50 as the latest, so 20 goes; adding 5 makes 5 the earliest and pushes out 10.
TEST(ReceiptEvidenceTest, AKeyKeepsItsEarliestAndItsThreeLatestReceiptTimes)
{
    const std::vector<ReceiptEntry> stored = {entry(10, kNow - 5), entry(20, kNow - 4), entry(30, kNow - 3),
                                              entry(40, kNow - 2)};
    struct Case {
        qint64 added;
        std::vector<qint64> kept;
    };
    const Case cases[] = {
        {50, {10, 30, 40, 50}},
        {5, {5, 20, 30, 40}},
        {25, {10, 25, 30, 40}},
        {20, {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        std::vector<ReceiptEntry> merged = mergeReceipts(stored, {entry(c.added, kNow)}, kNow);
        // The merge result is ordered by first-seen time, which puts the added entry last. Sorting
        // by receipt time lets each case list plain ascending values.
        std::sort(merged.begin(), merged.end(),
                  [](const ReceiptEntry& a, const ReceiptEntry& b) { return a.receiptTs < b.receiptTs; });
        EXPECT_EQ(receiptTimes(merged), c.kept);
    }
    // A receipt time already stored keeps the stored entry and its age.
    const std::vector<ReceiptEntry> again = mergeReceipts(stored, {entry(20, kNow)}, kNow);
    EXPECT_EQ(again, stored);
}

// Both entries of the second reader survive because their receipt times differ under one key,
// while equal times under different readers do not collide. The ages come out as 40, 30, 20, 10
// although the oldest was given last.
TEST(ReceiptEvidenceTest, KeysAreTheFirstFourValuesAndEntriesEndOldestFirst)
{
    const QString binh = QStringLiteral("@binh:hs1");
    const std::vector<ReceiptEntry> merged =
        mergeReceipts({entry(1, kNow - 10), entry(1, kNow - 30, binh)},
                      {entry(2, kNow - 20, binh), entry(1, kNow - 40, QStringLiteral("@chi:hs1"))}, kNow);
    std::vector<qint64> ages;
    for (const ReceiptEntry& e : merged)
        ages.push_back(kNow - e.firstSeenMs);
    EXPECT_EQ(ages, (std::vector<qint64>{40, 30, 20, 10}));
}

TEST(ReceiptEvidenceTest, StoredEntriesOlderThanThirtyDaysGo)
{
    const qint64 limit = EncryptedReceiptStore::kMaxAgeMs;
    // The age limit is inclusive: a stored entry exactly at the limit stays and one a millisecond
    // older goes.
    const std::vector<ReceiptEntry> merged =
        mergeReceipts({entry(1, kNow - limit), entry(2, kNow - limit - 1)}, {entry(3, kNow - limit - 5)}, kNow);
    // Given entries are new evidence and stay; they age out from the next save on.
    EXPECT_EQ(receiptTimes(merged), (std::vector<qint64>{3, 1}));
}

TEST(ReceiptEvidenceTest, OnlySixValuedEntriesOfTheRightTypesAreRead)
{
    EXPECT_EQ(receiptEntryFromJson(receiptEntryToJson(entry(7, 8))), entry(7, 8));
    // Each text is valid JSON, so a rejection comes from the shape or the value types: five
    // values, seven values, a number as room, a string as time, a fraction, an object.
    const char* invalid[] = {
        R"(["!r","global","@a","$e",1])",
        R"(["!r","global","@a","$e",1,2,3])",
        R"([5,"global","@a","$e",1,2])",
        R"(["!r","global","@a","$e","1",2])",
        R"(["!r","global","@a","$e",1,2.5])",
        R"({"room":"!r"})",
    };
    for (const char* text : invalid)
        EXPECT_EQ(receiptEntryFromJson(StoreJson::parse(text)), std::nullopt) << text;
}

TEST(ReceiptEvidenceTest, ThePlaintextIsTheHeaderWithTheNewestEntriesThatFit)
{
    const std::vector<ReceiptEntry> entries = {entry(1, 100), entry(2, 200), entry(3, 300)};
    const ReceiptPlaintext plaintext(QStringLiteral("ns"), 4, entries);
    const QByteArray all = plaintext.build(0);
    // The expected text has owner before generation, so members must be added in this order for
    // the dumps to match.
    StoreJson expected = StoreJson::object();
    expected["owner"] = "ns";
    expected["generation"] = 4;
    expected["receipts"] = StoreJson::array();
    for (const ReceiptEntry& e : entries)
        expected["receipts"].push_back(receiptEntryToJson(e));
    EXPECT_EQ(all.toStdString(), expected.dump());

    const qsizetype full = all.size();
    // fit returns how many of the oldest entries to leave out, and build takes that number. One
    // byte less than the full size already costs a whole entry.
    EXPECT_EQ(plaintext.fit(full), 0);
    EXPECT_EQ(plaintext.fit(full - 1), 1);
    expected["receipts"].erase(0);
    EXPECT_EQ(plaintext.build(1).toStdString(), expected.dump());
    EXPECT_EQ(plaintext.fit(qsizetype(expected.dump().size())), 1);
    // Even the bare header is 43 bytes, so a limit of 10 cannot be met; fit then answers with the
    // entry count, 3, and build yields an empty list.
    EXPECT_EQ(plaintext.fit(10), 3);
    EXPECT_EQ(plaintext.build(3).toStdString(), R"({"owner":"ns","generation":4,"receipts":[]})");
}

} // namespace
} // namespace tessaly::core
