/*
 * Covers the way from a sliding sync request to a merged room list. SlidingSyncService turns HTTP
 * answers into results, SlidingRoomListController loads pages of them and merges the rooms as
 * placeholders with the client's own, and RoomHydrationCoordinator shares one run of a room's
 * loading steps between callers. Scripted answers replace the network, and gates hold a coroutine
 * midway so that overlapping calls can be observed. QCoro tasks start running when called, so a
 * test can look at their effects before awaiting them.
 */
#include "core/rooms/people/sliding_sync/room_hydration_coordinator.h"
#include "core/rooms/people/sliding_sync/sliding_room_list_controller.h"
#include "core/rooms/people/sliding_sync/sliding_sync_service.h"
#include "recording_transport.h"
#include "tests/core/rooms/room_list_ids.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;
using Json = nlohmann::ordered_json;

const QUrl kHomeserver(QStringLiteral("https://matrix.example.org"));

// Both ends are inclusive: page(0, 49) is sent as the range [0,49], which is 50 rooms. The last
// number goes out as timeline_limit.
SlidingSyncRequest page(int first, int last)
{
    return {QStringLiteral("main"), first, last, 1};
}

QByteArray okBody(const char* pos)
{
    const Json body{{"pos", pos},
                    {"lists", {{"main", {{"count", 7}, {"ops", {{{"op", "SYNC"}, {"room_ids", {"!a", "!b"}}}}}}}}},
                    {"rooms", {{"!a", {{"name", "Alpha"}, {"notification_count", 2}}}}}};
    return QByteArray::fromStdString(body.dump());
}

TEST(SlidingSyncServiceTest, AnswersBecomeResultsAndNeverRaise)
{
    using platform::http::HttpError;
    struct Case {
        const char* name;
        testing::RecordingTransport::Answer answer;
        SlidingSyncStatus status;
        QString message;
    };
    const auto raising = [](HttpError::Kind kind) {
        return [kind](const platform::http::HttpRequest&) -> platform::http::HttpResponse {
            throw HttpError(kind, "transport");
        };
    };
    // 404 and 400 mean that the server does not offer this kind of sync and give unsupported; the
    // rest give failed. 204 is a success in HTTP but brings no body to parse, so it fails too. The
    // last two bodies each lack just one required part, which the message names.
    const Case cases[] = {
        {"no endpoint", testing::answerWithStatus(404), SlidingSyncStatus::unsupported, "máy chủ không có endpoint"},
        {"other format", testing::answerWithStatus(400), SlidingSyncStatus::unsupported, "định dạng không khớp"},
        {"server error", testing::answerWithStatus(502), SlidingSyncStatus::failed, "HTTP 502"},
        {"no content", testing::answerWithStatus(204, ""), SlidingSyncStatus::failed, "HTTP 204"},
        {"time-out", raising(HttpError::Kind::TimedOut), SlidingSyncStatus::failed, "hết thời gian chờ"},
        {"no connection", raising(HttpError::Kind::Network), SlidingSyncStatus::failed, "lỗi mạng"},
        {"not JSON", testing::answerWithStatus(200, "<html>"), SlidingSyncStatus::failed, "phản hồi không phải JSON"},
        {"not an object", testing::answerWithStatus(200, "[1]"), SlidingSyncStatus::failed, "phản hồi không phải object"},
        {"no pos", testing::answerWithStatus(200, R"({"lists":{"main":{}}})"), SlidingSyncStatus::failed,
         "cấu trúc sai: thiếu pos"},
        {"no main list", testing::answerWithStatus(200, R"({"pos":"p","lists":{}})"), SlidingSyncStatus::failed,
         "cấu trúc sai: thiếu danh sách main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto transport = std::make_shared<testing::RecordingTransport>();
        transport->answer = c.answer;
        SlidingSyncService service(transport, std::chrono::seconds(30));
        const QString token = QStringLiteral("token");
        // An exception that sync let through would be rethrown here and fail the test.
        const SlidingSyncResult result = awaitTask(service.sync(token, kHomeserver, page(0, 49)));
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.message, c.message);
        EXPECT_FALSE(result.response.has_value());
    }
}

