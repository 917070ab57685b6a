/*
 * Runs a Timeline with a real MatrixStore on a temporary database and a real HTTP client against a
 * stub server, so that a test sees items, stored rows and requests together. Sync data is built as
 * JSON by small helpers and handed to the store, the timeline or both; which of them gets it
 * decides what a test is about. Replies come from answer_, which a test sets before the step that
 * may send a request. The request count then shows whether the store or the server answered. A
 * last test reads a Room straight from the store.
 */
#include "platform/http/http_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"
#include "platform/matrix/timeline.h"
#include "stub_http_server.h"

#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

using testing::StubHttpServer;
using testing::StubRequest;
using testing::StubResponse;
using tessaly::testing::awaitTask;
using Status = TimelineItem::Status;

constexpr const char* kTimelineRoom = "!room:ex.org";

// The sender is fixed, so tests tell events apart by id and timestamp. The same object serves as a
// sync entry, as part of a back page and as the answer to a lookup of one event.
Json event(const std::string& id, const std::string& type, Json content, long long ts)
{
    return Json{{"event_id", id}, {"type", type}, {"sender", "@bob:ex.org"}, {"origin_server_ts", ts},
                {"content", std::move(content)}};
}

// One joined room with the given events. The prev_batch is "p1" in every sync built here, which is
// why the first back page from the server is expected to ask from "p1".
SyncChanges syncOf(Json timeline, Json state = Json::array())
{
    return SyncChanges::parse(Json{
        {"next_batch", "n"},
        {"rooms", {{"join", {{kTimelineRoom, {{"state", {{"events", std::move(state)}}},
                                      {"timeline", {{"events", std::move(timeline)}, {"prev_batch", "p1"}}}}}}}}}});
}

// Waits for the next changed() signal.
void awaitChanged(Timeline& timeline)
{
    // Keeps the event loop running while it waits, so that network replies can arrive. Call it
    // only when a change is still to come; with nothing pending it would go on waiting.
    QCoro::waitFor(tessaly::testing::nextEmission(&timeline, &Timeline::changed));
}

// The order of the members matters: each is built from those above it and destroyed before them.
// The directory outlives the database in it, and the timeline goes before the api and the store it
// was given.
class TimelineTest : public ::testing::Test {
protected:
    std::function<StubResponse(const StubRequest&)> answer_;
    // Looks up answer_ on every request, so a test can replace it halfway, as the retry test does.
    // Calling it while unset throws std::bad_function_call, so a test that sets none must not
    // cause a request.
    StubHttpServer server_{[this](const StubRequest& request) -> std::optional<StubResponse> {
        return answer_(request);
    }};
    QTemporaryDir dir_;
    MatrixStore store_{dir_.filePath("a.db").toStdString()};
    http::HttpClient http_;
    MatrixApi api_{http_, server_.url()};
    Timeline timeline_{api_, store_, kTimelineRoom};
};

TEST_F(TimelineTest, LocalEchoGoesFromSendingToSentToSynced)
{
    answer_ = [](const StubRequest&) { return StubResponse{200, R"({"event_id":"$sent"})"}; };
    const std::string txn = timeline_.send("m.room.message", {{"body", "hi"}});
    ASSERT_EQ(timeline_.items().size(), 1u);
    // The event loop has not run since send(), so the reply cannot have been handled yet.
    EXPECT_EQ(timeline_.items()[0].status, Status::Sending);

    awaitChanged(timeline_);
    EXPECT_EQ(timeline_.items()[0].status, Status::Sent);
    EXPECT_EQ(timeline_.items()[0].event.eventId, "$sent");
    // The transaction id is the last part of the request path; the retry test relies on this too.
    EXPECT_TRUE(server_.requests()[0].target.endsWith("/send/m.room.message/" + QByteArray::fromStdString(txn)));

    Json echoed = event("$sent", "m.room.message", {{"body", "hi"}}, 5);
    // The synced copy names the send it came from. It has to merge into the local echo: the list
    // stays at one item, which now takes its sender from the server's event.
    echoed["unsigned"] = {{"transaction_id", txn}};
    timeline_.applySync(syncOf(Json::array({echoed})));
    ASSERT_EQ(timeline_.items().size(), 1u);
    EXPECT_EQ(timeline_.items()[0].status, Status::Synced);
    EXPECT_EQ(timeline_.items()[0].event.sender, "@bob:ex.org");
}

