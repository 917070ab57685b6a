/*
 * Searches stored rooms through MessageSearchService, either all joined rooms at once or a single
 * room, and checks the flags that tell a complete result from a cut or cancelled one. Each test
 * fills rooms by feeding sync answers to the fixture, creates a service on the fixture's client
 * and waits for the returned task. Whether a room's creation event is stored decides if the room
 * counts as read to its start. Rooms stay in the fixture for the rest of a test, so later searches
 * see earlier rooms unless these are left.
 */
#include "core/rooms/people/search/message_search_service.h"
#include "tests/core/rooms/stored_room_fixture.h"
#include "tests/core/rooms/synced_rooms.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using testing::awaitTask;
using testing::roomEvent;
using testing::textEvent;

// Stored rooms of a client that is not signed in: only the device's messages are searched.
class StoredMessageSearchTest : public ::testing::Test {
protected:
    // A room whose store reaches back to its creation event, or does not.
    void room(const std::string& roomId, std::vector<Json> messages, bool fromCreation)
    {
        // The creation event goes in first, as the oldest of the timeline; finding it tells the
        // service that nothing earlier exists.
        Json timeline = Json::array();
        if (fromCreation)
            timeline.push_back(roomEvent("$create" + roomId, "m.room.create", "@an:hs", 1, Json::object(), ""));
        for (Json& message : messages)
            timeline.push_back(std::move(message));
        rooms_.sync(roomId, {{"timeline", {{"events", timeline}}}});
    }

    std::shared_ptr<MessageSearchService> service(std::function<bool()> isStale = [] { return false; })
    {
        return std::make_shared<MessageSearchService>(rooms_.client(), std::move(isStale));
    }

    testing::SyncedRooms rooms_;
};

QStringList eventIds(const QList<MessageSearchHit>& hits)
{
    QStringList ids;
    for (const MessageSearchHit& hit : hits)
        ids.append(hit.eventId);
    return ids;
}

TEST_F(StoredMessageSearchTest, AllRoomsAreSearchedNewestFirstAndPartialWhenARoomOrTheLimitCutsItShort)
{
    // Times interleave across the rooms: 10 and 40 here, 30 in the next. The expected order $a2,
    // $b1, $a1 comes from sorting the merged hits, not from joining the rooms' lists.
    room("!a:hs", {textEvent("$a1", "@an:hs", 10, "họp A1"), textEvent("$a2", "@an:hs", 40, "hop A2")}, true);
    room("!b:hs", {textEvent("$b1", "@an:hs", 30, "HỌP B1"), textEvent("$b2", "@an:hs", 20, "khác")}, true);
    // The newest match is in a room that was left, so it would head the list if such rooms were
    // searched.
    rooms_.sync("!left:hs", {{"timeline", {{"events", {textEvent("$l1", "@an:hs", 50, "họp đã rời")}}}}}, "leave");
    const auto search = service();

    // Three messages match. A limit of exactly 3 loses nothing and is not partial; 2 drops $a1 and
    // is. With 0 there are no hits, but the result is still partial.
    const struct {
        int limit;
        QStringList ids;
        bool partial;
    } cases[] = {
        {10, {"$a2", "$b1", "$a1"}, false},
        {3, {"$a2", "$b1", "$a1"}, false},
        {2, {"$a2", "$b1"}, true},
        {0, {}, true},
    };
    for (const auto& c : cases) {
        const MessageSearchResult result = awaitTask(search->searchAllRooms({}, c.limit, QStringLiteral(" hop ")));
        EXPECT_EQ(eventIds(result.hits), c.ids) << c.limit;
        EXPECT_EQ(result.partial, c.partial) << c.limit;
        EXPECT_FALSE(result.cancelled) << c.limit;
    }

    room("!c:hs", {textEvent("$c1", "@an:hs", 25, "họp C1")}, false);
    // A callback that gives no answer does not cancel; the search runs to its end.
    const auto noAnswer = []() -> std::optional<bool> { return std::nullopt; };
    const MessageSearchResult withUnfinishedRoom = awaitTask(search->searchAllRooms(noAnswer, 10, QStringLiteral("họp")));
    EXPECT_EQ(eventIds(withUnfinishedRoom.hits), (QStringList{"$a2", "$b1", "$c1", "$a1"}));
    EXPECT_TRUE(withUnfinishedRoom.partial) << "a room stored without its start";
}

TEST_F(StoredMessageSearchTest, ASearchOfAllRoomsReadsAtMost2000StoredEventsOfARoom)
{
    const auto search = service();
    // Events are counted from the newest. With 2000, the creation event is the last one read and
    // the room is complete. With 2001, the 2000 messages use up the limit before the creation
    // event, so the result is partial.
    for (const int events : {MessageSearchService::kAllRoomsEventLimit, MessageSearchService::kAllRoomsEventLimit + 1}) {
        const std::string roomId = "!r" + std::to_string(events) + ":hs";
        std::vector<Json> messages;
        // With the creation event first, the room's start is event number `events`.
        for (int i = 1; i < events; ++i)
            messages.push_back(textEvent("$" + std::to_string(events) + "-" + std::to_string(i), "@an:hs", i, "họp"));
        room(roomId, std::move(messages), true);
        // 5000 is above the hits of either pass, so the hit limit cannot be what makes the result
        // partial.
        const MessageSearchResult result = awaitTask(search->searchAllRooms({}, 5000, QStringLiteral("họp")));
        // Leaving takes the room out of the next search; otherwise its 1999 hits would add to the
        // second pass's 2000.
        rooms_.sync(roomId, Json::object(), "leave");
        EXPECT_EQ(result.partial, events > MessageSearchService::kAllRoomsEventLimit) << events;
        EXPECT_EQ(result.hits.size(), events - 1) << events << ": every message read";
    }
}

