/*
 * Checks the in-memory parts of read receipts without a server: the debouncer that paces outgoing
 * read markers, and the evidence that remembers who read what. Receipts enter the evidence through
 * record, in the shape sync delivers them, or through hydrate, from the client's own
 * latest-receipt state. They leave as raw rows through snapshot or as readers of one message
 * through readMarkers. Event positions decide which receipts cover an older message. Clocks are
 * lambdas returning fixed or hand-moved times, so results don't depend on when the tests run. The
 * last test feeds a whole sync batch through recordSyncReceipts.
 */
#include "core/rooms/receipts/message_read_evidence.h"
#include "core/rooms/receipts/read_marker_debouncer.h"
#include "core/rooms/receipts/sync_receipts.h"
#include "platform/matrix/sync_changes.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// The evidence takes this as the present, in milliseconds. Receipt times are written as offsets
// from it, so kNow - 50 is past and kNow + 1000 lies in the future.
constexpr qint64 kNow = 1'750'000'000'000;
const QString kRoom = QStringLiteral("!r:hs1");

// Builds the content of an m.receipt event, nested as event id, receipt type, user id, data.
// Without a threadId the thread_id key is left out entirely, and the evidence files such a receipt
// under "global".
Json readReceipt(const std::string& eventId, const std::string& userId, qint64 ts,
                 std::optional<std::string> threadId = std::nullopt)
{
    Json data{{"ts", ts}};
    if (threadId)
        data["thread_id"] = *threadId;
    return {{eventId, {{"m.read", {{userId, data}}}}}};
}

// Picks the rows of one user in one thread key, across rooms and events. The times are sorted so
// that the expectations don't depend on the order in which snapshot lists its rows.
std::vector<qint64> timesOf(const MessageReadEvidence& evidence, const QString& threadKey, const QString& userId)
{
    std::vector<qint64> times;
    for (const ReceiptEntry& row : evidence.snapshot())
        if (row.threadId == threadKey && row.userId == userId)
            times.push_back(row.receiptTs);
    std::sort(times.begin(), times.end());
    return times;
}

TEST(ReadMarkerDebouncerTest, OneMarkerPerRoomAndSecondAndNeverTheSameEventTwice)
{
    // The debouncer's clock reads this variable by reference, so adding to it moves time forward
    // without sleeping.
    std::chrono::steady_clock::time_point now{};
    ReadMarkerDebouncer debouncer([&now] { return now; });
    const QString room = QStringLiteral("!r:hs1");
    EXPECT_FALSE(debouncer.shouldSendNow(room, QString()));
    EXPECT_TRUE(debouncer.shouldSendNow(room, QStringLiteral("$1")));
    // The one-second wait is counted from here. At 400 ms both $2 and $3 are refused, and $3
    // replaces $2 as the pending event, so the newest one is sent when the wait ends.
    debouncer.markSent(room, QStringLiteral("$1"));
    now += 400ms;
    EXPECT_FALSE(debouncer.shouldSendNow(room, QStringLiteral("$2")));
    EXPECT_FALSE(debouncer.shouldSendNow(room, QStringLiteral("$3")));
    EXPECT_EQ(debouncer.pendingEventId(room), QStringLiteral("$3"));
    // Another room is not held back by this one.
    EXPECT_TRUE(debouncer.shouldSendNow(QStringLiteral("!other:hs1"), QStringLiteral("$9")));
    now += 600ms;
    // 400 ms + 600 ms make exactly the full second, so time no longer holds anything back. $1 is
    // refused because it was already sent, while the pending $3 may go and stops being pending.
    EXPECT_FALSE(debouncer.shouldSendNow(room, QStringLiteral("$1")));
    EXPECT_TRUE(debouncer.shouldSendNow(room, QStringLiteral("$3")));
    EXPECT_EQ(debouncer.pendingEventId(room), std::nullopt);
    debouncer.markSent(room, QStringLiteral("$3"));
    // Waiting longer does not make an event that was already sent due again; reset does, since it
    // forgets what was sent.
    now += 10s;
    EXPECT_FALSE(debouncer.shouldSendNow(room, QStringLiteral("$3")));
    debouncer.reset();
    EXPECT_TRUE(debouncer.shouldSendNow(room, QStringLiteral("$3")));
}

