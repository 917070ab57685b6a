/*
 * Searches the messages of one room on a real test homeserver, beginning in the client's own store
 * and going on through the server's history. SetUp signs a client in and builds the room so that
 * its older messages are missing from the store; the tests depend on that gap. A search returns a
 * page with a continuation and a batch token, and the next call must hand both back to the same
 * service with the same room and query. On this rest the checks of paging, edits, redactions,
 * threads, encryption, cancelling and the search across rooms.
 */
#include "core/rooms/people/search/message_search_service.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "tests/core/rooms/stored_room_fixture.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/nio_peer_process.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using testing::awaitTask;

constexpr const char* kSearchPassword = "search-pw-123456";
// Small pages, so that the room's history takes several.
constexpr int kHistoryPage = 3;

// The messages of the searched room, by what they are.
struct SearchedRoom {
    std::string roomId;
    std::string fromPeer;
    std::string root;
    std::string threadReply;
    std::string edited;
    std::string redacted;
    std::string olderEncrypted;
    std::string storedEncrypted;
};

// A signed-in client whose store holds only the newest part of a room's
// history: plain and encrypted messages, an edit, a redaction, a thread reply
// and a message of a matrix-nio peer lie further back, on the server only.
class MessageSearchDevserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        const std::string user = testing::uniqueLocalpart("searcher");
        ASSERT_TRUE(testing::registerDevserverAccount(server_.url(), user, kSearchPassword));
        client_ = testing::loggedInClient(server_.url(), dir_, user, kSearchPassword, "search test");
        ASSERT_NE(client_->encryption(), nullptr);
        room_ = makeRoom();
    }

    platform::matrix::MatrixApi& api() { return *client_->api(); }
    platform::matrix::MatrixStore& store() { return client_->database(); }

    std::string send(const std::string& roomId, const char* type, Json content)
    {
        // Sends and redactions need a transaction id of their own: a Matrix server takes a
        // repeated one for a resend and returns the earlier event.
        return awaitTask(api().sendMessageEvent(roomId, type, "txn" + std::to_string(++txn_), std::move(content)));
    }
    std::string sendText(const std::string& roomId, const std::string& body, Json relation = nullptr)
    {
        Json content{{"msgtype", "m.text"}, {"body", body}};
        if (!relation.is_null())
            content["m.relates_to"] = std::move(relation);
        return send(roomId, "m.room.message", std::move(content));
    }
    // Sealed by the client itself, so its device holds the key and the search can read the text
    // later.
    std::string sendEncrypted(const std::string& roomId, const std::string& body)
    {
        const Json plain{{"msgtype", "m.text"}, {"body", body}};
        const Json sealed = awaitTask(client_->encryption()->encrypt(roomId, "m.room.message", plain));
        return send(roomId, "m.room.encrypted", sealed);
    }
    // Tied to the synced signal, so it needs a running sync. A failed ASSERT leaves this helper,
    // not its caller.
    void syncUntil(const std::function<bool()>& done, const char* what)
    {
        ASSERT_TRUE(testing::waitUntil(client_.get(), &platform::matrix::MatrixClient::synced, done)) << what;
    }

    // The order matters: the encryption state and the peer's name are synced first, then the sync
    // stops, then the messages are sent, and the sync resumes last. Were it to run on, it could
    // store the messages as they are sent and leave no gap for the search to fill from the server.
    SearchedRoom makeRoom()
    {
        SearchedRoom room;
        const std::string peer = testing::uniqueLocalpart("nio-peer");
        const auto peerId = testing::registerDevserverAccount(server_.url(), peer, kSearchPassword);
        EXPECT_TRUE(peerId);
        const Json encryption{
            {"type", "m.room.encryption"}, {"state_key", ""}, {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
        const Json createBody{{"name", "Phòng họp"}, {"invite", {*peerId}}, {"initial_state", Json::array({encryption})}};
        room.roomId = awaitTask(api().createRoom(createBody));
        const platform::matrix::Room stored(store(), room.roomId);
        syncUntil([&] { return stored.state("m.room.encryption").has_value(); }, "the room's encryption");
        const QString url = server_.url().toString();
        EXPECT_TRUE(testing::nioPeerSucceeded(testing::runNioPeer(
            {"join-send-rename", url, QString::fromStdString(peer), kSearchPassword, QString::fromStdString(room.roomId),
             QStringLiteral("họp với nio"), QStringLiteral("Chị Nio")})));
        syncUntil([&] { return stored.memberDisplayName(*peerId) == "Chị Nio"; }, "the peer's new name");

        // From here the client syncs nothing until the last message was sent,
        // and its next sync, with more than its timeline limit, leaves a gap.
        awaitTask(client_->abortSync());
        // Asks the server for the newest m.room.message alone. That is the peer's, as this client
        // has sent none yet.
        room.fromPeer = awaitTask(api().messages(room.roomId, std::nullopt, platform::matrix::Direction::Backward, 1,
                                                 Json{{"types", Json::array({"m.room.message"})}}))
                            .at("chunk")
                            .at(0)
                            .value("event_id", "");
        // The search word hop shall match họp without its mark, so họp stands in the messages
        // meant to be found and also in the two, edited and redacted, meant to be missed.
        room.root = sendText(room.roomId, "Cuộc họp đầu tiên");
        room.threadReply =
            sendText(room.roomId, "trả lời họp trong luồng", {{"rel_type", "m.thread"}, {"event_id", room.root}});
        room.edited = sendText(room.roomId, "bản nháp họp");
        // An edit is an event of its own that points to the first version. Its new text lacks the
        // search word, and the leading star in body is the form for clients that do not know
        // edits.
        send(room.roomId, "m.room.message",
             {{"msgtype", "m.text"},
              {"body", "* lịch đã chốt"},
              {"m.new_content", {{"msgtype", "m.text"}, {"body", "lịch đã chốt"}}},
              {"m.relates_to", {{"rel_type", "m.replace"}, {"event_id", room.edited}}}});
        room.redacted = sendText(room.roomId, "họp bí mật");
        awaitTask(api().redact(room.roomId, room.redacted, "txn" + std::to_string(++txn_)));
        room.olderEncrypted = sendEncrypted(room.roomId, "họp mã hoá cũ");
        // With the newer encrypted message and the last one, ten events follow the older encrypted
        // one. That is to push it out of the next sync's timeline, which the check on the store
        // below confirms.
        for (int filler = 0; filler < 8; ++filler)
            sendText(room.roomId, "lấp chỗ " + std::to_string(filler));
        room.storedEncrypted = sendEncrypted(room.roomId, "họp mã hoá mới");
        const std::string last = sendText(room.roomId, "lấp chỗ cuối");

        client_->ensureSyncing();
        syncUntil([&] { return store().event(room.roomId, last).has_value(); }, "the newest message");
        // The token from which history before the stored part can be fetched; without it a search
        // could not go back past the gap.
        EXPECT_TRUE(store().prevBatch(room.roomId).has_value());
        EXPECT_FALSE(store().event(room.roomId, room.olderEncrypted).has_value()) << "the older history is not stored";
        return room;
    }

    // Makes a new service on each call, for the same client. A continuation belongs to the service
    // that gave it, so a test that pages holds on to one.
    std::shared_ptr<MessageSearchService> service()
    {
        return std::make_shared<MessageSearchService>(*client_, [] { return false; }, kHistoryPage);
    }

    // Tries to go on from the given page and returns the text of the refusal. Exceptions of other
    // types pass through to the test.
    std::string scopeError(MessageSearchService& search, const std::string& roomId, const char* query,
                           const MessageSearchPage& from)
    {
        try {
            awaitTask(search.searchRoom(QString::fromStdString(roomId), QString::fromUtf8(query), from.continuation,
                                        from.nextBatch));
        } catch (const std::invalid_argument& error) {
            return error.what();
        }
        return "no error";
    }

    // Hits add up from page to page, so the last page alone holds the full result; the first is
    // kept to show that its continuation no longer works.
    struct Pages {
        MessageSearchPage first;
        MessageSearchPage last;
        int count = 0;
    };
    // Pages through the room to its start.
    Pages searchToStart(MessageSearchService& search, const char* query)
    {
        const QString roomId = QString::fromStdString(room_.roomId);
        const MessageSearchPage first = awaitTask(search.searchRoom(roomId, QString::fromUtf8(query)));
        MessageSearchPage page = first;
        int pages = 1;
        // A page without continuation is the last. The bound of 50 ends the loop should the start
        // not be reached.
        while (page.continuation && pages < 50) {
            EXPECT_FALSE(page.reachedStart || page.cancelled);
            EXPECT_TRUE(page.nextBatch.has_value());
            const MessageSearchPage next =
                awaitTask(search.searchRoom(roomId, QString::fromUtf8(query), page.continuation, page.nextBatch));
            EXPECT_GE(next.hits.size(), page.hits.size()) << "every page has all hits so far";
            EXPECT_LE(next.oldestTimestamp, page.oldestTimestamp);
            page = next;
            ++pages;
        }
        return {first, page, pages};
    }

    testing::TestHomeserver server_;
    QTemporaryDir dir_;
    // Declared after the server and the directory, so it is destroyed before both.
    std::unique_ptr<platform::matrix::MatrixClient> client_;
    SearchedRoom room_;
    int txn_ = 0;
};

QStringList eventIds(const QList<MessageSearchHit>& hits)
{
    QStringList ids;
    for (const MessageSearchHit& hit : hits)
        ids.append(hit.eventId);
    return ids;
}

QStringList ids(std::initializer_list<std::string> events)
{
    QStringList out;
    for (const std::string& id : events)
        out.append(QString::fromStdString(id));
    return out;
}

TEST_F(MessageSearchDevserverTest, PagesFromTheStoredMessagesBackToTheRoomsStart)
{
    const auto search = service();
    const auto [first, last, pages] = searchToStart(*search, "hop");
    ASSERT_NE(first.continuation, nullptr);
    ASSERT_FALSE(first.hits.isEmpty());
    EXPECT_EQ(first.hits.first().eventId, QString::fromStdString(room_.storedEncrypted))
        << "the stored encrypted message, read with the key the device holds";
    // Seven events, from the root to the older encrypted message, lie on the server only; in
    // history pages of three they take more than one request.
    EXPECT_GE(pages, 3);
    EXPECT_TRUE(last.reachedStart);
    EXPECT_FALSE(last.cancelled);
    EXPECT_EQ(last.continuation, nullptr);
    EXPECT_EQ(last.nextBatch, std::nullopt);
    // Both lists are sorted by id to compare them as sets; the order of the hits is checked by
    // time further down.
    QStringList found = eventIds(last.hits);
    found.sort();
    QStringList expected = ids({room_.storedEncrypted, room_.olderEncrypted, room_.threadReply, room_.root, room_.fromPeer});
    expected.sort();
    EXPECT_EQ(found, expected)
        << "the redacted message and the edited one, whose latest text no longer matches, are not found";
    EXPECT_TRUE(std::is_sorted(last.hits.begin(), last.hits.end(), [](const auto& a, const auto& b) {
        return a.timestamp > b.timestamp;
    })) << "newest first";
    // Ends the test here on a mismatch, because hits.last() below needs at least one hit.
    ASSERT_EQ(last.hits.size(), expected.size());

    // A missing event gives an empty hit, so the checks on it fail instead of reading past the
    // list.
    const auto hit = [&](const std::string& eventId) {
        const auto it = std::find_if(last.hits.begin(), last.hits.end(),
                                     [&](const MessageSearchHit& h) { return h.eventId == QString::fromStdString(eventId); });
        return it == last.hits.end() ? MessageSearchHit{} : *it;
    };
    const MessageSearchHit encrypted = hit(room_.olderEncrypted);
    EXPECT_EQ(encrypted.body, QStringLiteral("họp mã hoá cũ"));
    EXPECT_EQ(encrypted.roomId, QString::fromStdString(room_.roomId));
    EXPECT_EQ(encrypted.roomName, QStringLiteral("Phòng họp"));
    const Json rootEvent = awaitTask(api().event(room_.roomId, room_.root));
    EXPECT_EQ(hit(room_.root).timestamp.toMSecsSinceEpoch(), rootEvent.at("origin_server_ts").get<long long>());
    EXPECT_EQ(hit(room_.root).threadRootId, std::nullopt);
    EXPECT_EQ(hit(room_.threadReply).threadRootId, QString::fromStdString(room_.root));
    EXPECT_EQ(hit(room_.fromPeer).senderName, QStringLiteral("Chị Nio"));
    EXPECT_EQ(hit(room_.fromPeer).body, QStringLiteral("họp với nio"));
    ASSERT_TRUE(last.oldestTimestamp.has_value());
    EXPECT_LE(*last.oldestTimestamp, last.hits.last().timestamp);

    EXPECT_EQ(scopeError(*search, room_.roomId, "hop", first), "Continuation scope mismatch")
        << "a search that reached the start cannot go on";
}

TEST_F(MessageSearchDevserverTest, AnEditedMessageIsFoundByItsLatestTextAndARedactedOneNever)
{
    const auto search = service();
    const MessageSearchPage edited = searchToStart(*search, "đã chốt").last;
    // The hit joins the id of the first version with the text of the edit, without its star. The
    // words bản nháp stood in the replaced text alone, so they find nothing.
    ASSERT_EQ(edited.hits.size(), 1);
    EXPECT_EQ(edited.hits[0].eventId, QString::fromStdString(room_.edited)) << "the message's first version";
    EXPECT_EQ(edited.hits[0].body, QStringLiteral("lịch đã chốt"));
    EXPECT_TRUE(searchToStart(*search, "bí mật").last.hits.isEmpty());
    EXPECT_TRUE(searchToStart(*search, "bản nháp").last.hits.isEmpty());
}

TEST_F(MessageSearchDevserverTest, ACancelledOrReleasedSearchEndsAndItsContinuationServesNoOther)
{
    const auto search = service();
    const QString roomId = QString::fromStdString(room_.roomId);
    const MessageSearchPage first = awaitTask(search->searchRoom(roomId, QStringLiteral("hop")));
    ASSERT_NE(first.continuation, nullptr);
    // Wrong query, then wrong service. Neither refusal uses the continuation up: the cancelled
    // call below still gets past the scope check with it.
    EXPECT_EQ(scopeError(*search, room_.roomId, "other", first), "Continuation scope mismatch");
    EXPECT_EQ(scopeError(*service(), room_.roomId, "hop", first), "Continuation scope mismatch");

    const auto cancelledNow = []() -> std::optional<bool> { return true; };
    const MessageSearchPage cancelled =
        awaitTask(search->searchRoom(roomId, QStringLiteral("hop"), first.continuation, first.nextBatch, cancelledNow));
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.hits.isEmpty());
    EXPECT_EQ(cancelled.continuation, nullptr);
    EXPECT_EQ(cancelled.nextBatch, std::nullopt);

    // Cancelled before and after the history request: the tests a continuing request makes before each.
    for (const int passed : {1, 2}) {
        const MessageSearchPage page = awaitTask(search->searchRoom(roomId, QStringLiteral("hop")));
        int tests = 0;
        // With passed = 1 the first test answers no and the second yes; with 2 the third is the
        // first yes. Either way the page's continuation is spent, as the retry below shows.
        const auto cancelledLater = [&tests, passed]() -> std::optional<bool> { return ++tests > passed; };
        const MessageSearchPage next =
            awaitTask(search->searchRoom(roomId, QStringLiteral("hop"), page.continuation, page.nextBatch, cancelledLater));
        EXPECT_TRUE(next.cancelled && next.hits.isEmpty() && !next.continuation) << passed;
        EXPECT_EQ(scopeError(*search, room_.roomId, "hop", page), "Continuation scope mismatch") << passed;
    }

    // A caller that gives up while the stored messages are read.
    int tests = 0;
    // The sixth test is the first to answer yes. No continuation is given, so this cancels a
    // search during its first page.
    const auto cancelledLater = [&tests]() -> std::optional<bool> { return ++tests > 5; };
    const MessageSearchPage midway = awaitTask(search->searchRoom(roomId, QStringLiteral("hop"), {}, {}, cancelledLater));
    EXPECT_TRUE(midway.cancelled);
    EXPECT_EQ(midway.continuation, nullptr);

    const MessageSearchPage abandoned = awaitTask(search->searchRoom(roomId, QStringLiteral("hop")));
    ASSERT_NE(abandoned.continuation, nullptr);
    search->releaseContinuation(abandoned.continuation);
    EXPECT_EQ(scopeError(*search, room_.roomId, "hop", abandoned), "Continuation scope mismatch");

    const MessageSearchPage live = awaitTask(search->searchRoom(roomId, QStringLiteral("hop")));
    ASSERT_NE(live.continuation, nullptr);
    // A continuation is still open here, so the service has to end with a search unfinished.
    awaitTask(client_->logout());
    EXPECT_TRUE(search->isDisposed()) << "the client's logout ends the service";
}

TEST_F(MessageSearchDevserverTest, AllRoomsAreSearchedInTheStoredMessagesOnly)
{
    // Five messages of the room match, yet one hit comes back: this search does not fetch history
    // from the server, and partial tells the caller so.
    const MessageSearchResult result = awaitTask(service()->searchAllRooms({}, 20, QStringLiteral("hop")));
    EXPECT_EQ(eventIds(result.hits), ids({room_.storedEncrypted}));
    EXPECT_TRUE(result.partial) << "the room's store does not reach its start";
    EXPECT_FALSE(result.cancelled);
}

} // namespace
} // namespace tessaly::core
