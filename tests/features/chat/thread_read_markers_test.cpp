/*
 * Checks the opened markers of threads without a server, from the stored entry up to the marking
 * functions. The store keeps one preferences entry per user, a JSON object of root ids and
 * milliseconds. The memory holds times for the running process and decides whether a pair may
 * still be looked up. A marking for a known user writes to both, and the room's summaries are then
 * invalidated. Preferences are temporary per test, but the shared memory has to be cleared by the
 * fixture.
 */
#include "core/rooms/matrix_room_service.h"
#include "features/chat/thread_state/thread_opened_memory.h"
#include "features/chat/thread_state/thread_read_marker_store.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/chat/fake_thread_summaries.h"
#include "tests/support/await_task.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using testing::awaitTask;

const QString kUser = QStringLiteral("@an:example.org");
const QString kRoom = QStringLiteral("!room:example.org");
// Fixed in UTC, so the instant is the same in any time zone of the machine: 1717243200000 ms since
// the epoch.
const QDateTime kNoon(QDate(2024, 6, 1), QTime(12, 0), QTimeZone::utc());

ThreadReadMarkerStore& store()
{
    return ThreadReadMarkerStore::instance();
}

class ThreadReadMarkerStoreTest : public ::testing::Test {
protected:
    // Writes the raw text past the store, to set up entries that the store would not write itself.
    void putEntry(const QString& json) { prefs_.store().setString(ThreadReadMarkerStore::storageKeyForUser(kUser), json); }

    testing::TemporaryPreferences prefs_;
};