TEST(MessageReadEvidenceTest, KeepsTheEarliestAndTheThreeLatestTimesOfAKeyAndIgnoresImpossibleTimes)
{
    MessageReadEvidence evidence([] { return kNow; });
    // Seven times arrive for one key. 0 and kNow + 1000 are dropped as impossible, which leaves
    // five. The earliest, kNow - 50, and the three latest stay, so kNow - 40 is the one that gives
    // way.
    for (const qint64 ts : {kNow - 50, kNow - 40, kNow - 30, kNow - 20, kNow - 10, qint64(0), kNow + 1000})
        evidence.record(kRoom, readReceipt("$e", "@b:hs1", ts));
    EXPECT_EQ(timesOf(evidence, QStringLiteral("global"), QStringLiteral("@b:hs1")),
              (std::vector<qint64>{kNow - 50, kNow - 30, kNow - 20, kNow - 10}));
}

TEST(MessageReadEvidenceTest, ReceiptsAreFiledByThreadAndOnlyPublicOnesCount)
{
    MessageReadEvidence evidence([] { return kNow; });
    evidence.record(kRoom, readReceipt("$e", "@b:hs1", kNow - 5));
    evidence.record(kRoom, readReceipt("$e", "@c:hs1", kNow - 5, "main"));
    evidence.record(kRoom, readReceipt("$e", "@d:hs1", kNow - 5, "$root"));
    // The private receipt has a valid time and user, so its type alone must keep @p out of the
    // filed rows.
    evidence.record(kRoom, {{"$e", {{"m.read.private", {{"@p:hs1", {{"ts", kNow - 5}}}}}}}});
    std::set<std::pair<QString, QString>> filed;
    for (const ReceiptEntry& row : evidence.snapshot())
        filed.insert({row.threadId, row.userId});
    const std::set<std::pair<QString, QString>> expected{{QStringLiteral("global"), QStringLiteral("@b:hs1")},
                                                         {QStringLiteral("main"), QStringLiteral("@c:hs1")},
                                                         {QStringLiteral("$root"), QStringLiteral("@d:hs1")}};
    EXPECT_EQ(filed, expected);
    // A number where the map of users belongs makes record throw instead of being skipped.
    // recordSyncReceipts has to cope with such content for each room.
    EXPECT_THROW(evidence.record(kRoom, {{"$e", {{"m.read", 5}}}}), std::invalid_argument);
}

TEST(MessageReadEvidenceTest, ReadersAreExactForTheirOwnMessageAndCoveringForOlderOnes)
{
    MessageReadEvidence evidence([] { return kNow; });
    evidence.record(kRoom, readReceipt("$old", "@b:hs1", kNow - 100));
    evidence.record(kRoom, readReceipt("$new", "@b:hs1", kNow - 10));
    evidence.record(kRoom, readReceipt("$new", "@me:hs1", kNow - 10));
    evidence.record(kRoom, readReceipt("$new", "@sender:hs1", kNow - 10));
    evidence.record(kRoom, readReceipt("$new", "@c:hs1", kNow - 20));
    // The last field maps event ids to positions, where a smaller number is a newer event: $new is
    // 0 and $old is 1. A receipt on $new therefore also covers $old.
    ReadMarkerQuery query{kRoom, QStringLiteral("$old"), kNow - 200, QStringLiteral("@me:hs1"),
                          QStringLiteral("@sender:hs1"), std::nullopt, true,
                          {{QStringLiteral("$new"), 0}, {QStringLiteral("$old"), 1}}};
    // @b has receipts on both events, and the one on $old itself wins: exact, at kNow - 100. @c
    // read only $new, so it covers $old with that receipt's time, kNow - 20. The user and the
    // sender also read $new but are left out.
    const QHash<QString, MessageReadMarker> expected{{QStringLiteral("@b:hs1"), {kNow - 100, true}},
                                                     {QStringLiteral("@c:hs1"), {kNow - 20, false}}};
    EXPECT_EQ(evidence.readMarkers(query), expected);
    query.sharesReceipts = false;
    EXPECT_TRUE(evidence.readMarkers(query).isEmpty());
}

