/*
 * Exercises MatrixStore against a SQLite file in a temporary directory that belongs to one test.
 * JSON built by the helpers goes through SyncChanges::parse into applySync, and the results are
 * read back through the store's queries. Reopening the same path separates what was written to the
 * file from what an open store holds in memory, and a few tests edit the file between two openings
 * to imitate older contents. Two conditions recur: a page of older events must be stored with the
 * paging token the room currently has, and reads that were answered once must follow later writes.
 */
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_store.h"
#include "platform/storage/sqlite_database.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using Json = nlohmann::ordered_json;

// The caller's timestamp matters where a test depends on which event is newer; the sender is the
// same for each message.
Json message(const std::string& id, const std::string& body, long long ts)
{
    return Json{{"event_id", id}, {"type", "m.room.message"}, {"sender", "@bob:example.org"},
                {"origin_server_ts", ts}, {"content", {{"msgtype", "m.text"}, {"body", body}}}};
}

// Puts the given timeline into a joined room that also brings a name event, a room tag and global
// account data, so each sync built here rewrites those too. The paging token is derived from the
// batch: "s2" carries "p-s2". With limited set, the timeline starts after a gap.
Json syncWith(const std::string& nextBatch, Json timeline, bool limited = false)
{
    Json room{{"state", {{"events", Json::array({Json{{"event_id", "$create"}, {"type", "m.room.name"},
                                                      {"sender", "@bob:example.org"}, {"state_key", ""},
                                                      {"origin_server_ts", 1}, {"content", {{"name", "Lobby"}}}}})}}},
              {"timeline", {{"events", std::move(timeline)}, {"limited", limited}, {"prev_batch", "p-" + nextBatch}}},
              {"account_data", {{"events", Json::array({Json{{"type", "m.tag"}, {"content", {{"tags", {}}}}}})}}}};
    return Json{{"next_batch", nextBatch},
                {"account_data", {{"events", Json::array({Json{{"type", "m.direct"}, {"content", {{"k", 1}}}}})}}},
                {"rooms", {{"join", {{"!room:example.org", std::move(room)}}}}}};
}

class MatrixStoreTest : public ::testing::Test {
protected:
    // Gives the same file on each call within a test, so a second MatrixStore built from it
    // reopens what the first one wrote.
    std::string path() const { return dir_.filePath("account.db").toStdString(); }

    // Lives in the fixture and therefore outlasts the stores, which are locals of the test body;
    // the files disappear after those have closed.
    QTemporaryDir dir_;
};

TEST_F(MatrixStoreTest, AppliedSyncSurvivesReopen)
{
    {
        MatrixStore store(path());
        // Both kinds of quotes are in the body on purpose: a single one would end an SQL literal
        // and a double one a JSON string if either were put together without escaping.
        store.applySync(SyncChanges::parse(syncWith("s1", Json::array({message("$a", "it's \"one\"", 10)}))));
    }
    // The first store ended with its scope, so everything checked from here on has to come from
    // the file.
    MatrixStore store(path());
    EXPECT_EQ(store.nextBatch(), "s1");
    EXPECT_EQ(store.prevBatch("!room:example.org"), "p-s1");
    ASSERT_EQ(store.rooms().size(), 1u);
    EXPECT_EQ(store.rooms()[0].membership, "join");
    EXPECT_EQ(store.stateEvent("!room:example.org", "m.room.name", "")->content["name"], "Lobby");
    const auto timeline = store.timeline("!room:example.org", 10);
    ASSERT_EQ(timeline.size(), 1u);
    EXPECT_EQ(timeline[0].content["body"], "it's \"one\"");
    // Account data is kept per scope. The room's tag is found when its room is given, and the
    // global lookup for the same type must not return it.
    EXPECT_EQ(store.accountData("m.direct")->at("k"), 1);
    EXPECT_TRUE(store.accountData("m.tag", "!room:example.org").has_value());
    EXPECT_FALSE(store.accountData("m.tag").has_value());
}

TEST_F(MatrixStoreTest, TimelineKeepsOrderAcrossSyncsAndBackPaging)
{
    MatrixStore store(path());
    store.applySync(SyncChanges::parse(syncWith("s1", Json::array({message("$c", "c", 3)}))));
    // This sync is not limited, so its "p-s2" must not replace the stored "p-s1"; otherwise the
    // page asked from "p-s1" below would be turned down.
    store.applySync(SyncChanges::parse(syncWith("s2", Json::array({message("$d", "d", 4), message("$e", "e", 5)}))));
    // /messages backwards answers newest first.
    EXPECT_TRUE(store.storeBackPage("!room:example.org", "p-s1",
                                    {parseEvent(message("$b", "b", 2)), parseEvent(message("$a", "a", 1))}, "older"));

    std::vector<std::string> ids;
    for (const StoredEvent& event : store.timeline("!room:example.org", 10))
        ids.push_back(event.eventId);
    // The page came as $b, $a and still reads as $a, $b ahead of the synced events, so a page is
    // stored downwards from the oldest known event.
    EXPECT_EQ(ids, (std::vector<std::string>{"$a", "$b", "$c", "$d", "$e"}));
    // The limit picks the newest two, $d and $e, but they are returned oldest first, which puts $d
    // in front.
    EXPECT_EQ(store.timeline("!room:example.org", 2).front().eventId, "$d");
    EXPECT_EQ(store.prevBatch("!room:example.org"), "older");
    // A later sync keeps the paging token of the oldest stored event.
    EXPECT_EQ(store.nextBatch(), "s2");
    EXPECT_EQ(store.event("!room:example.org", "$b")->content["body"], "b");
}

