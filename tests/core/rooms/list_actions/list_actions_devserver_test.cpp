/*
 * Runs the room list actions against a development server and compares three views of the result:
 * what the server answers, what the client has stored after a sync, and what the room list shows.
 * The client's HTTP traffic goes through a transport that notes request paths and fails those
 * matching a fragment in its refused list. A typical test performs an action, checks the shown
 * state, then waits for sync to bring the stored state level. Some tests stop the sync first, so
 * that what they see comes from the service itself.
 */
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/core/run_until.h"
#include "tests/platform/http/refusing_transport.h"

namespace tessaly::core {
namespace {

using testing::RefusingTransport;

class ListActionsDevserverTest : public RoomServiceDevserverTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the wrapper is built around the HTTP client that
        // client() already holds. The test keeps its own pointer to the wrapper, to change refused
        // and read paths while the client is using it.
        RoomServiceDevserverTest::SetUp();
        transport_ = std::make_shared<RefusingTransport>(client().httpClient());
        client().setHttpClient(transport_);
    }

    // Asks the server directly, past the local store, so a change is visible here before any sync.
    // A missing favourite tag, or one without an order, gives nullopt.
    std::optional<double> serverOrder(const QString& roomId)
    {
        const Json tags = awaitTask(client().api()->accountData(*client().userId(), "m.tag", roomId.toStdString()));
        const Json& favourite = tags["tags"].value("m.favourite", Json());
        return favourite.is_object() && favourite.contains("order") ? std::optional(favourite["order"].get<double>())
                                                                    : std::nullopt;
    }
    // Syncs until the room's tag as the client stores it has that order.
    void awaitStoredOrder(const QString& roomId, std::optional<double> order)
    {
        // A room or tag that is not stored reads as nullopt, so awaiting nullopt waits for the
        // order to disappear.
        const auto stored = [&] {
            const auto room = rooms().getRoomById(roomId);
            const auto tags = room ? room->accountData("m.tag") : std::nullopt;
            const Json favourite = tags ? tags->value("tags", Json::object()).value("m.favourite", Json()) : Json();
            const std::optional<double> value =
                favourite.is_object() && favourite.contains("order") ? std::optional(favourite["order"].get<double>())
                                                                     : std::nullopt;
            return value == order;
        };
        // ASSERT_TRUE needs a function returning void and leaves only this helper; the calling
        // test carries on with the failure recorded.
        ASSERT_TRUE(testing::runUntil(stored));
    }
    // For rooms the list already knows, since the info is dereferenced directly.
    std::optional<double> shownOrder(const QString& roomId) { return rooms().getRoomInfoById(roomId)->favouriteOrder; }

    std::shared_ptr<RefusingTransport> transport_;
};

TEST_F(ListActionsDevserverTest, PinsHalveTheTopOrderOnTheServerAndAFailedChangeShowsThePreviousStateWithItsError)
{
    const QString first = createRoom("Một");
    const QString second = createRoom("Hai");
    awaitTask(rooms().toggleFavorite(first));
    EXPECT_EQ(serverOrder(first), 0.5);
    // The first order has to be in the local store before the next pin, whose expected order is
    // half of it: 0.5 becomes 0.25.
    awaitStoredOrder(first, 0.5);
    awaitTask(rooms().toggleFavorite(second));
    EXPECT_EQ(serverOrder(second), 0.25);
    awaitStoredOrder(second, 0.25);
    // Percent-encoding turns the "!" and ":" of a room id into %21 and %3A, and the "@" of a user
    // id into %40, so an id cannot split or alter the path.
    const QString tagPath = QStringLiteral("/_matrix/client/v3/user/") + QUrl::toPercentEncoding(*session().userId())
        + QStringLiteral("/rooms/") + QUrl::toPercentEncoding(second) + QStringLiteral("/tags/m.favourite");
    EXPECT_TRUE(transport_->paths.contains(tagPath)) << "every id is one encoded path segment";

    // The fragment matches both setting and removing a tag, so it fails the move of the first room
    // as well as the unpinning of the second.
    transport_->refused << QStringLiteral("/tags/");
    EXPECT_THROW(awaitTask(rooms().movePinnedRoomToTop(first)), platform::matrix::MatrixError);
    EXPECT_EQ(shownOrder(first), 0.5) << "the order the server keeps shows again";
    // The second room is a favourite by now, so this toggle tries to unpin it; after the failure
    // both the flag and the order 0.25 must be back.
    EXPECT_THROW(awaitTask(rooms().toggleFavorite(second)), platform::matrix::MatrixError);
    EXPECT_TRUE(rooms().getRoomInfoById(second)->isFavourite);
    EXPECT_EQ(shownOrder(second), 0.25);

    transport_->refused.clear();
    // The top order among the other pinned rooms is the second room's 0.25, so the first moves to
    // half of that, 0.125. No sync is awaited before the shown order is checked.
    awaitTask(rooms().movePinnedRoomToTop(first));
    EXPECT_EQ(shownOrder(first), 0.125) << "shown before the server's tag came back";
    EXPECT_EQ(serverOrder(first), 0.125);
    awaitTask(rooms().toggleFavorite(second));
    EXPECT_EQ(serverOrder(second), std::nullopt);
    awaitStoredOrder(second, std::nullopt);
    EXPECT_FALSE(rooms().getRoomInfoById(second)->isFavourite);
}

