/*
 * Tests the call history page and its controller over a room list held in the fixture. The
 * constructor replaces the room list provider with one that reads this list, so a test changes the
 * rooms by writing the list and invalidating the provider. Two tests check which rooms the page
 * offers and when it shows the panel of a picked room. The last asks the controller for a call
 * target, changes the rooms and checks whether the target still holds.
 */
#include "core/providers/session_providers.h"
#include "core/rooms/list/room_info.h"
#include "features/calls/screens/call_history_screen_controller.h"
#include "tests/features/chat/qml_scene_fixture.h"

namespace tessaly::features::calls {
namespace {

// Leaving out the peer gives a direct chat with nobody known to call. Names are read as UTF-8
// because they hold Vietnamese letters, while the ids are plain ASCII.
core::RoomInfo room(const char* id, const char* name, bool direct, std::optional<QString> peer = std::nullopt)
{
    core::RoomInfo info;
    info.roomId = QString::fromLatin1(id);
    info.name = QString::fromUtf8(name);
    info.isDirectChat = direct;
    info.directPeerUserId = std::move(peer);
    return info;
}

// The page over a room list the test writes.
class CallHistoryScreenTest : public chat::QmlSceneFixtureOver<> {
protected:
    CallHistoryScreenTest() : chat::QmlSceneFixtureOver<>({480, 800})
    {
        // Installed in the constructor, before any page is shown, so the page never reads the real
        // room list. The lambda reads the member whenever the value is computed.
        providers_.override(core::roomListProvider,
                            std::make_unique<platform::Computed<std::vector<core::RoomInfo>>>(
                                [this](platform::Ref&) { return rooms_; }));
    }
    void setRooms(std::vector<core::RoomInfo> rooms)
    {
        rooms_ = std::move(rooms);
        // Writing the member tells nobody. Without the invalidation the provider would keep its
        // earlier value and the page would show the old rooms.
        providers_.invalidate(core::roomListProvider.name);
        settle();
    }
    void showScreen() { show(QStringLiteral("import Tessaly.Calls\nCallHistoryScreen {}")); }
    CallHistoryScreenController* controller()
    {
        return scene_->property("controller").value<CallHistoryScreenController*>();
    }
    int listedRooms() { return item(QStringLiteral("callHistoryRooms"))->property("count").toInt(); }

    std::vector<core::RoomInfo> rooms_;
};

TEST_F(CallHistoryScreenTest, WithoutDirectChatsOnlyTheNoteAndAnEmptyListShow)
{
    // The only room is a group, so the list stays empty although a room exists.
    setRooms({room("!g:hs", "Nhóm", false)});
    showScreen();
    EXPECT_EQ(text(QStringLiteral("callHistoryScreenNote")),
              QStringLiteral("Chọn phòng để xem sự kiện Matrix đã tải; không quét lịch sử tất cả phòng."));
    EXPECT_EQ(listedRooms(), 0);
    EXPECT_FALSE(shown(item(QStringLiteral("callHistoryPanel"))));
}

TEST_F(CallHistoryScreenTest, APickedRoomShowsItsPanelUntilItStopsBeingADirectChat)
{
    setRooms({room("!g:hs", "Nhóm", false), room("!a:hs", "An", true, QStringLiteral("@an:hs")),
              room("!b:hs", "Bình", true, QStringLiteral("@binh:hs"))});
    showScreen();
    // Three rooms, one of them a group, leave two to pick from.
    EXPECT_EQ(listedRooms(), 2);
    click(item(QStringLiteral("callHistoryRoom_!b:hs")));
    EXPECT_TRUE(shown(item(QStringLiteral("callHistoryPanel"))));
    EXPECT_EQ(text(QStringLiteral("callHistoryRoomName")), QStringLiteral("Bình"));
    EXPECT_FALSE(shown(item(QStringLiteral("callHistoryRooms"))));

    // Going back by hand is tried first; the room is then picked again, so that the next change of
    // the rooms meets an open panel.
    click(item(QStringLiteral("callHistoryChangeRoom")));
    EXPECT_TRUE(shown(item(QStringLiteral("callHistoryRooms"))));
    click(item(QStringLiteral("callHistoryRoom_!b:hs")));
    // The room becomes a group: back to the list.
    setRooms({room("!a:hs", "An", true, QStringLiteral("@an:hs")), room("!b:hs", "Bình", false)});
    EXPECT_TRUE(shown(item(QStringLiteral("callHistoryRooms"))));
    EXPECT_FALSE(shown(item(QStringLiteral("callHistoryPanel"))));
    // Only An is still a direct chat, so the list has shrunk from two rooms to one.
    EXPECT_EQ(listedRooms(), 1);
}

// Calling again is asked with what the room list said, then checked again
// against the room list of the moment the user confirmed.
TEST_F(CallHistoryScreenTest, CallingAgainIsCheckedBeforeAndAfterTheQuestion)
{
    core::RoomInfo peerLeft = room("!a:hs", "An", true, QStringLiteral("@an:hs"));
    // The room and its peer stay the same; only the availability differs, which must be enough to
    // stop the call.
    peerLeft.peerAvailability = core::PeerAvailabilityStatus::unavailable;
    struct Case {
        const char* what;
        std::vector<core::RoomInfo> atConfirm;
        bool calls;
    };
    // The list as it stands when the user confirms. In the "another peer" case the room could
    // still be called, but not the person the question named, so the call is refused too.
    const std::vector<Case> cases{
        {"unchanged", {room("!a:hs", "An", true, QStringLiteral("@an:hs"))}, true},
        {"peer left", {peerLeft}, false},
        {"another peer", {room("!a:hs", "An", true, QStringLiteral("@other:hs"))}, false},
        {"no longer direct", {room("!a:hs", "An", false, QStringLiteral("@an:hs"))}, false},
        {"gone", {}, false},
    };
    showScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restores the same rooms before every question, so no case inherits the changes of the
        // one before it.
        setRooms({room("!a:hs", "An", true, QStringLiteral("@an:hs")), room("!n:hs", "Không ai", true)});
        // A direct chat without a peer gives an empty target, so no question can be asked for it.
        EXPECT_TRUE(controller()->callAgainTarget(QStringLiteral("!n:hs")).isEmpty()) << "no peer to call";
        const QVariantMap asked = controller()->callAgainTarget(QStringLiteral("!a:hs"));
        ASSERT_EQ(asked.value(QStringLiteral("calleeUserId")).toString(), QStringLiteral("@an:hs"));
        EXPECT_EQ(asked.value(QStringLiteral("calleeName")).toString(), QStringLiteral("An"));
        setRooms(c.atConfirm);
        // The earlier answer is passed back in and compared with the current rooms; an empty
        // result means that no call is placed.
        const QVariantMap confirmed = controller()->confirmedTarget(asked);
        EXPECT_EQ(!confirmed.isEmpty(), c.calls);
        if (c.calls) {
            EXPECT_EQ(confirmed.value(QStringLiteral("roomId")).toString(), QStringLiteral("!a:hs"));
        }
    }
}

} // namespace
} // namespace tessaly::features::calls
