/*
 * Runs the room options menu, the pending room shell and the message search results against a real
 * Matrix server instead of fakes. The tests act through a controller, then read the outcome from
 * its signals and from the room records that sync brings in. An action's message and its effect on
 * the room arrive separately, so the menu test awaits both for the pin and unread flags. The shell
 * test depends on sync being stopped before its room is created, and the search test on its
 * messages being sent one after the other.
 */
#include "features/home/room_tools/message_search_results_controller.h"
#include "features/home/room_tools/pending_room_shell_controller.h"
#include "features/home/room_tools/room_options_menu_controller.h"
#include "core/utils/room_route_path.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/support/await_ceiling.h"

#include <QSignalSpy>
#include <QTest>

namespace tessaly::features::home {
namespace {

using namespace std::chrono_literals;
using core::RoomServiceDevserverTest;
using Json = nlohmann::ordered_json;
using testing::awaitTask;

class RoomToolsDevserverTest : public RoomServiceDevserverTest {
protected:
    // Syncs until the room's record says so.
    bool eventually(const QString& roomId, const std::function<bool(const core::RoomInfo&)>& holds)
    {
        // The record is looked up again on each check, and a room that is not there yet counts as
        // not holding, so this can be called before the first sync that brings the room.
        return testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            const auto info = rooms().getRoomInfoById(roomId);
            return info && holds(*info);
        });
    }

    // The text the menu said after the action.
    QString said(QSignalSpy& feedback)
    {
        // QSignalSpy::wait() only counts emissions made after it is called, so a message that has
        // already arrived must be looked for first or the wait would run to its ceiling. On a
        // timeout the empty string makes the caller's comparison fail.
        if (feedback.isEmpty() && !feedback.wait(tessaly::testing::kAwaitCeilingMs))
            return {};
        // Taking the message out of the spy lets the next call see only the message of the next
        // action.
        return feedback.takeFirst().at(0).toString();
    }
};

TEST_F(RoomToolsDevserverTest, TheMenuPinsMarksAndLeavesOnTheServerAndSaysSoAfterwards)
{
    platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
    const QString roomId = createRoom("Nhóm Thử");
    RoomOptionsMenuController menu;
    QSignalSpy feedback(&menu, &RoomOptionsMenuController::feedback);
    ASSERT_TRUE(menu.open(roomId));
    EXPECT_EQ(menu.title(), QStringLiteral("Nhóm Thử"));
    // Copied while the client still holds the room, because the menu leaves it further down and
    // the copy is needed after that.
    const core::RoomInfo snapshot = *rooms().getRoomInfoById(roomId);

    menu.activate(QStringLiteral("pin"));
    EXPECT_EQ(said(feedback), QStringLiteral("📌 Đã ghim \"Nhóm Thử\" lên đầu danh sách"));
    // The message alone does not show that the server kept the change, so the flag is also awaited
    // in the synced record.
    EXPECT_TRUE(eventually(roomId, [](const core::RoomInfo& info) { return info.isFavourite; }));

    // Opened again only once the pin has come back through sync, since moving to the top belongs
    // to a room that is already pinned.
    ASSERT_TRUE(menu.open(roomId));
    menu.activate(QStringLiteral("moveToTop"));
    EXPECT_EQ(said(feedback), QStringLiteral("📌 Đã đưa \"Nhóm Thử\" lên đầu danh sách ghim"));

    menu.activate(QStringLiteral("markUnread"));
    EXPECT_EQ(said(feedback), QStringLiteral("🔵 Đã đánh dấu \"Nhóm Thử\" là chưa đọc"));
    EXPECT_TRUE(eventually(roomId, [](const core::RoomInfo& info) { return info.isUnread; }));

    menu.activate(QStringLiteral("markRead"));
    EXPECT_EQ(said(feedback), QStringLiteral("✓ Đã đánh dấu \"Nhóm Thử\" là đã đọc"));

    menu.activate(QStringLiteral("mute"));
    EXPECT_EQ(said(feedback), QStringLiteral("🔕 Đã tắt thông báo cho \"Nhóm Thử\""));
    // Opening again rebuilds the entries. An unmuted room offers "Tắt thông báo", so finding "Bật
    // thông báo" shows that the mute was read back from the room.
    ASSERT_TRUE(menu.open(roomId));
    QStringList labels;
    for (const QVariant& entry : menu.entries())
        labels << entry.toMap().value(QStringLiteral("label")).toString();
    EXPECT_TRUE(labels.contains(QStringLiteral("Bật thông báo"))) << "read from the live room";

    menu.leave();
    EXPECT_EQ(said(feedback), QStringLiteral("Đã rời khỏi nhóm"));

    // A room the client does not hold: nothing claims to be done for it.
    core::RoomInfo unknown = snapshot;
    // Only the id changes. The title stays "Nhóm Thử", which is why the failure message below
    // still names that room.
    unknown.roomId = QStringLiteral("!never-held:localhost");
    menu.openFor(unknown);
    menu.activate(QStringLiteral("pin"));
    EXPECT_EQ(said(feedback), QStringLiteral("Không tìm thấy cuộc trò chuyện \"Nhóm Thử\""));
    menu.leave();
    EXPECT_EQ(said(feedback), QStringLiteral("Không thể rời khỏi phòng. Vui lòng thử lại."));
}