TEST(SlidingSyncServiceTest, SendsThePageAndKeepsThePositionOfTheLastGoodAnswer)
{
    auto transport = std::make_shared<testing::RecordingTransport>();
    // The slash in the position has to survive its trip through the URL query of the next request.
    transport->answer = testing::answerWithStatus(200, okBody("p/1"));
    SlidingSyncService service(transport, std::chrono::seconds(30));
    const QString secret = QStringLiteral("secret");

    const SlidingSyncResult first = awaitTask(service.sync(secret, kHomeserver, page(0, 49)));
    ASSERT_EQ(first.status, SlidingSyncStatus::ok);
    EXPECT_EQ(first.response->pos, "p/1");
    EXPECT_EQ(first.response->count, 7);
    EXPECT_EQ(first.response->roomIds, (QStringList{"!a", "!b"}));
    EXPECT_EQ(first.response->rooms.value("!a").name, "Alpha");
    EXPECT_EQ(first.response->rooms.value("!a").notificationCount, 2);

    const auto& sent = transport->requests().at(0);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.url.toString(),
              "https://matrix.example.org/_matrix/client/unstable/org.matrix.simplified_msc3575/sync");
    EXPECT_EQ(platform::http::findHeader(sent.headers, "Authorization"), "Bearer secret");
    EXPECT_EQ(sent.timeout, std::chrono::milliseconds(30000));
    const Json body = Json::parse(sent.body.toStdString());
    EXPECT_EQ(body["lists"]["main"]["ranges"], Json::parse("[[0,49]]"));
    EXPECT_EQ(body["lists"]["main"]["timeline_limit"], 1);
    EXPECT_EQ(body["lists"]["main"]["required_state"].size(), 5u);

    // The 500 answer brings no position, so the retry of 50 to 99 sends p/1 again. Its success
    // stores p2, but dispose clears that, and the last request starts without a position.
    transport->answer = testing::answerWithStatus(500);
    awaitTask(service.sync(secret, kHomeserver, page(50, 99)));
    transport->answer = testing::answerWithStatus(200, okBody("p2"));
    awaitTask(service.sync(secret, kHomeserver, page(50, 99)));
    service.dispose();
    awaitTask(service.sync(secret, kHomeserver, page(0, 49)));

    const QStringList positions = [&] {
        QStringList out;
        for (const auto& request : transport->requests())
            out << QUrlQuery(request.url).queryItemValue("pos", QUrl::FullyDecoded);
        return out;
    }();
    EXPECT_EQ(positions, (QStringList{"", "p/1", "p/1", ""})) << "a failed answer keeps the old position";
}

// A controller whose pages are answered from a list, counting the requests.
struct ScriptedPages {
    // Used up in order, one per request. A request beyond the list makes at() throw, so an
    // unexpected fetch does not go unnoticed.
    std::vector<SlidingSyncResult> answers;
    QList<std::pair<int, int>> requested;

    // The returned function keeps a pointer to this object, which must therefore outlive the
    // controller's use of it and stay in place.
    SlidingRoomListController::FetchRange function()
    {
        return [this](int first, int last) -> QCoro::Task<SlidingSyncResult> {
            // Appended before the lookup, so the size is already 1 at the first request and index
            // 0 is read.
            requested.append({first, last});
            return answer(answers.at(requested.size() - 1));
        };
    }
    // The result is taken by value, so it lives in the coroutine's frame and needs neither the
    // list nor the lambda afterwards.
    static QCoro::Task<SlidingSyncResult> answer(SlidingSyncResult result) { co_return result; }
};

// Details exist for !named alone, whichever ids are passed, so other ids show what a room without
// details becomes. count is the server's total, not the number of ids.
SlidingSyncResult okPage(QStringList roomIds, int count = 10)
{
    SlidingSyncResponse response{QStringLiteral("p"), count, std::move(roomIds), {}};
    response.rooms.insert("!named", {QStringLiteral("Named"), 3});
    return {SlidingSyncStatus::ok, response, QString()};
}

TEST(SlidingRoomListControllerTest, ALoadThatIsNotOkMarksTheListForGood)
{
    ScriptedPages pages{{SlidingSyncResult::unsupported("máy chủ không có endpoint")}, {}};
    SlidingRoomListController controller(pages.function());
    QList<SlidingRoomListState> states;
    QObject::connect(&controller, &SlidingRoomListController::changed, [&] { states << controller.state(); });

    awaitTask(controller.loadInitial());
    // The first failure is final: this call sends no request and emits no change, hence one range
    // and two states below.
    awaitTask(controller.loadInitial());

    EXPECT_EQ(pages.requested, (QList<std::pair<int, int>>{{0, 49}}));
    ASSERT_EQ(states.size(), 2);
    EXPECT_TRUE(states[0].isLoading);
    EXPECT_TRUE(states[1].hasError);
    EXPECT_FALSE(states[1].isLoading);
}