TEST_F(MatrixStoreTest, APageAskedBeforeAGapResetTheTimelineIsNotStoredBelowTheNewEvents)
{
    MatrixStore store(path());
    store.applySync(SyncChanges::parse(syncWith("s1", Json::array({message("$c", "c", 3)}))));
    // The gap drops $c and pages on from p-s2; the page asked from p-s1 lands after that.
    store.applySync(SyncChanges::parse(syncWith("s2", Json::array({message("$y", "y", 9)}), true)));
    // The token passed in must equal the one the room has now. Here it is "p-s1" against "p-s2",
    // so the call returns false and writes neither the event nor the token "older".
    EXPECT_FALSE(store.storeBackPage("!room:example.org", "p-s1", {parseEvent(message("$b", "b", 2))}, "older"));
    EXPECT_EQ(store.prevBatch("!room:example.org"), "p-s2") << "the gap stays fillable";
    EXPECT_FALSE(store.event("!room:example.org", "$b"));

    // The same call with the current token is accepted: $x lands below $y, and "p-x" becomes the
    // place to go on from.
    EXPECT_TRUE(store.storeBackPage("!room:example.org", "p-s2", {parseEvent(message("$x", "x", 8))}, "p-x"));
    std::vector<std::string> ids;
    for (const StoredEvent& event : store.timeline("!room:example.org", 10))
        ids.push_back(event.eventId);
    EXPECT_EQ(ids, (std::vector<std::string>{"$x", "$y"}));
    EXPECT_EQ(store.prevBatch("!room:example.org"), "p-x");
}

TEST_F(MatrixStoreTest, TheMessageTimelineHoldsOnlyTheNewestMessagesOldestFirst)
{
    MatrixStore store(path());
    // Made from the message helper and retyped, so that type is what sets these two events apart
    // from ordinary messages.
    Json reaction = message("$r", "", 4);
    reaction["type"] = "m.reaction";
    Json encrypted = message("$x", "", 5);
    encrypted["type"] = "m.room.encrypted";
    store.applySync(SyncChanges::parse(syncWith(
        "s1", Json::array({message("$a", "a", 1), message("$b", "b", 2), message("$c", "c", 3), reaction, encrypted}))));
    std::vector<std::string> ids;
    for (const StoredEvent& event : store.messageTimeline("!room:example.org", 3))
        ids.push_back(event.eventId);
    // Four of the five events count: $a, $b, $c and the encrypted $x, while the reaction is left
    // out. The limit therefore applies after filtering; applied before it, $c, $r and $x would be
    // picked and two would remain.
    EXPECT_EQ(ids, (std::vector<std::string>{"$b", "$c", "$x"}));
    // An unknown room gives an empty list, not an error.
    EXPECT_TRUE(store.messageTimeline("!other:example.org", 3).empty());
}

TEST_F(MatrixStoreTest, LimitedSyncReplacesTheCachedTimeline)
{
    MatrixStore store(path());
    store.applySync(SyncChanges::parse(syncWith("s1", Json::array({message("$a", "a", 1)}))));
    // The limited flag marks a gap between $a and $z. Keeping $a would show the two as neighbours,
    // so the old rows go and the token moves to the new "p-s2".
    store.applySync(SyncChanges::parse(syncWith("s2", Json::array({message("$z", "z", 9)}), true)));
    const auto timeline = store.timeline("!room:example.org", 10);
    ASSERT_EQ(timeline.size(), 1u);
    EXPECT_EQ(timeline[0].eventId, "$z");
    EXPECT_EQ(store.prevBatch("!room:example.org"), "p-s2");
}

TEST_F(MatrixStoreTest, TransactionIdIsKeptForLocalEchoMatching)
{
    MatrixStore store(path());
    Json event = message("$a", "a", 1);
    event["unsigned"] = {{"transaction_id", "txn-1"}};
    store.applySync(SyncChanges::parse(syncWith("s1", Json::array({event}))));
    // The id arrives inside the unsigned block and has to come back as a field of its own after
    // the trip through the database.
    EXPECT_EQ(store.event("!room:example.org", "$a")->transactionId, "txn-1");
}