TEST_F(StoredMessageSearchTest, ASearchOfAllRoomsEndsCancelledWithoutHits)
{
    room("!a:hs", {textEvent("$a1", "@an:hs", 10, "họp")}, true);
    const auto cancelledByCaller = []() -> std::optional<bool> { return true; };
    const MessageSearchResult result = awaitTask(service()->searchAllRooms(cancelledByCaller, 10, QStringLiteral("họp")));
    EXPECT_TRUE(result.cancelled);
    EXPECT_TRUE(result.hits.isEmpty());

    const MessageSearchResult stale = awaitTask(service([] { return true; })->searchAllRooms({}, 10, QStringLiteral("họp")));
    EXPECT_TRUE(stale.cancelled);
    // One character after trimming is no query: the answer is empty and finished, neither
    // cancelled nor partial.
    const MessageSearchResult tooShort = awaitTask(service()->searchAllRooms({}, 10, QStringLiteral(" h ")));
    EXPECT_FALSE(tooShort.cancelled || tooShort.partial || !tooShort.hits.isEmpty());
}

TEST_F(StoredMessageSearchTest, ARoomStoredFromItsStartIsOnePageAndNeedsNoServer)
{
    room("!a:hs", {textEvent("$a1", "@an:hs", 10, "họp một"), textEvent("$a2", "@an:hs", 20, "họp hai")}, true);
    const auto search = service();
    const MessageSearchPage page = awaitTask(search->searchRoom(QStringLiteral("!a:hs"), QStringLiteral("họp")));
    EXPECT_EQ(eventIds(page.hits), (QStringList{"$a2", "$a1"}));
    EXPECT_TRUE(page.reachedStart);
    EXPECT_FALSE(page.cancelled);
    // With the start reached nothing is left to fetch, so the page hands out neither a
    // continuation nor a token.
    EXPECT_EQ(page.continuation, nullptr);
    EXPECT_EQ(page.nextBatch, std::nullopt);
    EXPECT_EQ(page.oldestTimestamp, QDateTime::fromMSecsSinceEpoch(1, Qt::UTC)) << "the creation event counts";

    // Unusable queries report the start as reached, so a caller that pages until then stops at
    // once.
    for (const char* query : {"h", "  "}) {
        const MessageSearchPage empty = awaitTask(search->searchRoom(QStringLiteral("!a:hs"), QString::fromUtf8(query)));
        EXPECT_TRUE(empty.reachedStart && !empty.cancelled && empty.hits.isEmpty()) << query;
    }
    const MessageSearchPage unknown = awaitTask(search->searchRoom(QStringLiteral("!nowhere:hs"), QStringLiteral("họp")));
    EXPECT_TRUE(unknown.reachedStart && !unknown.cancelled && unknown.hits.isEmpty());
}

TEST_F(StoredMessageSearchTest, ATokenWithoutItsContinuationIsRefused)
{
    room("!a:hs", {textEvent("$a1", "@an:hs", 10, "họp")}, true);
    // Room and query are valid, which leaves the token as the sole cause. A catch, unlike
    // EXPECT_THROW, gives access to the text.
    try {
        awaitTask(service()->searchRoom(QStringLiteral("!a:hs"), QStringLiteral("họp"), {}, QStringLiteral("t1")));
        ADD_FAILURE() << "a token alone was taken";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Use page.continuation to continue a search");
    }
}

TEST_F(StoredMessageSearchTest, AfterDisposeEverySearchIsCancelled)
{
    room("!a:hs", {textEvent("$a1", "@an:hs", 10, "họp")}, true);
    const auto search = service();
    search->dispose();
    const MessageSearchPage page = awaitTask(search->searchRoom(QStringLiteral("!a:hs"), QStringLiteral("họp")));
    EXPECT_TRUE(page.cancelled);
    EXPECT_TRUE(page.hits.isEmpty());
    // False here, so that a cancelled page is not taken for a finished empty one.
    EXPECT_FALSE(page.reachedStart);
    EXPECT_TRUE(awaitTask(search->searchAllRooms({}, 5, QStringLiteral("họp"))).cancelled);
    const MessageSearchPage unknown = awaitTask(search->searchRoom(QStringLiteral("!x:hs"), QStringLiteral("họp")));
    EXPECT_FALSE(unknown.cancelled) << "an unknown room is answered before cancellation";
}

} // namespace
} // namespace tessaly::core