TEST_F(RoomToolsDevserverTest, TheShellWaitsForARoomTheClientGetsOnlyLaterThenAsksForItsRoute)
{
    // Sync has to stop before the room is created, otherwise the client could learn of it at once
    // and there would be nothing to wait for. The assertion after the creation checks this
    // precondition.
    stopSync();
    Json body = {{"name", "Phòng đến muộn"}};
    const QString roomId = QString::fromStdString(awaitTask(client().api()->createRoom(body)));
    ASSERT_FALSE(rooms().getRoomById(roomId).has_value());

    PendingRoomShellController shell;
    QSignalSpy ready(&shell, &PendingRoomShellController::ready);
    shell.setRoomId(roomId);
    shell.start();
    // That no signal comes can only be seen by letting the event loop run for a while: a shell
    // that reported too early would do so within these 600 ms.
    QTest::qWait(600);
    EXPECT_TRUE(ready.isEmpty());
    EXPECT_EQ(shell.phase(), core::PendingOpenPhase::waiting);

    client().ensureSyncing();
    ASSERT_TRUE(ready.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(ready.takeFirst().at(0).toString(), core::roomRoutePath(roomId));
    // When the signal arrives the room must be usable as well as known, so a timeline has to be
    // available for it.
    EXPECT_NE(rooms().getOrCreateTimeline(roomId), nullptr);
}

TEST_F(RoomToolsDevserverTest, SearchResultsFindTheRoomsMessagesThroughTheSessionsSearch)
{
    const QString roomId = createRoom("Nhóm Tìm");
    // Matrix servers treat a repeated transaction id as a resend of the same event, so each
    // message gets its own: search-txn-1 to search-txn-3. Awaiting each send also fixes the order
    // that the newest-first check relies on.
    int txn = 0;
    for (const char* body : {"hẹn họp lúc 9h", "không liên quan", "Họp lại chiều nay"}) {
        Json content = {{"msgtype", "m.text"}, {"body", body}};
        awaitTask(client().api()->sendMessageEvent(roomId.toStdString(), "m.room.message",
                                                   "search-txn-" + std::to_string(++txn), content));
    }
    auto service = std::make_shared<core::MessageSearchService>(client(), [] { return false; });
    auto backend = std::make_shared<SessionMessageSearch>(service);
    MessageSearchResultsController results;
    results.setRoomId(roomId);
    results.setSource([backend] { return backend; });
    // No QML engine creates this controller, so the test makes the call that the engine would make
    // once the initial properties are set.
    results.componentComplete();
    // The query has neither the tone mark nor the capital, yet must find both "họp" and "Họp". The
    // message "không liên quan" contains neither, which leaves two hits out of three.
    results.setQuery(QStringLiteral("hop"));
    // Waiting for either outcome lets a failed search end the wait at once and be reported by the
    // next line, not as a timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return results.searched() || results.failed(); }, tessaly::testing::kAwaitCeilingMs));
    ASSERT_FALSE(results.failed());
    ASSERT_EQ(results.hits().size(), 2);
    EXPECT_EQ(results.hits()[0].body, QStringLiteral("Họp lại chiều nay")) << "newest first";
    EXPECT_EQ(results.hits()[1].body, QStringLiteral("hẹn họp lúc 9h"));
    EXPECT_FALSE(results.showsOlder()) << "the room's history reaches its start";
}

} // namespace
} // namespace tessaly::features::home