TEST_F(MatrixStoreTest, MalformedSyncIsRejectedAndChangesNothing)
{
    MatrixStore store(path());
    store.applySync(SyncChanges::parse(syncWith("s1", Json::array({message("$a", "a", 1)}))));
    // The cases break different levels: a root that is not an object, a missing next_batch, a
    // numeric event type, an event id without its sigil, a room id without its sigil, and a join
    // section that is an array.
    const Json bad[] = {
        Json::array(),
        Json{{"rooms", Json::object()}},
        syncWith("s2", Json::array({Json{{"event_id", "$x"}, {"type", 5}}})),
        syncWith("s2", Json::array({message("not-an-id", "x", 1)})),
        Json{{"next_batch", "s2"}, {"rooms", {{"join", {{"no-bang", Json::object()}}}}}},
        Json{{"next_batch", "s2"}, {"rooms", {{"join", Json::array()}}}},
    };
    for (const Json& sync : bad) {
        try {
            // Parsing and applying share the try block, so the error may come from either step as
            // long as its kind is MalformedResponse.
            store.applySync(SyncChanges::parse(sync));
            ADD_FAILURE() << "accepted " << sync.dump();
        } catch (const MatrixError& error) {
            EXPECT_EQ(error.kind(), MatrixError::Kind::MalformedResponse);
        }
    }
    // The token matters as much as the rows: had it moved on to "s2" for a rejected sync, the next
    // request would start after events that were never stored.
    EXPECT_EQ(store.nextBatch(), "s1");
    EXPECT_EQ(store.timeline("!room:example.org", 10).size(), 1u);
}

// The database as the version before unsigned data was kept left it.
void dropUnsignedColumns(const std::string& path)
{
    // Callers must have closed their store on this path first; both the schema and the version
    // number change under it.
    SqliteDatabase db(path);
    // These two tables hold events and lose the same pair of columns, so a single loop serves
    // both.
    for (const char* table : {"timeline", "room_state"}) {
        db.exec("ALTER TABLE " + std::string(table) + " DROP COLUMN unsigned_data");
        db.exec("ALTER TABLE " + std::string(table) + " DROP COLUMN redacts");
    }
    // Nor had such a build the table of events kept apart from the timeline.
    db.exec("DROP TABLE history_events");
    // Nor did a version-3 database keep receipts.
    db.exec("DROP TABLE latest_receipts");
    db.exec("DROP TABLE private_receipts");
    // Nor did it find state by its key alone.
    db.exec("DROP INDEX room_state_by_key");
    // SQLite keeps this number in the file for the application to use. It has to fit the tables
    // left above, so that the next MatrixStore to open the file meets a consistent version 3
    // database.
    db.exec("PRAGMA user_version=3");
}

// Rows as a build that stored too deep values left them.
TEST_F(MatrixStoreTest, AValueStoredNestedTooDeepReadsBackEmptyAndTheRestAsStored)
{
    const std::string room = "!room:example.org";
    {
        MatrixStore store(path());
        store.applySync(SyncChanges::parse(syncWith("s1", Json::array({message("$a", "a", 10), message("$b", "b", 11)}))));
    }
    {
        // Balanced brackets make this well-formed JSON, 100,000 arrays deep, so the depth and not
        // the syntax is what the reader has to turn down.
        const std::string deep = std::string(100000, '[') + std::string(100000, ']');
        SqliteDatabase db(path());
        // Writing straight to the tables goes around SyncChanges::parse. Each update spoils one
        // column of one kind of row: content for $a, unsigned data for $b, then the room name and
        // the global account data.
        for (const char* update : {"UPDATE timeline SET content = ?1 WHERE event_id = '$a'",
                                   "UPDATE timeline SET unsigned_data = ?1 WHERE event_id = '$b'",
                                   "UPDATE room_state SET content = ?1 WHERE type = 'm.room.name'",
                                   "UPDATE account_data SET content = ?1 WHERE type = 'm.direct'"})
            db.prepare(update).bind(1, std::string_view(deep)).run();
    }
    MatrixStore store(path());
    const std::vector<StoredEvent> timeline = store.timeline(room, 10);
    ASSERT_EQ(timeline.size(), 2u);
    // The value() calls also require that the spoiled rows are still found: a bad value must read
    // as an empty object, not make its row vanish or the read throw.
    const struct {
        const char* what;
        Json value;
    } emptied[] = {
        {"timeline content", timeline[0].content},
        {"unsigned data", timeline[1].unsignedData},
        {"state content", store.stateEvent(room, "m.room.name", "").value().content},
        {"account data", store.accountData("m.direct", std::nullopt).value()},
    };
    for (const auto& c : emptied)
        EXPECT_EQ(c.value, Json::object()) << c.what;
    // The unsigned data of $b was replaced, its content was not, so one unreadable column must not
    // take the others with it.
    EXPECT_EQ(timeline[1].content["body"], "b");
}