// Receipts of the client's latest-receipt state of one room.
platform::matrix::LatestReceiptState clientState(platform::matrix::ReceiptsByUser unthreaded,
                                                 platform::matrix::ReceiptsByUser mainThread = {},
                                                 std::map<std::string, platform::matrix::ReceiptsByUser> threads = {})
{
    return {std::move(unthreaded), std::move(mainThread), std::move(threads)};
}

// Smaller is newer, and the numbers may have gaps. $oldest lies behind both others, so a receipt
// on either of them covers it.
const QHash<QString, int> kPositions{{QStringLiteral("$new"), 0}, {QStringLiteral("$mid"), 1},
                                     {QStringLiteral("$oldest"), 9}};

// Who read $oldest, sent by someone else, in the given thread.
QHash<QString, MessageReadMarker> readersOfOldest(const MessageReadEvidence& evidence,
                                                  std::optional<QString> threadRootId = std::nullopt)
{
    const ReadMarkerQuery query{kRoom,        QStringLiteral("$oldest"), std::nullopt, QStringLiteral("@me:hs1"),
                                QStringLiteral("@sender:hs1"), std::move(threadRootId), true, kPositions};
    return evidence.readMarkers(query);
}

TEST(MessageReadEvidenceTest, HydrationRemembersTheClientsReceiptsOnceInTheirScopes)
{
    MessageReadEvidence evidence([] { return kNow; });
    const auto state = clientState({{"@b:hs1", {"$mid", kNow - 50}}}, {{"@c:hs1", {"$new", kNow - 40}}},
                                   {{"$root", {{"@d:hs1", {"$oldest", kNow - 30}}}}});
    // hydrate returns whether it remembered a receipt the evidence did not hold yet.
    EXPECT_TRUE(evidence.hydrate(kRoom, state, kPositions));
    EXPECT_EQ(timesOf(evidence, QStringLiteral("global"), QStringLiteral("@b:hs1")), std::vector<qint64>{kNow - 50});
    EXPECT_EQ(timesOf(evidence, QStringLiteral("main"), QStringLiteral("@c:hs1")), std::vector<qint64>{kNow - 40});
    EXPECT_EQ(timesOf(evidence, QStringLiteral("$root"), QStringLiteral("@d:hs1")), std::vector<qint64>{kNow - 30});
    // The main timeline counts unthreaded and "main" receipts, so @d, who read inside $root, is
    // missing. The query for $root counts unthreaded receipts and those of that thread, so there
    // @c is the one missing.
    const QHash<QString, MessageReadMarker> mainReaders{{QStringLiteral("@b:hs1"), {kNow - 50, false}},
                                                        {QStringLiteral("@c:hs1"), {kNow - 40, false}}};
    EXPECT_EQ(readersOfOldest(evidence), mainReaders);
    const QHash<QString, MessageReadMarker> threadReaders{{QStringLiteral("@b:hs1"), {kNow - 50, false}},
                                                          {QStringLiteral("@d:hs1"), {kNow - 30, true}}};
    EXPECT_EQ(readersOfOldest(evidence, QStringLiteral("$root")), threadReaders);

    EXPECT_FALSE(evidence.hydrate(kRoom, state, kPositions)) << "nothing new the second time";
    EXPECT_FALSE(evidence.hydrate(kRoom, clientState({}), kPositions));
    evidence.clear();
    EXPECT_TRUE(evidence.hydrate(kRoom, state, kPositions)) << "a cleared evidence takes the receipts again";
}

// One receipt recorded from sync, if any, followed by one hydrated from the client. coveringMs is
// the time @b must then show as a reader of $oldest, which reveals which of the two counts as the
// latest.
struct LatestReceiptCase {
    const char* what;
    std::optional<std::pair<std::string, qint64>> recorded;
    platform::matrix::LatestReceipt hydrated;
    qint64 coveringMs;
};