TEST_F(ListActionsDevserverTest, MarkingARoomUnreadReportsWhetherTheServerHasTheFlag)
{
    const QString roomId = createRoom("Chưa đọc");
    // A refused request and an unknown room both come back as false here, unlike the favourite
    // actions above, which throw.
    transport_->refused << QStringLiteral("/account_data/m.marked_unread");
    EXPECT_FALSE(awaitTask(rooms().markRoomUnread(roomId)));
    EXPECT_FALSE(awaitTask(rooms().markRoomUnread(QStringLiteral("!unknown:hs"))));
    transport_->refused.clear();
    EXPECT_TRUE(awaitTask(rooms().markRoomUnread(roomId)));
    const Json marked = awaitTask(
        client().api()->accountData(*client().userId(), "m.marked_unread", roomId.toStdString()));
    EXPECT_EQ(marked.value("unread", false), true);
    // The server has the flag already; the list shows it once the sync has delivered it, hence the
    // wait.
    ASSERT_TRUE(testing::runUntil([&] { return rooms().getRoomInfoById(roomId)->isUnread; }));
}

TEST_F(ListActionsDevserverTest, MarkingAllRoomsReadShowsUnreadAgainTheRoomsWhoseReadFailed)
{
    platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
    const QString kept = createRoom("Đọc được");
    const QString refused = createRoom("Không đọc được");
    for (const QString& roomId : {kept, refused})
        ASSERT_TRUE(awaitTask(rooms().markRoomUnread(roomId)));
    // Both rooms must show as unread before the sync stops, or the checks at the end would have no
    // change to observe.
    ASSERT_TRUE(testing::runUntil(
        [&] { return rooms().getRoomInfoById(kept)->isUnread && rooms().getRoomInfoById(refused)->isUnread; }));
    // From here no sync can refresh the flags, so they show how the call itself treated each room.
    stopSync();

    // The encoded room id in the fragment limits the refusal to one room; the read marker of the
    // other still gets through. That gives one marked and one refused.
    transport_->refused << QStringLiteral("/rooms/") + QUrl::toPercentEncoding(refused) + QStringLiteral("/read_markers");
    const MatrixRoomService::RoomsMarkedRead outcome = awaitTask(rooms().markAllRoomsAsRead());
    EXPECT_EQ(outcome.marked, 1);
    EXPECT_EQ(outcome.refused, 1);
    EXPECT_FALSE(rooms().getRoomInfoById(kept)->isUnread);
    EXPECT_TRUE(rooms().getRoomInfoById(refused)->isUnread) << "the server still has it unread";
}

TEST_F(ListActionsDevserverTest, LeavingARoomForgetsItAndALeaveThatOutlivesTheAccountCountsAsNotLeft)
{
    const QString left = createRoom("Rời đi");
    EXPECT_TRUE(awaitTask(rooms().leaveRoom(left)));
    // Leaving is followed by a forget request for the same room, which the recorded path proves.
    EXPECT_TRUE(transport_->paths.contains(QStringLiteral("/_matrix/client/v3/rooms/") + QUrl::toPercentEncoding(left)
                                           + QStringLiteral("/forget")));
    // The room drops out of the list some time after the call has returned, so the list is polled.
    ASSERT_TRUE(testing::runUntil(
        [&] {
            const auto listed = rooms().getRooms();
            return std::none_of(listed.begin(), listed.end(), [&](const RoomInfo& room) { return room.roomId == left; });
        }));
    EXPECT_FALSE(awaitTask(rooms().leaveRoom(QStringLiteral("!unknown:hs"))));

    const QString stale = createRoom("Đăng xuất");
    // The leave is started but not awaited, so the logout begins while it is still pending. The
    // leave must then finish with false instead of hanging or throwing.
    auto leaving = rooms().leaveRoom(stale);
    auto loggingOut = session().logout();
    EXPECT_FALSE(awaitTask(std::move(leaving)));
    awaitTask(std::move(loggingOut));
}