TEST_F(MatrixStoreTest, UnsignedDataAndRedactionTargetsSurviveReopenAfterAnOlderDatabaseMigrates)
{
    {
        MatrixStore store(path());
        store.applySync(SyncChanges::parse(syncWith("s1", Json::array({message("$old", "old", 1)}))));
    }
    // $old was written before the columns were dropped, so it stands for a row that has no
    // unsigned data to read after the upgrade.
    dropUnsignedColumns(path());
    const Json topic{{"event_id", "$topic"}, {"type", "m.room.topic"}, {"sender", "@bob:example.org"},
                     {"state_key", ""}, {"origin_server_ts", 2}, {"content", {{"topic", "new"}}},
                     {"unsigned", {{"prev_content", {{"topic", "old"}}}}}};
    // Its target "$elsewhere" is not stored anywhere, which shows that the reference is kept with
    // the redaction even when there is nothing to redact.
    const Json redaction{{"event_id", "$redaction"}, {"type", "m.room.redaction"}, {"sender", "@bob:example.org"},
                         {"origin_server_ts", 3}, {"redacts", "$elsewhere"}, {"content", Json::object()}};
    {
        // This opening is the one that upgrades the file. Reading $old comes before the new sync,
        // so the old row is checked as the upgrade left it.
        MatrixStore store(path());
        const std::optional<StoredEvent> old = store.event("!room:example.org", "$old");
        ASSERT_TRUE(old.has_value());
        EXPECT_EQ(old->content["body"], "old");
        EXPECT_EQ(old->unsignedData, Json::object());
        store.applySync(SyncChanges::parse(syncWith("s2", Json::array({topic, redaction}))));
    }
    // A further opening proves that the upgraded columns were written to disk and that an already
    // upgraded file opens normally.
    MatrixStore store(path());
    EXPECT_EQ(store.event("!room:example.org", "$topic")->unsignedData["prev_content"]["topic"], "old");
    // A timeline event with a state key is stored as room state too, so its unsigned data has to
    // be kept in both places.
    EXPECT_EQ(store.stateEvent("!room:example.org", "m.room.topic", "")->unsignedData["prev_content"]["topic"], "old");
    EXPECT_EQ(store.event("!room:example.org", "$redaction")->redacts, "$elsewhere");
    EXPECT_EQ(store.event("!room:example.org", "$topic")->content["topic"], "new");
}

TEST_F(MatrixStoreTest, AnEventKeptApartIsFoundByIdRedactedAndClearedButNeverInTheTimeline)
{
    const std::string room = "!room:example.org";
    {
        MatrixStore store(path());
        store.applySync(SyncChanges::parse(syncWith("s1", Json::array({message("$a", "a", 1)}))));
        // Stored outside the timeline: it can be looked up by id but must not turn up among the
        // neighbours of $a.
        store.storeHistoryEvent(room, parseEvent(message("$reply", "in the thread", 5)));
        // The first one kept stays; a timeline event is never shadowed.
        store.storeHistoryEvent(room, parseEvent(message("$reply", "changed", 6)));
        store.storeHistoryEvent(room, parseEvent(message("$a", "not a", 7)));
    }
    MatrixStore store(path());
    EXPECT_EQ(store.event(room, "$reply")->content["body"], "in the thread");
    EXPECT_EQ(store.event(room, "$a")->content["body"], "a");
    // The lookup is bound to the room, so knowing an event id is not enough to read it through
    // another room.
    EXPECT_FALSE(store.event("!other:example.org", "$reply"));
    // Here the event id alone is given, and the answer has to cover timeline events and those kept
    // apart alike.
    EXPECT_EQ(store.roomOfEvent("$a"), room);
    EXPECT_EQ(store.roomOfEvent("$reply"), room);
    EXPECT_FALSE(store.roomOfEvent("$elsewhere"));
    // A limit of 10 leaves space for more, so a single result proves that $reply was left out and
    // not merely cut off.
    for (const std::vector<StoredEvent>& listed : {store.timeline(room, 10), store.messageTimeline(room, 10)}) {
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed.front().eventId, "$a");
    }

    const Json redaction{{"event_id", "$redaction"}, {"type", "m.room.redaction"}, {"sender", "@bob:example.org"},
                         {"origin_server_ts", 8}, {"redacts", "$reply"}, {"content", Json::object()}};
    // The redaction comes by sync while its target sits outside the timeline. The event must stay
    // and lose its body, since the check reads through the returned optional.
    store.applySync(SyncChanges::parse(syncWith("s2", Json::array({redaction}))));
    EXPECT_FALSE(store.event(room, "$reply")->content.contains("body"));

    store.storeHistoryEvent(room, parseEvent(message("$later", "later", 9)));
    // Events kept apart go with the synced data; if they survived, an event could be found whose
    // room had been emptied.
    store.clearSynced();
    EXPECT_FALSE(store.event(room, "$later"));
}