TEST(MessageReadEvidenceTest, AHydratedReceiptBecomesTheLatestOnlyWhenItIsNewer)
{
    // A newer position wins, and for the same event the later time wins. In "an older event", $mid
    // at position 1 cannot replace $new at 0, so kNow - 10 stays. $far has no position to compare,
    // so the recorded receipt stays despite its earlier time.
    const std::vector<LatestReceiptCase> cases{
        {"none yet", std::nullopt, {"$mid", kNow - 50}, kNow - 50},
        {"a newer event", std::pair<std::string, qint64>{"$mid", kNow - 50}, {"$new", kNow - 10}, kNow - 10},
        {"an older event", std::pair<std::string, qint64>{"$new", kNow - 10}, {"$mid", kNow - 50}, kNow - 10},
        {"the same event later", std::pair<std::string, qint64>{"$mid", kNow - 50}, {"$mid", kNow - 20}, kNow - 20},
        {"the same event earlier", std::pair<std::string, qint64>{"$mid", kNow - 20}, {"$mid", kNow - 50}, kNow - 20},
        {"an event without a position", std::pair<std::string, qint64>{"$mid", kNow - 50}, {"$far", kNow - 10},
         kNow - 50},
    };
    for (const LatestReceiptCase& c : cases) {
        MessageReadEvidence evidence([] { return kNow; });
        if (c.recorded)
            evidence.record(kRoom, readReceipt(c.recorded->first, "@b:hs1", c.recorded->second));
        // True in every case, also where the hydrated receipt does not become the latest: it is
        // still a new row to remember.
        EXPECT_TRUE(evidence.hydrate(kRoom, clientState({{"@b:hs1", c.hydrated}}), kPositions)) << c.what;
        const QHash<QString, MessageReadMarker> expected{{QStringLiteral("@b:hs1"), {c.coveringMs, false}}};
        EXPECT_EQ(readersOfOldest(evidence), expected) << c.what;
    }
}

TEST(MessageReadEvidenceTest, AnUnchangedClientReceiptTakesTheLatestPlaceBackFromAnOlderOne)
{
    MessageReadEvidence evidence([] { return kNow; });
    const auto state = clientState({{"@b:hs1", {"$new", kNow - 10}}});
    ASSERT_TRUE(evidence.hydrate(kRoom, state, kPositions));
    // Sync reports an older receipt: it becomes the latest, whatever was there.
    evidence.record(kRoom, readReceipt("$mid", "@b:hs1", kNow - 5));
    // The return value tells about new rows, not about the latest place. Here it is false, yet
    // $new at position 0 takes over again from $mid at 1, although the receipt on $mid has the
    // later time, kNow - 5.
    EXPECT_FALSE(evidence.hydrate(kRoom, state, kPositions)) << "nothing new to remember";
    const QHash<QString, MessageReadMarker> expected{{QStringLiteral("@b:hs1"), {kNow - 10, false}}};
    EXPECT_EQ(readersOfOldest(evidence), expected);
}

TEST(RecordSyncReceiptsTest, ARoomWhoseReceiptsCannotBeReadDoesNotDropTheOtherRooms)
{
    platform::matrix::SyncChanges changes;
    const auto room = [](const char* roomId, Json content) {
        platform::matrix::RoomChanges changed{roomId, "join"};
        changed.receipts.push_back(std::move(content));
        return changed;
    };
    // A string stands where the receipt's data object belongs. The bad room comes first, so an
    // error that ended the loop would also lose !good.
    changes.rooms.push_back(room("!bad:hs1", {{"$e", {{"m.read", {{"@b:hs1", "not a receipt"}}}}}}));
    changes.rooms.push_back(room("!good:hs1", readReceipt("$e", "@b:hs1", kNow - 5)));
    changes.rooms.push_back(room("!left:hs1", readReceipt("$e", "@b:hs1", kNow - 5)));
    // The receipt of this room is well formed; the membership alone keeps it out of both the
    // returned set and the evidence.
    changes.rooms.back().membership = "leave";
    MessageReadEvidence evidence([] { return kNow; });
    EXPECT_EQ(recordSyncReceipts(evidence, changes), QSet<QString>{QStringLiteral("!good:hs1")});
    ASSERT_EQ(evidence.snapshot().size(), 1);
    EXPECT_EQ(evidence.snapshot()[0].roomId, QStringLiteral("!good:hs1"));
}

} // namespace
} // namespace tessaly::core