TEST(SlidingRoomListControllerTest, AGoodPageBecomesPlaceholdersInServerOrder)
{
    // The repeated !named yields one item, at its first place, while the total remains the
    // server's 12.
    ScriptedPages pages{{okPage({"!named", "!plain", "!named"}, 12)}, {}};
    SlidingRoomListController controller(pages.function());
    awaitTask(controller.loadInitial());

    const SlidingRoomListState& state = controller.state();
    EXPECT_EQ(state.totalCount, 12);
    EXPECT_FALSE(state.isLoading);
    EXPECT_EQ(state.items, (std::vector<SlidingRoomPlaceholder>{
                               {"!named", "Named", 3}, {"!plain", "Đang đồng bộ cuộc trò chuyện", 0}}));
}

TEST(SlidingRoomListControllerTest, PlaceholdersFollowTheRoomTheServerListedBeforeThem)
{
    // Server order: lead1, A, gap1, known, B, gap2; A and B are the client's rows, known only its room.
    ScriptedPages pages{{okPage({"!lead1", "!A", "!gap1", "!known", "!B", "!gap2"})}, {}};
    SlidingRoomListController controller(pages.function());
    awaitTask(controller.loadInitial());

    RoomInfo favourite;
    favourite.roomId = "!F";
    favourite.isFavourite = true;
    RoomInfo unread;
    unread.roomId = "!U";
    unread.unreadCount = 2;
    RoomInfo a;
    a.roomId = "!A";
    RoomInfo b;
    b.roomId = "!B";
    const std::vector<RoomInfo> sdk{favourite, unread, a, b};
    // The client has !known but does not show it as a row. The merge leaves it out, because a
    // placeholder stands only for a room that the client lacks.
    const auto knownToClient = [](const QString& roomId) { return roomId == "!known"; };

    struct Case {
        const char* name;
        bool unreadFirst;
        QStringList expected;
    };
    // An asterisk marks a placeholder. !lead1 has no client row before it in the server's order,
    // so it goes to the top, below the pinned rooms only. !gap1 follows !A and !gap2 follows !B.
    // When unread rooms come first, !U counts as pinned too and !lead1 moves below it.
    const Case cases[] = {
        {"favourites above the leading placeholders", false, {"!F", "!lead1*", "!U", "!A", "!gap1*", "!B", "!gap2*"}},
        {"unread rooms too when they come first", true, {"!F", "!U", "!lead1*", "!A", "!gap1*", "!B", "!gap2*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(controller.mergeSdkRooms(sdk, knownToClient, c.unreadFirst)), c.expected);
    }
    EXPECT_EQ(idsOf(controller.mergeSdkRooms({favourite}, knownToClient, false)),
              (QStringList{"!F", "!lead1*", "!A*", "!gap1*", "!B*", "!gap2*"}))
        << "rooms the client lists not shown become placeholders of the leading group";
}

TEST(SlidingSyncServiceTest, ParsesOnlyTheSyncOperationsOfListMain)
{
    // The number 7, a SYNC without room_ids and a plain string are skipped without an error. The
    // repeated !a is kept, as removing duplicates is left to the controller.
    const Json body = Json::parse(R"({"pos":"p","lists":{"main":{"count":3,"ops":[
        {"op":"SYNC","room_ids":["!a",7,"!b","!a"]},{"op":"INVALIDATE","room_ids":["!x"]},{"op":"SYNC"},"junk"]},
        "other":{"ops":[{"op":"SYNC","room_ids":["!y"]}]}},
        "rooms":{"!a":{"name":5,"notification_count":"2"},"!b":[1]}})");
    const SlidingSyncResponse response = SlidingSyncResponse::fromJson(body);
    EXPECT_EQ(response.roomIds, (QStringList{"!a", "!b", "!a"}));
    EXPECT_EQ(response.count, 3);
    ASSERT_TRUE(response.rooms.contains("!a"));
    EXPECT_FALSE(response.rooms.contains("!b")) << "a room that is not an object";
    // A member of the wrong type counts as absent: the number as a name gives none, and the string
    // "2" as a count gives 0.
    EXPECT_EQ(response.rooms.value("!a").name, std::nullopt);
    EXPECT_EQ(response.rooms.value("!a").notificationCount, 0);

    const SlidingSyncResponse noOps = SlidingSyncResponse::fromJson(Json::parse(R"({"pos":"p","lists":{"main":{"count":4}}})"));
    EXPECT_TRUE(noOps.roomIds.isEmpty());
    EXPECT_EQ(noOps.count, 4);
}