TEST_F(MatrixStoreTest, FetchedMembersNeverReplaceTheSameOrANewerStoredMemberEvent)
{
    // The user is both sender and state key, and the timestamp is what tells an older member event
    // from a newer one.
    const auto memberEvent = [](const std::string& id, const std::string& user, const std::string& name, long long ts) {
        return parseEvent(Json{{"event_id", id}, {"type", "m.room.member"}, {"sender", user}, {"state_key", user},
                               {"origin_server_ts", ts}, {"content", {{"membership", "join"}, {"displayname", name}}}});
    };
    MatrixStore store(path());
    store.applySync(SyncChanges::parse(syncWith("s1", Json::array())));
    StoredEvent redacted = memberEvent("$ann", "@ann:example.org", "", 5);
    // Marks the stored copy as redacted. The list fetched below brings the same event id and time
    // with the name still in it, and storing that would undo the redaction.
    redacted.unsignedData = {{"redacted_because", {{"event_id", "$r"}}}};
    StoredEvent newer = memberEvent("$bob2", "@bob:example.org", "Bob now", 9);
    store.storeMembers("!room:example.org", {redacted, newer});

    // Three outcomes in one call: $ann is already stored and stays as it is, $bob1 with time 3
    // loses to $bob2 with time 9, and $cy has no stored counterpart and is inserted.
    store.storeMembers("!room:example.org", {memberEvent("$ann", "@ann:example.org", "Ann", 5),
                                             memberEvent("$bob1", "@bob:example.org", "Bob then", 3),
                                             memberEvent("$cy", "@cy:example.org", "Cy", 4)});
    const auto stored = [&](const std::string& user) {
        return *store.stateEvent("!room:example.org", "m.room.member", user);
    };
    EXPECT_TRUE(stored("@ann:example.org").unsignedData.contains("redacted_because"));
    EXPECT_EQ(stored("@bob:example.org").eventId, "$bob2");
    EXPECT_EQ(stored("@cy:example.org").content["displayname"], "Cy");
    // The counterpart to the checks above: time 8 is newer than the stored 4, so a fetched event
    // does replace it.
    store.storeMembers("!room:example.org", {memberEvent("$cy2", "@cy:example.org", "Cy later", 8)});
    EXPECT_EQ(stored("@cy:example.org").content["displayname"], "Cy later");
}

