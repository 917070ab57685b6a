/*
 * Loads the QML ChatListScreen over a fake session and checks what is drawn and what a tap does.
 * Session state and sliding list entries go in through session_, and items are then looked up by
 * object name. Where a test changes something after the screen is up, settle() comes before the
 * items are read again. Taps are checked either through the screen's signals or through the rows
 * drawn afterwards.
 */
#include "core/matrix/matrix_service.h"
#include "tests/features/home/room_list_rooms.h"
#include "tests/features/home/room_list_view_fixture.h"

#include <QSignalSpy>

namespace tessaly::features::home {
namespace {

using namespace list_fixtures;

class ChatListScreenViewTest : public RoomListViewFixture {
protected:
    // Must run before screen_ is used, as it is null until then. The height follows the parent, so
    // a test varies the width alone.
    void showScreen(qreal width = 400)
    {
        show(QStringLiteral("ChatListScreen { objectName: 'screen'; width: %1; height: parent.height }").arg(width));
        screen_ = item(QStringLiteral("screen"));
    }

    QQuickItem* screen_ = nullptr;
};

TEST_F(ChatListScreenViewTest, ASessionErrorWithoutAClientOffersTheSignInBesideRetry)
{
    ASSERT_EQ(core::MatrixService::instance().clientOrNull(), nullptr);
    session_.setState(core::MatrixServiceState::error);
    showScreen();
    EXPECT_TRUE(shown(item(QStringLiteral("sessionError"))));
    EXPECT_EQ(item(QStringLiteral("sessionErrorDetail"))->property("text").toString(),
              QStringLiteral("Vui lòng đăng nhập để xem tin nhắn"));
    EXPECT_TRUE(shown(item(QStringLiteral("sessionRetryButton"))));
    EXPECT_TRUE(shown(item(QStringLiteral("sessionErrorSignIn"))));
    EXPECT_FALSE(item(QStringLiteral("chatList"))->isVisible());

    // Leaving the error state while the screen is up must swap the bodies, not add the connecting
    // one on top of the error.
    session_.setState(core::MatrixServiceState::loggingIn);
    settle();
    EXPECT_TRUE(shown(item(QStringLiteral("sessionConnecting"))));
    EXPECT_FALSE(item(QStringLiteral("sessionError"))->isVisible());
}

TEST_F(ChatListScreenViewTest, InvitationsFirstPlaceholdersAndTheirTaps)
{
    core::RoomInfo busy = unread(room("!busy", "Phòng bận"), 100);
    core::RoomInfo marked = room("!marked", "Đánh dấu");
    marked.isUnread = true;
    const core::RoomInfo invite = invited(room("!inv", "Lời mời"));
    // The invitation is put last on purpose. It must be drawn first, while busy, placeholder and
    // marked keep their given order behind it.
    session_.setSliding({busy, marked, invite}, {core::SdkSlidingRoomListItem(busy), core::SlidingRoomPlaceholder{"!ph", "Chờ đồng bộ", 2},
                                                  core::SdkSlidingRoomListItem(marked), core::SdkSlidingRoomListItem(invite)});
    showScreen();
    EXPECT_EQ(drawnRows(QStringLiteral("chatList")), (QStringList{"!inv", "!busy", "!ph", "!marked"}));
    EXPECT_EQ(item(QStringLiteral("inviteHeaderText"))->property("text").toString(), QStringLiteral("LỜI MỜI MỚI (1)"));
    QQuickItem* busyRow = item(QStringLiteral("roomRow:!busy"));
    // The room has 100 unread messages, one more than the badge writes out, so it reads 99+.
    EXPECT_EQ(text(busyRow, QStringLiteral("avatarCountText")), QStringLiteral("99+"));
    EXPECT_TRUE(findItem(item(QStringLiteral("roomRow:!marked")), QStringLiteral("unreadDot"))->isVisible());

    // The signals are looked up by text because screen_ is a plain QQuickItem pointer, which has
    // no C++ member for signals of the QML type.
    QSignalSpy opened(screen_, SIGNAL(roomOpened(QString)));
    QSignalSpy pending(screen_, SIGNAL(pendingRoomOpened(QString)));
    // A placeholder has no synced room behind it yet, so its tap goes out through the pending
    // signal with the id alone.
    click(item(QStringLiteral("roomRow:!ph")));
    ASSERT_EQ(pending.count(), 1);
    EXPECT_EQ(pending.at(0).at(0).toString(), QStringLiteral("!ph"));
    click(busyRow);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), QStringLiteral("!busy"));
}

TEST_F(ChatListScreenViewTest, TheTasksButtonNeedsFourHundredTwentyPixels)
{
    // One pixel below the limit hides the button and exactly 420 shows it, so the limit itself
    // counts as wide enough.
    showScreen(419);
    EXPECT_FALSE(item(QStringLiteral("chat_compact_tasks_button"))->isVisible());
    screen_->setWidth(420);
    settle();
    EXPECT_TRUE(item(QStringLiteral("chat_compact_tasks_button"))->isVisible());
}

TEST_F(ChatListScreenViewTest, AFilterThatLeavesNothingOffersAllConversations)
{
    session_.setSliding({room("!g", "Nhóm")}, {core::SdkSlidingRoomListItem(room("!g", "Nhóm"))});
    showScreen();
    // The only room is not a direct chat, so this filter empties a list that does have a room, and
    // the text names the filter's kind.
    screen_->property("model").value<QObject*>()->setProperty("currentFilter", QStringLiteral("direct"));
    settle();
    EXPECT_TRUE(shown(item(QStringLiteral("chat_list_filtered_empty"))));
    EXPECT_EQ(item(QStringLiteral("filteredEmptyText"))->property("text").toString(),
              QStringLiteral("Chưa có cuộc trò chuyện cá nhân nào"));
    click(item(QStringLiteral("chat_list_show_all_button")));
    // The row can only return if the button also lifts the filter, since the session's list has
    // not changed.
    EXPECT_EQ(drawnRows(QStringLiteral("chatList")), QStringList{"!g"});
}

} // namespace
} // namespace tessaly::features::home
