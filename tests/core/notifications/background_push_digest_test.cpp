/*
 * Checks the record of push events and the notification text summed up from it. Entries pair an
 * event id with its room and time; they are read from and written to a JSON object and pruned by
 * age and number. Recording or clearing an event returns the digest that results, or nothing once
 * no event is left. The first two tests work on plain values, the last one through a temporary
 * preferences store.
 */
#include "core/notifications/background_push_digest.h"

#include "tests/core/temporary_preferences.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

namespace digest = BackgroundPushDigest;
const QString kStoredDigestKey = QStringLiteral("veska_background_push_digest_v1");
constexpr qint64 kDigestNow = 1'700'000'000'000;

TEST(BackgroundPushDigestTest, DecodesOnlyWellFormedMembers)
{
    // A bad member is dropped alone and its neighbours stay: $b has its time as a string, $c has
    // an empty room and $d is not an object. $e has its keys the other way round and still counts.
    const digest::Entries entries = digest::decodeEntries(
        QStringLiteral(R"({"$a":{"r":"!x","t":5},"$b":{"r":"!x","t":"6"},"$c":{"r":"","t":7},"$d":3,"$e":{"t":8,"r":"!y"}})"));
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0].first, QStringLiteral("$a"));
    EXPECT_EQ(entries[1].second.roomId, QStringLiteral("!y"));
    // Valid JSON that is not an object and text that is not JSON both give an empty list instead
    // of an error.
    EXPECT_TRUE(digest::decodeEntries(QStringLiteral("[1,2]")).empty());
    EXPECT_TRUE(digest::decodeEntries(QStringLiteral("{nope")).empty());
    // Written back with r before t whatever order was read, so equal entries give equal text.
    EXPECT_EQ(digest::encodeEntries(entries), QStringLiteral(R"({"$a":{"r":"!x","t":5},"$e":{"r":"!y","t":8}})"));
}

TEST(BackgroundPushDigestTest, PrunesToTwoHoursAndTheFiftyNewest)
{
    digest::Entries entries;
    // One millisecond past the lifetime is too old, while an age of exactly the lifetime still
    // passes, and so does a time in the future.
    entries.emplace_back(QStringLiteral("$old"), digest::DigestEntry{QStringLiteral("!r"), kDigestNow - digest::kEntryLifetimeMs - 1});
    entries.emplace_back(QStringLiteral("$edge"), digest::DigestEntry{QStringLiteral("!r"), kDigestNow - digest::kEntryLifetimeMs});
    entries.emplace_back(QStringLiteral("$future"), digest::DigestEntry{QStringLiteral("!r"), kDigestNow + 60'000});
    // These 49, with $edge and $future, make 51 entries young enough to keep, one over the limit
    // of 50. Times rise with the index, so $0 is the oldest of them, and it ends up last because
    // the result runs from newest to oldest.
    for (int i = 0; i < 49; ++i)
        entries.emplace_back(QStringLiteral("$%1").arg(i), digest::DigestEntry{QStringLiteral("!r"), kDigestNow - 1'000 + i});
    const digest::Entries pruned = digest::pruneEntries(entries, kDigestNow);
    ASSERT_EQ(pruned.size(), 50U);
    EXPECT_EQ(pruned.front().first, QStringLiteral("$future"));
    EXPECT_EQ(pruned.back().first, QStringLiteral("$0")) << "the 2-hour-old edge is the 51st and goes";
}

TEST(BackgroundPushDigestTest, RecordsClearsAndSummarises)
{
    tessaly::testing::TemporaryPreferences prefs;
    EXPECT_EQ(digest::record(QStringLiteral("$1"), QStringLiteral("!a"))->text, QStringLiteral("Bạn có tin nhắn mới"));
    // Recording the same event again must not count twice: the next new event brings the total to
    // 2, not 3.
    digest::record(QStringLiteral("$1"), QStringLiteral("!a"));
    EXPECT_EQ(digest::record(QStringLiteral("$2"), QStringLiteral("!a"))->text, QStringLiteral("2 tin nhắn mới"));
    const auto three = digest::record(QStringLiteral("$3"), QStringLiteral("!b"));
    // The number of rooms enters the text only when there is more than one.
    EXPECT_EQ(three->text, QStringLiteral("3 tin nhắn mới trong 2 cuộc trò chuyện"));
    EXPECT_EQ(three->roomIds.size(), 2);
    EXPECT_TRUE(digest::containsEvent(QStringLiteral("!a"), QStringLiteral("$1")));
    EXPECT_FALSE(digest::containsEvent(QStringLiteral("!b"), QStringLiteral("$1")));

    EXPECT_EQ(digest::clearEvent(QStringLiteral("!b"), QStringLiteral("$1"))->eventCount, 3) << "another room's event stays";
    // Room !a holds $1 and $2, so clearing it takes the total from 3 to 1 and leaves $3 alone.
    EXPECT_EQ(digest::clearRoom(QStringLiteral("!a"))->eventCount, 1);
    EXPECT_TRUE(digest::isOnlyEvent(QStringLiteral("!b"), QStringLiteral("$3")));
    EXPECT_EQ(digest::clearEvent(QStringLiteral("!b"), QStringLiteral("$3")), std::nullopt);
    // An empty digest removes its key from the store instead of leaving an empty object behind.
    EXPECT_FALSE(prefs.store().contains(kStoredDigestKey));
}

} // namespace
} // namespace tessaly::core