TEST_F(TimelineTest, FailedSendIsRetriedWithTheSameTransactionId)
{
    answer_ = [](const StubRequest&) { return StubResponse{500, R"({"errcode":"M_UNKNOWN","error":"down"})"}; };
    const std::string txn = timeline_.send("m.room.message", {{"body", "hi"}});
    awaitChanged(timeline_);
    EXPECT_EQ(timeline_.items()[0].status, Status::Failed);
    // The text comes from the "error" field of the reply body, so the server's own reason reaches
    // the item.
    EXPECT_NE(timeline_.items()[0].error.find("down"), std::string::npos);

    answer_ = [](const StubRequest&) { return StubResponse{200, R"({"event_id":"$ok"})"}; };
    timeline_.retry(txn);
    EXPECT_EQ(timeline_.items()[0].status, Status::Sending);
    awaitChanged(timeline_);
    EXPECT_EQ(timeline_.items()[0].status, Status::Sent);
    ASSERT_EQ(server_.requests().size(), 2);
    // The target ends in the transaction id, so equal targets prove that it was reused. A
    // homeserver recognises a repeated id and does not post the message twice, which matters when
    // the first attempt arrived but its reply was lost.
    EXPECT_EQ(server_.requests()[0].target, server_.requests()[1].target);
}