// Room ids "!0" .. "!n-1" of a page.
QStringList roomRange(int first, int last)
{
    QStringList ids;
    for (int index = first; index <= last; ++index)
        ids << QStringLiteral("!") + QString::number(index);
    return ids;
}

TEST(SlidingRoomListControllerTest, PagesOf50UntilTheServersCountAndEachRoomOnce)
{
    // The second page repeats the first one's last room.
    ScriptedPages pages{{okPage(roomRange(0, 49), 120), okPage(roomRange(49, 99), 120), okPage(roomRange(100, 119), 120)},
                        {}};
    SlidingRoomListController controller(pages.function());
    EXPECT_FALSE(controller.hasMore()) << "nothing known before the first page";
    awaitTask(controller.loadInitial());
    awaitTask(controller.loadInitial());
    EXPECT_TRUE(controller.hasMore());
    // The second answer has 51 ids, of which !49 is already there, so the pages add 50, 50 and 20
    // rooms and reach 120. The count also cuts the last range to 100 to 119.
    while (controller.hasMore())
        awaitTask(controller.loadNextPage());
    // Nothing is left, so no request goes out; a fourth one would run past the scripted answers.
    awaitTask(controller.loadNextPage());

    EXPECT_EQ(pages.requested, (QList<std::pair<int, int>>{{0, 49}, {50, 99}, {100, 119}}));
    EXPECT_EQ(controller.state().items.size(), 120u);
    EXPECT_EQ(controller.state().totalCount, 120);
}

TEST(SlidingRoomListControllerTest, NoSecondPageWhileOneLoadsAndNoneAfterAFailure)
{
    testing::OnceGate gate;
    int requests = 0;
    // The gate is passed as an argument because arguments are kept in the coroutine's frame, while
    // captures would live in the lambda object.
    const auto held = [](testing::OnceGate* gate) -> QCoro::Task<SlidingSyncResult> {
        co_await qCoro(gate, &testing::OnceGate::opened);
        co_return okPage(roomRange(50, 99), 200);
    };
    ScriptedPages first{{okPage(roomRange(0, 49), 200)}, {}};
    // Only the first request is answered at once. The temporary from function() may go away right
    // after the call, since its task owns the result.
    SlidingRoomListController controller([&](int a, int b) -> QCoro::Task<SlidingSyncResult> {
        return ++requests == 1 ? first.function()(a, b) : held(&gate);
    });
    awaitTask(controller.loadInitial());
    auto loading = controller.loadNextPage();
    EXPECT_TRUE(controller.state().isLoading);
    // Must return without waiting for the page in flight: the gate is still closed, so a wait here
    // would never end.
    awaitTask(controller.loadNextPage());
    EXPECT_EQ(requests, 2) << "the page in flight is not asked for again";
    gate.open();
    awaitTask(std::move(loading));
    EXPECT_EQ(controller.state().items.size(), 100u);

    ScriptedPages failing{{SlidingSyncResult::failed("lỗi mạng")}, {}};
    SlidingRoomListController failed(failing.function());
    awaitTask(failed.loadInitial());
    EXPECT_FALSE(failed.hasMore());
    EXPECT_TRUE(failed.state().items.empty());
    RoomInfo room;
    room.roomId = "!r";
    // After a failure the merge adds nothing to what the client's rooms give on their own.
    EXPECT_EQ(failed.mergeSdkRooms({room}, [](const QString&) { return false; }, false),
              sdkRoomListItems({room}));
}