TEST_F(ThreadReadMarkerStoreTest, TheKeyIsThePaddedBase64UrlOfTheTrimmedUserId)
{
    // The first id has 15 UTF-8 bytes, a multiple of three, and needs no padding. The third has 13
    // and ends in "==", the fourth has 20 and ends in "=". Their ">?" gives the '-' and '_' that
    // stand for '+' and '/' in the URL alphabet.
    const struct {
        QString userId;
        const char* key;
    } cases[] = {
        {QStringLiteral("@an:example.org"), "veska_thread_last_opened_QGFuOmV4YW1wbGUub3Jn"},
        {QStringLiteral("  @an:example.org \n"), "veska_thread_last_opened_QGFuOmV4YW1wbGUub3Jn"},
        {QStringLiteral("@thư>?:ví.v"), "veska_thread_last_opened_QHRoxrA-Pzp2w60udg=="},
        {QStringLiteral("@đạt>?:ví.dụ.v"), "veska_thread_last_opened_QMSR4bqhdD4_OnbDrS5k4bulLnY="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThreadReadMarkerStore::storageKeyForUser(c.userId), QString::fromUtf8(c.key)) << c.key;
}

TEST_F(ThreadReadMarkerStoreTest, AMarkerOnlyMovesForward)
{
    store().markOpened(QStringLiteral("$root"), kNoon, kUser);
    // A minute earlier than the marker, so this write changes nothing.
    store().markOpened(QStringLiteral("$root"), kNoon.addSecs(-60), kUser);
    EXPECT_EQ(store().getOpenedAt(QStringLiteral("$root"), kUser), kNoon);
    // Ids are trimmed when reading too, so padded ones find the same marker.
    EXPECT_EQ(store().getOpenedAt(QStringLiteral(" $root "), QStringLiteral(" ") + kUser), kNoon);

    // One millisecond is enough to move the marker, so times must not be rounded to seconds.
    store().markOpened(QStringLiteral("$root"), kNoon.addMSecs(1), kUser);
    EXPECT_EQ(store().getOpenedAt(QStringLiteral("$root"), kUser), kNoon.addMSecs(1));
    // Times come back in local time. They still equal the UTC constants above, as QDateTime
    // compares instants.
    EXPECT_EQ(store().getOpenedAt(QStringLiteral("$root"), kUser)->timeSpec(), Qt::LocalTime);
    EXPECT_FALSE(store().getOpenedAt(QStringLiteral("$other"), kUser));
}

TEST_F(ThreadReadMarkerStoreTest, BlankIdsStoreAndFindNothing)
{
    store().markOpened(QStringLiteral("$root"), kNoon, QStringLiteral("  "));
    store().markOpened(QStringLiteral(" "), kNoon, kUser);
    // No entry is written at all, not even an empty one under a blank user.
    EXPECT_TRUE(prefs_.store().keys().isEmpty());
    EXPECT_FALSE(store().getOpenedAt(QString(), kUser));
    EXPECT_FALSE(store().getOpenedAt(QStringLiteral("$root"), QString()));
}

TEST_F(ThreadReadMarkerStoreTest, AnEntryKeepsOnlyRootsWithNumbersTruncated)
{
    // The fraction of $a is cut off, not rounded: 1717243200123.9 reads as 1717243200123. The
    // value of $b has only digits but is a string, so it is no marker.
    putEntry(QStringLiteral(R"({"$a": 1717243200123.9, "  ": 5, "$b": "1717243200000", "$c": 1e300})"));
    EXPECT_EQ(store().getOpenedAt(QStringLiteral("$a"), kUser), QDateTime::fromMSecsSinceEpoch(1717243200123));
    EXPECT_FALSE(store().getOpenedAt(QStringLiteral("$b"), kUser));
    EXPECT_FALSE(store().getOpenedAt(QStringLiteral("$c"), kUser)) << "no time that far out";

    // A rewrite keeps the readable marker and drops the others.
    store().markOpened(QStringLiteral("$d"), kNoon, kUser);
    // Marking $d must carry $a over, since all markers of a user share one entry.
    EXPECT_EQ(store().getOpenedAt(QStringLiteral("$a"), kUser), QDateTime::fromMSecsSinceEpoch(1717243200123));
    EXPECT_EQ(store().getOpenedAt(QStringLiteral("$d"), kUser), kNoon);
}

TEST_F(ThreadReadMarkerStoreTest, AnUnreadableEntryHoldsNoMarkerAndIsReplacedByTheNextWrite)
{
    // The last two are valid JSON but no objects, and count as unreadable too. Each pass
    // overwrites the entry, so the marking after the loop meets 17 and has to replace it.
    for (const char* raw : {"", "   ", "{not json", "[1, 2]", "17"}) {
        putEntry(QString::fromUtf8(raw));
        EXPECT_FALSE(store().getOpenedAt(QStringLiteral("$a"), kUser)) << raw;
    }
    store().markOpened(QStringLiteral("$a"), kNoon, kUser);
    EXPECT_EQ(store().getOpenedAt(QStringLiteral("$a"), kUser), kNoon);
}

TEST_F(ThreadReadMarkerStoreTest, ClearingAUserLeavesTheOthersMarkers)
{
    const QString other = QStringLiteral("@binh:example.org");
    store().markOpened(QStringLiteral("$a"), kNoon, kUser);
    // The same root for both users, so only the user's entry can keep the two markers apart.
    store().markOpened(QStringLiteral("$a"), kNoon, other);
    store().clearForUser(kUser);
    EXPECT_FALSE(store().getOpenedAt(QStringLiteral("$a"), kUser));
    EXPECT_EQ(store().getOpenedAt(QStringLiteral("$a"), other), kNoon);
}

TEST(ThreadOpenedMemoryTest, APairIsLookedUpOnceUntilTheMemoryIsCleared)
{
    // A local object, so its claims and times do not reach the shared instance.
    ThreadOpenedMemory memory;
    EXPECT_TRUE(memory.claimLookup(kUser, QStringLiteral("$a")));
    EXPECT_FALSE(memory.claimLookup(kUser, QStringLiteral("$a")));
    // A marking fills the memory: the stored marker is not read any more.
    memory.remember(kUser, QStringLiteral("$b"), kNoon);
    EXPECT_FALSE(memory.claimLookup(kUser, QStringLiteral("$b")));
    // Unlike the store, the memory accepts an earlier time: 12:00:00 gives way to 11:59:55.
    memory.remember(kUser, QStringLiteral("$b"), kNoon.addSecs(-5));
    EXPECT_EQ(memory.openedAt(kUser, QStringLiteral("$b")), kNoon.addSecs(-5)) << "the last marking wins";
    EXPECT_FALSE(memory.openedAt(QStringLiteral("@binh:example.org"), QStringLiteral("$b")));

    memory.clear();
    EXPECT_FALSE(memory.openedAt(kUser, QStringLiteral("$b")));
    // Clearing drops the claims along with the times; otherwise a forgotten pair could never be
    // looked up again.
    EXPECT_TRUE(memory.claimLookup(kUser, QStringLiteral("$a")));
}

// The marking without a room service (none is created in this process):
// nothing goes to a server, the rest is the same.
class ThreadReadMarkingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With a service the marking could send receipts and take its user when the providers know
        // none. A failure here keeps the test body from running.
        ASSERT_EQ(core::MatrixRoomService::existing(), nullptr);
        ThreadOpenedMemory::instance().clear();
    }

    void signInAs(std::optional<QString> userId) { fake_.signInAs(std::move(userId)); }
    ThreadReadView view() { return fake_.view(); }
    // Asks for kUser whoever is signed in, so a time kept under another id shows up as missing.
    static std::optional<QDateTime> remembered(const QString& rootId)
    {
        return ThreadOpenedMemory::instance().openedAt(kUser, rootId);
    }

    testing::TemporaryPreferences prefs_;
    FakeThreadReadView fake_;
    // Refers into fake_ and must stay declared after it, because members are initialised in order
    // of declaration.
    FakeThreadSummaries& summaries_ = fake_.summaries;
};