TEST_F(MatrixStoreTest, ReadsKeptInMemoryFollowEveryWriteThatTouchesTheirRoom)
{
    MatrixStore store(path());
    const std::string room = "!room:example.org";
    // Builds the event id from type and time, as in "$m.room.name5"; the redactions further down
    // name their targets by this pattern, so changing it would make them miss.
    const auto stateOf = [](const std::string& type, const std::string& key, Json content, long long ts) {
        return Json{{"event_id", "$" + type + std::to_string(ts)}, {"type", type}, {"sender", "@bob:example.org"},
                    {"state_key", key}, {"origin_server_ts", ts}, {"content", std::move(content)}};
    };
    store.applySync(SyncChanges::parse(syncWith("s1", Json::array())));
    // Read once, so that each later read could come from memory.
    ASSERT_EQ(store.stateEvent(room, "m.room.name", "")->content["name"], "Lobby");
    ASSERT_TRUE(store.accountData("m.direct"));
    // This lookup finds nothing on purpose. If the absence is remembered, it has to give way once
    // Carol's member event is stored.
    ASSERT_FALSE(store.stateEvent(room, "m.room.member", "@carol:example.org"));
    ASSERT_EQ(store.roomSummary(room).unread.notificationCount, 0);
    // Flattens the whole state to strings of type, key and content, so one comparison covers rows,
    // values and order.
    const auto stateTypes = [&] {
        std::vector<std::string> types;
        for (const StoredEvent& event : store.roomState(room))
            types.push_back(event.type + "|" + event.stateKey.value_or("") + "|" + event.content.dump());
        return types;
    };
    const auto roomIds = [&] {
        std::vector<std::string> ids;
        for (const StoredRoom& stored : store.rooms())
            ids.push_back(stored.roomId + "|" + stored.membership);
        return ids;
    };
    ASSERT_EQ(stateTypes(), std::vector<std::string>{R"(m.room.name||{"name":"Lobby"})"});
    ASSERT_EQ(roomIds(), std::vector<std::string>{room + "|join"});

    // The state block of this sync still says "Lobby", while its timeline brings the new name. The
    // timeline is the later of the two and has to win.
    Json sync = syncWith("s2", Json::array({stateOf("m.room.name", "", {{"name", "Sảnh"}}, 5)}));
    // The helper puts exactly one global account data event at this position, so its content can
    // be replaced in place.
    sync["account_data"]["events"][0]["content"] = {{"k", 2}};
    sync["rooms"]["join"][room]["unread_notifications"] = {{"notification_count", 3}, {"highlight_count", 1}};
    store.applySync(SyncChanges::parse(sync));
    EXPECT_EQ(store.stateEvent(room, "m.room.name", "")->content["name"], "Sảnh");
    EXPECT_EQ((*store.accountData("m.direct"))["k"], 2);
    EXPECT_EQ(store.roomSummary(room).unread.notificationCount, 3);
    EXPECT_EQ(stateTypes(), std::vector<std::string>{R"(m.room.name||{"name":"Sảnh"})"});

    // The whole state read once more; each write below must show in it too.
    const auto stateContent = [&](const std::string& type, const std::string& key) {
        for (const StoredEvent& event : store.roomState(room))
            if (event.type == type && event.stateKey == key)
                return event.content;
        return Json();
    };
    ASSERT_EQ(stateContent("m.room.name", "")["name"], "Sảnh");
    // This write does not come through a sync, so it takes another path to the state that memory
    // may already hold.
    store.storeMembers(room, {parseEvent(stateOf("m.room.member", "@carol:example.org",
                                                 {{"membership", "join"}, {"displayname", "Carol"}}, 6))});
    EXPECT_EQ(stateContent("m.room.member", "@carol:example.org")["displayname"], "Carol");
    // Keys first asked for once the whole state is held are answered from it.
    EXPECT_EQ(store.stateEvent(room, "m.room.member", "@carol:example.org")->content["displayname"], "Carol");
    // Once the whole state is held, a key that is not in it is known to be absent and must not be
    // reported otherwise.
    EXPECT_FALSE(store.stateEvent(room, "m.room.member", "@dave:example.org"));

    // A sync of a message and a redaction only: the redaction strips the stored name.
    const auto redaction = [](const std::string& id, const std::string& target, long long ts) {
        return Json{{"event_id", id},          {"type", "m.room.redaction"}, {"sender", "@bob:example.org"},
                    {"origin_server_ts", ts}, {"redacts", target},          {"content", Json::object()}};
    };
    // Without a state block, this sync can change the room's name only through the redaction of
    // "$m.room.name5", the event that set it. State held in memory must follow although no new
    // state event arrives.
    Json plain{{"next_batch", "s3"},
               {"rooms",
                {{"join",
                  {{room,
                    {{"timeline",
                      {{"events", Json::array({message("$m7", "Chào", 7), redaction("$r8", "$m.room.name5", 8)})}}}}}}}}}};
    // This room comes with a message and no state, and still has to appear in the room list read
    // earlier.
    plain["rooms"]["join"]["!second:example.org"] = {{"timeline", {{"events", Json::array({message("$m9", "Hai", 9)})}}}};
    store.applySync(SyncChanges::parse(plain));
    EXPECT_EQ(store.rooms().size(), 2u) << "a room the sync brings is listed";
    EXPECT_FALSE(store.stateEvent(room, "m.room.name", "")->content.contains("name"));
    EXPECT_FALSE(stateContent("m.room.name", "").contains("name"));
    // A redaction on a page of older events reaches the state as well.
    ASSERT_TRUE(store.storeBackPage(room, *store.prevBatch(room), {parseEvent(redaction("$r0", "$m.room.member6", 0))},
                                    std::nullopt));
    // "$m.room.member6" is Carol's event, which storeMembers put into the state and no timeline
    // contained. A redaction on an older page therefore has to search the state as well as the
    // timeline.
    EXPECT_FALSE(store.stateEvent(room, "m.room.member", "@carol:example.org")->content.contains("displayname"));
    EXPECT_FALSE(stateContent("m.room.member", "@carol:example.org").contains("displayname"));

    // A new room, and a room left.
    Json other = syncWith("s4", Json::array());
    // The room is copied to the new id and to the leave section before it is erased from join,
    // because both copies read from that entry. The second room is not mentioned at all and must
    // stay joined.
    other["rooms"]["join"]["!annex:example.org"] = other["rooms"]["join"][room];
    other["rooms"]["leave"][room] = other["rooms"]["join"][room];
    other["rooms"]["join"].erase(room);
    store.applySync(SyncChanges::parse(other));
    // The list is ordered by room id, so the room that was just added comes first, not last.
    EXPECT_EQ(roomIds(), (std::vector<std::string>{"!annex:example.org|join", room + "|leave", "!second:example.org|join"}));

    // Everything checked below had been read or written before, so a held answer that survived the
    // clear would show up here.
    store.clear();
    EXPECT_FALSE(store.stateEvent(room, "m.room.name", ""));
    EXPECT_TRUE(store.roomState(room).empty());
    EXPECT_TRUE(store.rooms().empty());
    EXPECT_FALSE(store.accountData("m.direct"));
    EXPECT_FALSE(store.room(room));
}