// An encrypted room gets nothing in the clear: not when the algorithm is one
// we do not speak, nor when nothing encrypts for this timeline.
TEST_F(TimelineTest, AnEncryptedRoomThatCannotBeEncryptedForFailsTheEchoAndSendsNothing)
{
    struct Case {
        const char* name;
        const char* algorithm;
        bool encryptor;
    };
    // Each case lacks one thing only: the first has a hook but an unknown algorithm, the second a
    // known algorithm but no hook.
    const Case cases[] = {{"unknown algorithm", "org.example.unknown", true},
                          {"no encryptor", "m.megolm.v1.aes-sha2", false}};
    answer_ = [](const StubRequest&) { return StubResponse{200, R"({"event_id":"$sent"})"}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A database for each case, so that the encryption state of the first is not there in the
        // second.
        MatrixStore store(dir_.filePath(QString::fromUtf8(c.name)).toStdString());
        store.applySync(syncOf(Json::array(), Json::array({Json{{"event_id", "$e"}, {"type", "m.room.encryption"},
                                                                {"sender", "@bob:ex.org"}, {"state_key", ""},
                                                                {"origin_server_ts", 1},
                                                                {"content", {{"algorithm", c.algorithm}}}}})));
        Timeline timeline(api_, store, kTimelineRoom);
        bool encrypted = false;
        if (c.encryptor)
            timeline.setEncryptHook([&encrypted](std::string, Json) -> QCoro::Task<Json> {
                // Records that the hook ran at all. For an unknown algorithm the send has to fail
                // before it gets here.
                encrypted = true;
                co_return Json::object();
            });

        timeline.send("m.room.message", {{"body", "bí mật"}});
        // The echo may have failed within send() already. Waiting then would be for a signal that
        // has passed, so wait only while the item is still sending.
        if (timeline.items()[0].status == Status::Sending)
            awaitChanged(timeline);
        EXPECT_EQ(timeline.items()[0].status, Status::Failed);
        EXPECT_FALSE(timeline.items()[0].error.empty());
        EXPECT_FALSE(encrypted);
    }
    // The stub would have accepted a message, so the failures above come from the client, and
    // nothing left it in either case.
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(TimelineTest, BackPagingPrependsAndStoresTheOlderEvents)
{
    store_.applySync(syncOf(Json::array({event("$c", "m.room.message", {{"body", "c"}}, 3)})));
    timeline_.load(10);
    // The chunk is newest first, as the server sends it for dir=b. The timeline has to turn it
    // round: $b, $a goes in front of $c as $a, $b.
    answer_ = [](const StubRequest&) {
        return StubResponse{200, QByteArray::fromStdString(
                                     Json{{"chunk", Json::array({event("$b", "m.room.message", {{"body", "b"}}, 2),
                                                                 event("$a", "m.room.message", {{"body", "a"}}, 1)})},
                                          {"start", "p1"}}
                                         .dump())};
    };
    EXPECT_EQ(awaitTask(timeline_.loadOlder(2)), 2);
    std::vector<std::string> ids;
    for (const TimelineItem& item : timeline_.items())
        ids.push_back(item.event.eventId);
    EXPECT_EQ(ids, (std::vector<std::string>{"$a", "$b", "$c"}));
    // The recorded target is only path and query; a made-up host in front lets QUrl parse it.
    const QUrlQuery query(QUrl::fromEncoded("http://x" + server_.requests()[0].target));
    EXPECT_EQ(query.queryItemValue("from"), "p1");
    EXPECT_EQ(query.queryItemValue("dir"), "b");
    // The one event from the sync and the two from the page: what is fetched is also stored.
    EXPECT_EQ(store_.timeline(kTimelineRoom, 10).size(), 3u);
    // No end token: the start of the room is reached and nothing more is asked.
    EXPECT_EQ(awaitTask(timeline_.loadOlder(2)), 0);
    EXPECT_EQ(server_.requests().size(), 1);
}

TEST_F(TimelineTest, AReopenedTimelinePagesThroughTheStoredEventsBeforeAskingTheServer)
{
    store_.applySync(syncOf(Json::array({event("$c", "m.room.message", {{"body", "c"}}, 3)})));
    // A page as if fetched earlier from "p1", newest first, with "p0" as the token to go on from.
    // The request at the end of this test has to start there and not at "p1".
    store_.storeBackPage(kTimelineRoom, "p1",
                         {parseEvent(event("$b", "m.room.message", {{"body", "b"}}, 2)),
                          parseEvent(event("$a", "m.room.message", {{"body", "a"}}, 1))},
                         "p0");
    answer_ = [](const StubRequest&) { return StubResponse{200, R"({"chunk":[],"start":"p0"})"}; };
    // Only the newest of the three stored events is shown, which leaves two to page through.
    timeline_.load(1);
    const auto ids = [this] {
        std::vector<std::string> out;
        for (const TimelineItem& item : timeline_.items())
            out.push_back(item.event.eventId);
        return out;
    };
    ASSERT_EQ(ids(), (std::vector<std::string>{"$c"}));
    EXPECT_TRUE(timeline_.canLoadOlder());

    EXPECT_EQ(awaitTask(timeline_.loadOlder(1)), 1);
    EXPECT_EQ(ids(), (std::vector<std::string>{"$b", "$c"}));
    // Five are asked for and one is left in the store. The call returns that one and does not fill
    // up from the server; only the next call goes there.
    EXPECT_EQ(awaitTask(timeline_.loadOlder(5)), 1);
    EXPECT_EQ(ids(), (std::vector<std::string>{"$a", "$b", "$c"}));
    EXPECT_TRUE(server_.requests().isEmpty());

    // The store is used up: the server goes on from the stored token, here to the start.
    EXPECT_TRUE(timeline_.canLoadOlder());
    // An empty chunk without an end token: nothing is added, and canLoadOlder() turns false.
    EXPECT_EQ(awaitTask(timeline_.loadOlder(5)), 0);
    ASSERT_EQ(server_.requests().size(), 1);
    EXPECT_EQ(QUrlQuery(QUrl::fromEncoded("http://x" + server_.requests()[0].target)).queryItemValue("from"), "p0");
    EXPECT_FALSE(timeline_.canLoadOlder());
    EXPECT_EQ(ids().size(), 3u);
}

TEST_F(TimelineTest, ItemsTheStoreDoesNotLineUpWithPageBackThroughTheServer)
{
    store_.applySync(syncOf(Json::array({event("$a", "m.room.message", {{"body", "a"}}, 1),
                                         event("$b", "m.room.message", {{"body", "b"}}, 2)})));
    // Only the timeline gets $x, so the store has no row that places it next to $a and $b.
    timeline_.applySync(syncOf(Json::array({event("$x", "m.room.message", {{"body", "x"}}, 3)})));
    answer_ = [](const StubRequest&) { return StubResponse{200, R"({"chunk":[],"start":"p1"})"}; };
    // Taking $a and $b from the store would put them before $x with a possible gap between, so the
    // page is asked of the server. It is empty, and $x stays alone.
    EXPECT_EQ(awaitTask(timeline_.loadOlder(5)), 0);
    EXPECT_EQ(server_.requests().size(), 1);
    ASSERT_EQ(timeline_.items().size(), 1u);
    EXPECT_EQ(timeline_.items()[0].event.eventId, "$x");
}

TEST_F(TimelineTest, ABoundedTimelinePushesOutItsNewestWhenPagingBackAndReadsThemAgainFromTheStore)
{
    const auto message = [](int n) {
        return event("$" + std::to_string(n), "m.room.message", {{"body", std::to_string(n)}}, n);
    };
    store_.applySync(syncOf(Json::array({message(1), message(2), message(3), message(4), message(5), message(6)})));
    const auto ids = [this] {
        std::vector<std::string> out;
        for (const TimelineItem& item : timeline_.items())
            out.push_back(item.event.eventId);
        return out;
    };
    timeline_.setRetainedEvents(3);
    // Shows $5 and $6, within the limit of three.
    timeline_.load(2);
    EXPECT_FALSE(timeline_.canLoadNewer());

    // Adding $3 and $4 makes four items, one over the limit, so $6 at the newest end is dropped.
    // The result still counts the two that were added.
    EXPECT_EQ(awaitTask(timeline_.loadOlder(2)), 2);
    EXPECT_EQ(ids(), (std::vector<std::string>{"$3", "$4", "$5"}));
    EXPECT_TRUE(timeline_.canLoadNewer());

    // Arriving while the newest are out, an event is only stored.
    const SyncChanges arrived = syncOf(Json::array({message(7)}));
    store_.applySync(arrived);
    timeline_.applySync(arrived);
    EXPECT_EQ(ids(), (std::vector<std::string>{"$3", "$4", "$5"}));
    // True for what the store holds beyond the last item, $5: the new $7 and the dropped $6. $4 is
    // among the items and $2 lies before them, so both are false.
    EXPECT_TRUE(timeline_.isStoredAfterItems("$7"));
    EXPECT_TRUE(timeline_.isStoredAfterItems("$6"));
    EXPECT_FALSE(timeline_.isStoredAfterItems("$4"));
    EXPECT_FALSE(timeline_.isStoredAfterItems("$2"));

    // Returns a plain number and no task, as it reads from the store. $6 comes in at the new end
    // and $3 goes out at the old one.
    EXPECT_EQ(timeline_.loadNewer(1), 1);
    EXPECT_EQ(ids(), (std::vector<std::string>{"$4", "$5", "$6"}));
    EXPECT_TRUE(timeline_.canLoadNewer());
    // Asked for five, it finds only $7, which pushes out $4.
    EXPECT_EQ(timeline_.loadNewer(5), 1);
    EXPECT_EQ(ids(), (std::vector<std::string>{"$5", "$6", "$7"}));
    EXPECT_FALSE(timeline_.canLoadNewer()) << "the newest stored event is back";
    EXPECT_FALSE(timeline_.isStoredAfterItems("$7"));

    // At the newest end again, what sync brings shows; back pages come from the store again.
    const SyncChanges next = syncOf(Json::array({message(8)}));
    store_.applySync(next);
    timeline_.applySync(next);
    // Four items with a limit of three: an event that sync appends does not push out the oldest.
    EXPECT_EQ(ids(), (std::vector<std::string>{"$5", "$6", "$7", "$8"}));
    // $2, $3 and $4 join the four items to make seven, and the newest four are dropped to get back
    // to three.
    EXPECT_EQ(awaitTask(timeline_.loadOlder(3)), 3);
    EXPECT_EQ(ids(), (std::vector<std::string>{"$2", "$3", "$4"}));
    // Loading again leaves the older window and starts afresh from the newest stored events.
    timeline_.load(2);
    EXPECT_EQ(ids(), (std::vector<std::string>{"$7", "$8"}));
    EXPECT_FALSE(timeline_.canLoadNewer());
    EXPECT_TRUE(server_.requests().isEmpty());
}

TEST_F(TimelineTest, AGapInTheSyncBringsABoundedTimelineBackToTheNewestEnd)
{
    const auto message = [](int n) {
        return event("$" + std::to_string(n), "m.room.message", {{"body", std::to_string(n)}}, n);
    };
    store_.applySync(syncOf(Json::array({message(1), message(2), message(3)})));
    timeline_.setRetainedEvents(2);
    timeline_.load(1);
    // $1 and $2 join $3, and the limit of two drops $3, so the timeline is away from the newest
    // end.
    EXPECT_EQ(awaitTask(timeline_.loadOlder(2)), 2);
    ASSERT_TRUE(timeline_.canLoadNewer());

    SyncChanges gap = syncOf(Json::array({message(9)}));
    // Marks the sync as cut short: events may be missing between what is stored and $9.
    gap.rooms[0].limited = true;
    store_.applySync(gap);
    timeline_.applySync(gap);
    // Without the gap $9 would only be stored, as the newest are out. Here the old items are
    // dropped instead, since they no longer join up with what follows.
    ASSERT_EQ(timeline_.items().size(), 1u);
    EXPECT_EQ(timeline_.items()[0].event.eventId, "$9");
    EXPECT_FALSE(timeline_.canLoadNewer());
}

TEST_F(TimelineTest, ABackPageIsMarkedAsFetchingUntilItArrivesOrFails)
{
    store_.applySync(syncOf(Json::array({event("$c", "m.room.message", {{"body", "c"}}, 3)})));
    timeline_.load(10);
    // The failure comes first, so the second round also shows that a failed page leaves the
    // timeline able to ask again. The end token keeps the start of the room from being reached.
    for (const int status : {500, 200}) {
        answer_ = [status](const StubRequest&) {
            return StubResponse{status, QByteArray::fromStdString(
                                            Json{{"chunk", Json::array()}, {"end", "p2"}, {"errcode", "M_UNKNOWN"}}
                                                .dump())};
        };
        auto page = timeline_.loadOlder(2);
        // The mark is set by the call itself, before the task is awaited.
        EXPECT_TRUE(timeline_.isLoadingOlder()) << status;
        if (status == 500) {
            // The error reaches whoever awaits the page; the mark must be cleared on this path
            // too, or the timeline would seem to load for good.
            EXPECT_THROW(awaitTask(std::move(page)), std::exception);
        } else {
            awaitTask(std::move(page));
        }
        EXPECT_FALSE(timeline_.isLoadingOlder()) << status;
    }
}

TEST_F(TimelineTest, EventLookupUsesTheStoreBeforeTheServer)
{
    store_.applySync(syncOf(Json::array({event("$local", "m.room.message", {{"body", "l"}}, 1)})));
    // Answers with $remote whatever is asked, so a needless request for $local would show both in
    // the body and in the request count.
    answer_ = [](const StubRequest&) {
        return StubResponse{200, QByteArray::fromStdString(event("$remote", "m.room.message", {{"body", "r"}}, 2).dump())};
    };
    EXPECT_EQ(awaitTask(timeline_.eventById("$local"))->content["body"], "l");
    EXPECT_TRUE(server_.requests().isEmpty());
    EXPECT_EQ(awaitTask(timeline_.eventById("$remote"))->content["body"], "r");
    EXPECT_EQ(server_.requests().size(), 1);
}

TEST_F(TimelineTest, EncryptedEventsAreKeptAndOfferedToTheDecryptHook)
{
    const Json encrypted = event("$e", "m.room.encrypted", {{"ciphertext", "xyz"}}, 1);
    timeline_.applySync(syncOf(Json::array({encrypted})));
    // Without a hook the item is still there, just not decrypted.
    EXPECT_FALSE(timeline_.items()[0].decrypted.has_value());

    // A second timeline on the same store starts empty, as $e was given to the first one only and
    // not stored.
    Timeline withHook(api_, store_, kTimelineRoom);
    withHook.setDecryptHook([](const StoredEvent& e) {
        DecryptedEvent plain{e, crypto::SenderTrust::unknownDevice};
        plain.type = "m.room.message";
        return std::optional(plain);
    });
    withHook.applySync(syncOf(Json::array({encrypted})));
    // The item keeps the event as it was received; the plain version stands beside it in
    // decrypted.
    EXPECT_EQ(withHook.items()[0].event.type, "m.room.encrypted");
    ASSERT_TRUE(withHook.items()[0].decrypted.has_value());
    EXPECT_EQ(withHook.items()[0].decrypted->type, "m.room.message");
    EXPECT_EQ(withHook.items()[0].decrypted->senderTrust, crypto::SenderTrust::unknownDevice);
}

// A state_key, even an empty one, is what makes an event state. Member events use the user id as
// key, the topic an empty string.
Json stateEvent(const std::string& id, const std::string& type, const std::string& key, Json content, long long ts)
{
    Json e = event(id, type, std::move(content), ts);
    e["state_key"] = key;
    return e;
}

// The target stands at the top level of the event, beside content and not inside it.
Json redactionOf(const std::string& id, const std::string& target, long long ts)
{
    Json e = event(id, "m.room.redaction", {{"reason", "r"}}, ts);
    e["redacts"] = target;
    return e;
}

// The store and the open timeline both take the sync, as the client hands it on.
void deliver(MatrixStore& store, Timeline& timeline, const SyncChanges& sync)
{
    // The store goes first, the same order as in the tests that feed both by hand.
    store.applySync(sync);
    timeline.applySync(sync);
}

TEST_F(TimelineTest, ARedactionBySyncReducesTheStoredEventItsCurrentStateAndTheOpenItem)
{
    // $topic1 is replaced by $topic2 within the same sync, so it is a stored event but no longer
    // current state.
    store_.applySync(syncOf(Json::array({
        event("$msg", "m.room.message", {{"body", "secret"}}, 1),
        stateEvent("$ann", "m.room.member", "@ann:ex.org", {{"membership", "join"}, {"displayname", "Ann"}}, 2),
        stateEvent("$topic1", "m.room.topic", "", {{"topic", "old"}}, 3),
        stateEvent("$topic2", "m.room.topic", "", {{"topic", "new"}}, 4),
    })));
    timeline_.load(10);

    // One redaction each for a message, current state, outdated state and an event that is not
    // stored. The last must do no harm to the others.
    deliver(store_, timeline_, syncOf(Json::array({redactionOf("$r1", "$msg", 5), redactionOf("$r2", "$ann", 6),
                                                   redactionOf("$r3", "$topic1", 7), redactionOf("$r4", "$gone", 8)})));
    const std::optional<StoredEvent> message = store_.event(kTimelineRoom, "$msg");
    EXPECT_EQ(message->content, Json::object());
    EXPECT_EQ(message->unsignedData["redacted_because"]["event_id"], "$r1");
    const std::optional<StoredEvent> member = store_.stateEvent(kTimelineRoom, "m.room.member", "@ann:ex.org");
    // A redacted member event keeps its membership and loses the display name, so the user is
    // still in the room. A message or topic keeps no content at all.
    EXPECT_EQ(member->content, (Json{{"membership", "join"}}));
    EXPECT_EQ(member->unsignedData["redacted_because"]["event_id"], "$r2");
    EXPECT_EQ(store_.event(kTimelineRoom, "$topic1")->content, Json::object());
    // Only the current state event's row is state; the newer topic stands.
    EXPECT_EQ(store_.stateEvent(kTimelineRoom, "m.room.topic", "")->content["topic"], "new");
    EXPECT_EQ(timeline_.items()[0].event.content, Json::object());
    // The whole redaction event is kept under redacted_because, so its reason and target can still
    // be read.
    EXPECT_EQ(timeline_.items()[0].event.unsignedData["redacted_because"]["redacts"], "$msg");
    EXPECT_EQ(timeline_.items()[1].event.content, (Json{{"membership", "join"}}));
    EXPECT_EQ(timeline_.items()[3].event.content["topic"], "new");

    // The same redaction again, as after a restart, changes nothing.
    deliver(store_, timeline_, syncOf(Json::array({redactionOf("$r5", "$msg", 9)})));
    // The first redaction stands: $r1 is not replaced by $r5.
    EXPECT_EQ(store_.event(kTimelineRoom, "$msg")->unsignedData["redacted_because"]["event_id"], "$r1");
    EXPECT_EQ(timeline_.items()[0].event.unsignedData["redacted_because"]["event_id"], "$r1");
}

TEST_F(TimelineTest, ARedactedEncryptedItemKeepsNothingOfWhatWasDecrypted)
{
    timeline_.setDecryptHook([](const StoredEvent& e) {
        DecryptedEvent plain{e, crypto::SenderTrust::verified};
        plain.type = "m.room.message";
        plain.content = {{"body", "secret"}};
        return std::optional(plain);
    });
    timeline_.applySync(syncOf(Json::array({event("$e", "m.room.encrypted", {{"ciphertext", "xyz"}}, 1)})));
    ASSERT_TRUE(timeline_.items()[0].decrypted.has_value());
    // The hook is still set and would give the secret again, so the item must drop the plain
    // version and not decrypt anew. Only the timeline gets these syncs, so it does this without a
    // stored row.
    timeline_.applySync(syncOf(Json::array({redactionOf("$r", "$e", 2)})));
    EXPECT_FALSE(timeline_.items()[0].decrypted.has_value());
    EXPECT_EQ(timeline_.items()[0].event.content, Json::object());
}

TEST_F(TimelineTest, ARedactionInABackPageRedactsTheOlderEventItRemoves)
{
    store_.applySync(syncOf(Json::array({event("$c", "m.room.message", {{"body", "c"}}, 3)})));
    timeline_.load(10);
    answer_ = [](const StubRequest&) {
        // Newest first puts the redaction ahead of its target in the chunk, so $a has to be
        // redacted although it comes after the event that removes it.
        const Json chunk = Json::array({redactionOf("$r", "$a", 2), event("$a", "m.room.message", {{"body", "a"}}, 1)});
        return StubResponse{200, QByteArray::fromStdString(Json{{"chunk", chunk}, {"start", "p1"}}.dump())};
    };
    // The redaction counts as one of the two events of the page.
    EXPECT_EQ(awaitTask(timeline_.loadOlder(2)), 2);
    EXPECT_EQ(store_.event(kTimelineRoom, "$a")->content, Json::object());
    EXPECT_EQ(timeline_.items()[0].event.eventId, "$a");
    EXPECT_EQ(timeline_.items()[0].event.content, Json::object());
}

TEST(RoomTest, StateAndMembersComeFromTheStore)
{
    QTemporaryDir dir;
    MatrixStore store(dir.filePath("a.db").toStdString());
    // The display name is the three characters after the @, so "@ann:ex.org" gives "ann".
    auto member = [](const std::string& user, const std::string& membership) {
        Json e = event("$m" + user, "m.room.member", {{"membership", membership}, {"displayname", user.substr(1, 3)}}, 1);
        e["state_key"] = user;
        return e;
    };
    Json name = event("$n", "m.room.name", {{"name", "Lobby"}}, 1);
    name["state_key"] = "";
    store.applySync(syncOf(Json::array(), Json::array({name, member("@ann:ex.org", "join"),
                                                        member("@bob:ex.org", "invite"), member("@cy:ex.org", "leave")})));
    Room room(store, kTimelineRoom);
    EXPECT_EQ(room.name(), "Lobby");
    // No topic was ever set; that reads as an empty string and not as an error.
    EXPECT_EQ(room.topic(), "");
    const auto members = room.members();
    // Three member events but two members: those joined or invited count, the one who left does
    // not.
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].userId, "@ann:ex.org");
    EXPECT_EQ(members[0].displayName, "ann");
    EXPECT_EQ(members[1].membership, "invite");
}

} // namespace
} // namespace tessaly::platform::matrix