TEST_F(ThreadReadMarkingTest, OpeningAThreadMarksItNowInMemoryAndStorage)
{
    signInAs(kUser);
    const QDateTime before = QDateTime::currentDateTime();
    awaitTask(markThreadOpened(view(), kRoom, QStringLiteral("$root"), QStringLiteral("$reply")));
    const std::optional<QDateTime> opened = remembered(QStringLiteral("$root"));
    ASSERT_TRUE(opened);
    EXPECT_GE(*opened, before);
    EXPECT_LE(*opened, QDateTime::currentDateTime());
    // Memory and storage must hold the same instant, so one clock reading has to serve both.
    EXPECT_EQ(store().getOpenedAt(QStringLiteral("$root"), kUser), opened);
    EXPECT_EQ(summaries_.invalidated, QStringList{kRoom});

    awaitTask(refreshOpenThreadReceipt(view(), kRoom, QStringLiteral("$root")));
    // Not strictly greater: both markings can fall within the same millisecond. An empty result
    // would fail, as it orders before any time.
    EXPECT_GE(remembered(QStringLiteral("$root")), opened);
    // The outer parentheses keep the macro from splitting its arguments at the comma in the
    // braces.
    EXPECT_EQ(summaries_.invalidated, (QStringList{kRoom, kRoom}));
}

TEST_F(ThreadReadMarkingTest, WithoutAKnownUserNothingIsMarkedButTheSummariesAreRecomputed)
{
    signInAs(std::nullopt);
    awaitTask(markThreadOpened(view(), kRoom, QStringLiteral("$root")));
    // Asks under an empty user id, where a marking that ignored the missing user could have left
    // its time.
    EXPECT_FALSE(ThreadOpenedMemory::instance().openedAt(QString(), QStringLiteral("$root")));
    EXPECT_TRUE(prefs_.store().keys().isEmpty());
    EXPECT_EQ(summaries_.invalidated, QStringList{kRoom});
}

TEST_F(ThreadReadMarkingTest, MarkingAllTakesOnlyTheUnreadThreads)
{
    signInAs(kUser);
    // $a and $c are unread, which makes the count 2. The latest reply of $c is unknown, yet it is
    // marked all the same.
    summaries_.threads = {{QStringLiteral("$a"), QStringLiteral("$a-reply"), true},
                          {QStringLiteral("$b"), QStringLiteral("$b-reply"), false},
                          {QStringLiteral("$c"), std::nullopt, true}};
    EXPECT_EQ(awaitTask(markAllThreadsOpened(view(), kRoom)), 2);
    EXPECT_TRUE(remembered(QStringLiteral("$a")));
    EXPECT_FALSE(remembered(QStringLiteral("$b")));
    EXPECT_TRUE(remembered(QStringLiteral("$c")));
    EXPECT_EQ(store().getOpenedAt(QStringLiteral("$c"), kUser), remembered(QStringLiteral("$c")));
    // One invalidation for the whole call, not one for each marked thread.
    EXPECT_EQ(summaries_.invalidated, QStringList{kRoom});
}

TEST_F(ThreadReadMarkingTest, ARoomWhoseOnlyThreadEndsWithTheUsersReplyMarksNothing)
{
    signInAs(kUser);
    summaries_.threads = {{QStringLiteral("$a"), QStringLiteral("$own-reply"), false}};
    EXPECT_EQ(awaitTask(markAllThreadsOpened(view(), kRoom)), 0);
    EXPECT_FALSE(remembered(QStringLiteral("$a")));
    // With nothing marked there is nothing to recompute, unlike a single marking, which
    // invalidates even without a user.
    EXPECT_TRUE(summaries_.invalidated.isEmpty());
}

TEST_F(ThreadReadMarkingTest, WithoutARoomServiceTheDirectMarkingMarksNothing)
{
    // This marking finds its threads through the room service, so without one it returns zero.
    EXPECT_EQ(awaitTask(markAllRoomThreadsOpenedDirect(kRoom)), 0);
}

TEST_F(ThreadReadMarkingTest, TheAccountSwitchEmptiesTheMemoryButNotTheStoredMarkers)
{
    signInAs(kUser);
    awaitTask(markThreadOpened(view(), kRoom, QStringLiteral("$root")));
    ASSERT_TRUE(remembered(QStringLiteral("$root")));
    resetThreadReadStateForAccountSwitch();
    EXPECT_FALSE(remembered(QStringLiteral("$root")));
    // The marking had used up the lookup of this pair. The reset frees it, so the stored marker
    // checked below can be read into memory again.
    EXPECT_TRUE(ThreadOpenedMemory::instance().claimLookup(kUser, QStringLiteral("$root")));
    EXPECT_TRUE(store().getOpenedAt(QStringLiteral("$root"), kUser));
}

} // namespace
} // namespace tessaly::features::chat