TEST(SlidingRoomListControllerTest, MergeKeepsTheServersOrderAroundTheClientsRooms)
{
    ScriptedPages pages{{okPage({"!P1", "!R1", "!P2", "!P3", "!R2"})}, {}};
    SlidingRoomListController controller(pages.function());
    awaitTask(controller.loadInitial());
    RoomInfo r1;
    r1.roomId = "!R1";
    RoomInfo r2;
    r2.roomId = "!R2";
    // The variants keep the id !R2 and differ in one property, so a change of place comes from
    // that property alone.
    RoomInfo favourite = r2;
    favourite.isFavourite = true;
    RoomInfo invited = r2;
    invited.membership = "invite";
    RoomInfo marked = r2;
    marked.isUnread = true;
    const auto unknown = [](const QString&) { return false; };

    struct Case {
        const char* name;
        std::vector<RoomInfo> sdk;
        bool unreadFirst;
        QStringList expected;
    };
    // The client's order stands, so !R2 stays before !R1 in the first case although the server
    // lists it last. !P2 and !P3 come after !R1 in the server's list and move with it; !P1 has no
    // row before it and leads. In the last case !R1 is missing from the client's rows and becomes
    // a placeholder.
    const Case cases[] = {
        {"plain", {r2, r1}, false, {"!P1*", "!R2", "!R1", "!P2*", "!P3*"}},
        {"favourite on top", {favourite, r1}, false, {"!R2", "!P1*", "!R1", "!P2*", "!P3*"}},
        {"invitation on top", {invited, r1}, false, {"!R2", "!P1*", "!R1", "!P2*", "!P3*"}},
        {"marked unread, unread not first", {marked, r1}, false, {"!P1*", "!R2", "!R1", "!P2*", "!P3*"}},
        {"marked unread, unread first", {marked, r1}, true, {"!R2", "!P1*", "!R1", "!P2*", "!P3*"}},
        {"every room pinned: leading group last", {favourite}, false, {"!R2", "!P1*", "!R1*", "!P2*", "!P3*"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(controller.mergeSdkRooms(c.sdk, unknown, c.unreadFirst)), c.expected);
    }
}

// A step that ends when its gate opens, counting its runs.
struct HeldStep {
    testing::OnceGate gate;
    int runs = 0;
    bool fail = false;

    // The step holds a pointer to this object, so the object must live until its run has ended.
    RoomHydrationCoordinator::Step function()
    {
        return [this]() -> QCoro::Task<void> { return run(this); };
    }
    static QCoro::Task<void> run(HeldStep* self)
    {
        // Counted before the wait, so a test can compare runs while the gate is closed.
        ++self->runs;
        co_await qCoro(&self->gate, &testing::OnceGate::opened);
        if (self->fail)
            throw std::runtime_error("no timeline");
    }
};

// A step that completes at once; where both steps are ready, only the check of the generation
// decides the result.
QCoro::Task<void> ready()
{
    co_return;
}

TEST(RoomHydrationCoordinatorTest, OneRunPerRoomAndGenerationThatEndsEmptyWhenTheSessionMovedOn)
{
    int current = 3;
    // Captures current by reference, so changing it later acts as a change of session for runs
    // under way.
    RoomHydrationCoordinator coordinator([&current](int generation) { return generation == current; });
    HeldStep room;
    auto first = coordinator.hydrate("!abc:example", 3, room.function(), ready);
    auto second = coordinator.hydrate("!abc:example", 3, room.function(), ready);
    auto other = coordinator.hydrate("!abc:example", 2, ready, ready);
    EXPECT_EQ(room.runs, 1) << "same room and generation share one run";
    EXPECT_FALSE(awaitTask(std::move(other)).has_value()) << "another generation runs apart, and is not current";
    room.gate.open();
    EXPECT_TRUE(awaitTask(std::move(first)).has_value());
    EXPECT_TRUE(awaitTask(std::move(second)).has_value());

    HeldStep timeline;
    // The room step is done at once and the run waits in the timeline step. current changes before
    // the gate opens, so the generation has to be checked after the last step, not just at the
    // start.
    auto moved = coordinator.hydrate("!abc:example", 3, ready, timeline.function());
    current = 4;
    timeline.gate.open();
    EXPECT_FALSE(awaitTask(std::move(moved)).has_value()) << "the session changed while it waited";

    HeldStep failing;
    failing.fail = true;
    // Both callers use the same key, and the failure must reach each of them, not just the one
    // that started the run.
    auto a = coordinator.hydrate("!x", 4, failing.function(), ready);
    auto b = coordinator.hydrate("!x", 4, failing.function(), ready);
    failing.gate.open();
    EXPECT_THROW(awaitTask(std::move(a)), std::runtime_error);
    EXPECT_THROW(awaitTask(std::move(b)), std::runtime_error);
    // A failed run must be forgotten too: if its key stayed, this call would get the old exception
    // instead of a value.
    EXPECT_TRUE(awaitTask(coordinator.hydrate("!x", 4, ready, ready)).has_value()) << "a finished key runs anew";
}

} // namespace
} // namespace tessaly::core