TEST_F(MatrixStoreTest, AUsersMemberStatesAcrossRoomsFollowEveryStateWrite)
{
    MatrixStore store(path());
    const std::string carol = "@carol:example.org";
    // The time also forms the event id, so each call with a new time makes a distinct event for
    // the same user and key.
    const auto member = [&](const std::string& name, long long ts) {
        return Json{{"event_id", "$member" + std::to_string(ts)}, {"type", "m.room.member"}, {"sender", carol},
                    {"state_key", carol}, {"origin_server_ts", ts},
                    {"content", {{"membership", "join"}, {"displayname", name}}}};
    };
    const auto roomSync = [](const std::string& batch, const std::string& roomId, Json room) {
        return SyncChanges::parse(Json{{"next_batch", batch}, {"rooms", {{"join", {{roomId, std::move(room)}}}}}});
    };
    // Sends state without a timeline, so these syncs bring no paging token for their rooms.
    const auto stateSync = [&](const std::string& batch, const std::string& roomId, Json events) {
        return roomSync(batch, roomId, Json{{"state", {{"events", std::move(events)}}}});
    };
    // Room id and display name of each member state, as memberStates answers them.
    using Answer = std::vector<std::pair<std::string, std::string>>;
    const auto answer = [&] {
        Answer out;
        for (const auto& [roomId, event] : store.memberStates(carol))
            out.emplace_back(roomId, event.content.value("displayname", ""));
        return out;
    };
    // One write and the full answer expected after it. The functions capture the locals above by
    // reference and run later in the loop, while those locals are still alive.
    struct Step {
        const char* what;
        std::function<void()> write;
        Answer expected;
        // Tells whether the write is expected to change stateGeneration. A message or an older
        // page must leave it alone, or whoever compares generations would reread unchanged state.
        bool stateWritten = true;
    };
    // The steps build on one another and must run in this order, since each expected list includes
    // the results of the earlier ones. Room !b:x is known from the first step but has no member
    // event, so it is missing from the answers until storeMembers adds one.
    const std::vector<Step> steps{
        {"the rooms she is in, in room order",
         [&] {
             store.applySync(stateSync("s1", "!c:x", Json::array({member("Carol C", 1)})));
             store.applySync(stateSync("s2", "!b:x", Json::array()));
             store.applySync(stateSync("s3", "!a:x", Json::array({member("Carol A", 2)})));
         },
         {{"!a:x", "Carol A"}, {"!c:x", "Carol C"}}},
        {"a rename in one room", [&] { store.applySync(stateSync("s4", "!c:x", Json::array({member("Cúc", 3)}))); },
         {{"!a:x", "Carol A"}, {"!c:x", "Cúc"}}},
        {"a message changes nothing",
         [&] {
             store.applySync(roomSync("s5", "!a:x",
                                      Json{{"timeline",
                                            {{"events", Json::array({message("$m6", "Chào", 6)})},
                                             {"limited", true},
                                             {"prev_batch", "p-a"}}}}));
         },
         {{"!a:x", "Carol A"}, {"!c:x", "Cúc"}}, false},
        {"an older page's member event is history, not state",
         [&] {
             // The limited sync of the step before gave this room its token "p-a"; the state syncs
             // carry none, so that step has to come first.
             const std::optional<std::string> from = store.prevBatch("!a:x");
             // A fatal assertion inside a lambda leaves just the lambda, which is enough here to
             // avoid reading an empty optional below.
             ASSERT_TRUE(from);
             EXPECT_TRUE(store.storeBackPage("!a:x", *from, {parseEvent(member("Carol cũ", 0))}, std::nullopt));
         },
         {{"!a:x", "Carol A"}, {"!c:x", "Cúc"}}, false},
        {"a new room joined", [&] { store.applySync(stateSync("s6", "!d:x", Json::array({member("Carol D", 7)}))); },
         {{"!a:x", "Carol A"}, {"!c:x", "Cúc"}, {"!d:x", "Carol D"}}},
        {"members fetched for a room", [&] { store.storeMembers("!b:x", {parseEvent(member("Carol B", 8))}); },
         {{"!a:x", "Carol A"}, {"!b:x", "Carol B"}, {"!c:x", "Cúc"}, {"!d:x", "Carol D"}}},
        {"a cleared store", [&] { store.clear(); }, {}},
    };
    for (const Step& step : steps) {
        // Taken right before the write, so the comparison covers this step alone. Only equality is
        // tested; nothing here relies on the number growing.
        const std::uint64_t before = store.stateGeneration();
        step.write();
        EXPECT_EQ(answer(), step.expected) << step.what;
        // The first call may fill what memory keeps, so asking again checks that the kept answer
        // equals the one just read.
        EXPECT_EQ(answer(), step.expected) << step.what << ", asked again";
        EXPECT_EQ(store.stateGeneration() != before, step.stateWritten) << step.what;
    }
    // A second file in the same directory, so the two stores have nothing in common but the
    // process.
    MatrixStore next(dir_.filePath("next.db").toStdString());
    // A generation remembered from one store can then not be taken for the current one of another.
    EXPECT_NE(next.stateGeneration(), store.stateGeneration()) << "no two stores share a generation";
}