TEST_F(ListActionsDevserverTest, RoomInfoMayBeChangedWithTheRightToAnyOfNameTopicOrAvatar)
{
    const QString roomId = createRoom("Quyền");
    EXPECT_TRUE(rooms().canChangeRoomInfo(roomId));
    EXPECT_FALSE(rooms().canChangeRoomInfo(QStringLiteral("!unknown:hs")));
    // Puts the user at 50 with name and avatar at 100, so the topic's level alone decides: 50 is
    // within reach, 100 is not. It returns once the new level is in the local room state, which
    // the permission check is expected to follow.
    const auto levels = [&](int topic) {
        const Json content = {{"users", {{*client().userId(), 50}}},
                              {"events", {{"m.room.name", 100}, {"m.room.avatar", 100}, {"m.room.topic", topic},
                                          {"m.room.power_levels", 50}}}};
        awaitTask(client().api()->sendStateEvent(roomId.toStdString(), "m.room.power_levels", "", content));
        ASSERT_TRUE(testing::runUntil(
            [&] {
                const auto state = rooms().getRoomById(roomId)->state("m.room.power_levels");
                return state && state->content["events"].value("m.room.topic", 0) == topic;
            }));
    };
    levels(50);
    EXPECT_TRUE(rooms().canChangeRoomInfo(roomId)) << "the topic alone is enough";
    levels(100);
    EXPECT_FALSE(rooms().canChangeRoomInfo(roomId));
}

TEST_F(ListActionsDevserverTest, OnlyOtherSortOptionsReEmitTheList)
{
    createRoom("Sắp xếp");
    // A sync arriving during the test could emit roomListChanged too and spoil the count.
    stopSync();
    int emitted = 0;
    // Declared after the counter and so destroyed before it; its destruction cuts the connection,
    // and the lambda cannot touch a dead counter.
    QObject context;
    QObject::connect(&rooms(), &MatrixRoomService::roomListChanged, &context, [&] { ++emitted; });
    ChatRoomSortOptions options;
    options.deprioritizeMuted = true;
    rooms().setSortOptions(options);
    ASSERT_TRUE(testing::runUntil([&] { return emitted == 1; }));
    rooms().setSortOptions(options);
    // Setting equal options again must stay silent: nextEmission gives false when the second runs
    // out without a signal.
    EXPECT_FALSE(awaitTask(testing::nextEmission(&rooms(), &MatrixRoomService::roomListChanged, 1s)));
    EXPECT_EQ(emitted, 1);
    rooms().setSortOptions(ChatRoomSortOptions{});
}

TEST_F(ListActionsDevserverTest, ANotificationLevelShowsAtOnceReachesThePushRulesAndAFailedOneShowsThePreviousAgain)
{
    const QString roomId = createRoom("Thông báo");
    // Reads the level from the push rules in the client's database, which is separate from the
    // level the service shows. Without stored rules it works on a null Json.
    const auto stored = [&] {
        const auto rules = client().database().accountData("m.push_rules").value_or(Json());
        return roomPushRuleState(rules, roomId.toStdString());
    };
    // The order matters for the end of the test: notify comes last, so it is the level that must
    // return after the refused change.
    for (const RoomPushRuleState level :
         {RoomPushRuleState::dontNotify, RoomPushRuleState::mentionsOnly, RoomPushRuleState::notify}) {
        // The task is held without being awaited, so the shown level can be checked while the
        // request is still under way.
        auto setting = rooms().setNotificationLevel(roomId, level);
        EXPECT_EQ(rooms().getRoomPushRuleState(roomId), level) << "shown before the server answers";
        EXPECT_TRUE(awaitTask(std::move(setting)));
        // Waits for the rules to arrive by sync before the next level is set, so each round starts
        // from a settled state.
        ASSERT_TRUE(testing::runUntil([&] { return stored() == level; })) << static_cast<int>(level);
    }
    EXPECT_TRUE(transport_->paths.contains(QStringLiteral("/_matrix/client/v3/pushrules/global/room/")
                                           + QUrl::toPercentEncoding(roomId)));

    transport_->refused << QStringLiteral("/pushrules/");
    EXPECT_FALSE(awaitTask(rooms().setNotificationLevel(roomId, RoomPushRuleState::dontNotify)));
    EXPECT_EQ(rooms().getRoomPushRuleState(roomId), RoomPushRuleState::notify);
    EXPECT_FALSE(rooms().getRoomInfoById(roomId)->isMuted);
    EXPECT_FALSE(awaitTask(rooms().setNotificationLevel(QStringLiteral("!unknown:hs"), RoomPushRuleState::dontNotify)));
}

} // namespace
} // namespace tessaly::core