TEST_F(MatrixStoreTest, AKeptRoomStateTakesEachSyncsRowsInTheStoresOrder)
{
    const std::string room = "!room:example.org";
    const auto member = [](const std::string& userId, const std::string& name, long long ts) {
        return Json{{"event_id", "$" + userId + std::to_string(ts)}, {"type", "m.room.member"}, {"sender", userId},
                    {"state_key", userId}, {"origin_server_ts", ts},
                    {"content", {{"membership", "join"}, {"displayname", name}}}};
    };
    // Keeps the rows in the order given, so comparing two results checks their order as well as
    // their content.
    const auto rowsOf = [](const std::vector<StoredEvent>& state) {
        std::vector<std::string> rows;
        for (const StoredEvent& event : state)
            rows.push_back(event.type + "|" + event.stateKey.value_or("") + "|" + event.content.dump());
        return rows;
    };
    MatrixStore store(path());
    store.applySync(SyncChanges::parse(syncWith("s1", Json::array({member("@mai:example.org", "Mai", 1)}))));
    ASSERT_FALSE(store.roomState(room).empty()) << "read once, so the next syncs patch what is kept";
    // The three syncs patch the held state differently. @an sorts before @mai and @xuan after her,
    // so rows must go in on both sides; then an existing row is replaced; then a type not yet
    // present is added. Appending at the end would break the order in the first case already.
    const Json syncs[] = {
        Json::array({member("@an:example.org", "An", 2), member("@xuan:example.org", "Xuân", 3)}),
        Json::array({member("@mai:example.org", "Mai (HR)", 4)}),
        Json::array({Json{{"event_id", "$topic5"}, {"type", "m.room.topic"}, {"sender", "@an:example.org"},
                          {"state_key", ""}, {"origin_server_ts", 5}, {"content", {{"topic", "Quý 1"}}}}}),
    };
    int batch = 2;
    for (const Json& events : syncs) {
        store.applySync(SyncChanges::parse(syncWith("s" + std::to_string(batch++), events)));
        // A new store has nothing in memory, so it reads the rows in the order the database gives
        // them. That serves as the reference for the state which the first store has kept and
        // patched.
        MatrixStore fresh(path());
        EXPECT_EQ(rowsOf(store.roomState(room)), rowsOf(fresh.roomState(room))) << events.dump();
    }
    EXPECT_EQ(store.stateEvent(room, "m.room.member", "@mai:example.org")->content["displayname"], "Mai (HR)");
    // The user lookup across rooms has to see rows that arrived by patching too, not just those
    // present at the first read.
    EXPECT_EQ(store.memberStates("@xuan:example.org").size(), 1u);
}

TEST_F(MatrixStoreTest, AClearedRoomShowsNoUnreadStateUntilTheNextSync)
{
    MatrixStore store(path());
    const std::string room = "!room:example.org";
    Json sync = syncWith("s1", Json::array());
    sync["rooms"]["join"][room]["unread_notifications"] = {{"notification_count", 3}, {"highlight_count", 1}};
    // The helper already put a tag event into this list. Adding to it instead of replacing it
    // leaves a second entry, which the clear must not touch.
    sync["rooms"]["join"][room]["account_data"]["events"].push_back(
        Json{{"type", "m.marked_unread"}, {"content", {{"unread", true}}}});
    store.applySync(SyncChanges::parse(sync));
    // Read once, so that the clear must reach what memory holds too.
    ASSERT_EQ(store.roomSummary(room).unread.highlightCount, 1);
    ASSERT_EQ((*store.accountData("m.marked_unread", room))["unread"], true);
    // A text copy taken before the clear, so the later comparison would notice even a small change
    // to the tags.
    const std::string tags = store.accountData("m.tag", room)->dump();

    store.clearRoomUnread(room);
    EXPECT_EQ(store.roomSummary(room).unread.notificationCount, 0);
    EXPECT_EQ(store.roomSummary(room).unread.highlightCount, 0);
    // The marker is expected to remain with the value false; the check dereferences the result, so
    // it must not be removed.
    EXPECT_EQ((*store.accountData("m.marked_unread", room))["unread"], false);
    EXPECT_EQ(store.accountData("m.tag", room)->dump(), tags) << "other room account data stays";

    sync["next_batch"] = "s2";
    // The same sync is sent again with a new batch and a count of 2, which has to replace the zero
    // left by the clear.
    sync["rooms"]["join"][room]["unread_notifications"] = {{"notification_count", 2}, {"highlight_count", 0}};
    store.applySync(SyncChanges::parse(sync));
    EXPECT_EQ(store.roomSummary(room).unread.notificationCount, 2);
}

} // namespace
} // namespace tessaly::platform::matrix
