/*
 * Drives the desktop room list through a real QML scene and checks what it draws and which signals
 * it sends. The fixture loads the pane inside a small host item, the fake session delivers a fixed
 * set of rooms, and the tests then send clicks, keys and wheel events to the window and read items
 * back by objectName. Rooms may arrive before or after the pane is shown; both orders occur here.
 * After input the tests settle or poll before they read, because the scene updates its bindings
 * and layout in its own time.
 */
#include "tests/features/home/room_list_rooms.h"
#include "tests/features/home/room_list_view_fixture.h"
#include "tests/support/next_signal.h"

#include <QSignalSpy>
#include <QWheelEvent>

namespace tessaly::features::home {
namespace {

using namespace list_fixtures;

class DesktopRoomListPaneViewTest : public RoomListViewFixture {
protected:
    // Must run before pane_ or row() is used. The host passes a stub component for the message
    // results, so the search test can tell whether the pane created it and read the query and
    // limit it was given.
    void showPane()
    {
        show(QStringLiteral("id: host\n"
                            "property Component results: Component { Item { objectName: 'searchResults'; "
                            "property string query; property int limit } }\n"
                            "DesktopRoomListPane { objectName: 'pane'; width: 380; height: parent.height; "
                            "messageSearchResults: host.results }"));
        pane_ = item(QStringLiteral("pane"));
    }
    QQuickItem* row(const QString& roomId) { return item(QStringLiteral("roomRow:") + roomId); }
    // Sends one wheel event at the centre of the target. A negative delta means the wheel turns
    // towards the user, and 120 units are one notch of an ordinary mouse wheel.
    void wheel(QQuickItem* target, int verticalDelta)
    {
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        // The pixel delta stays empty, as with a plain mouse, so the receiver has just the
        // vertical angle delta to work from.
        QWheelEvent event(centre, view_.window().mapToGlobal(centre), QPoint(), QPoint(0, verticalDelta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event goes to the window, not to the target, so Qt Quick picks the receiving item by
        // position as it would for real input.
        QCoreApplication::sendEvent(&view_.window(), &event);
        settle();
    }
    // The texts of the shown items of the name below the root.
    static QStringList visibleTexts(QQuickItem* root, const QString& name)
    {
        QStringList texts;
        const auto children = root->childItems();
        for (QQuickItem* child : children) {
            // A hidden item drops out together with everything below it.
            if (!child->isVisible())
                continue;
            if (child->objectName() == name)
                texts.append(child->property("text").toString());
            // The search goes on below a matching item too, so nested matches are collected after
            // their parent.
            texts += visibleTexts(child, name);
        }
        return texts;
    }

    QQuickItem* pane_ = nullptr;
};

// Five rooms that cover the cases between them: an ordinary one, a muted one with 120 unread, one
// with a mention, an invitation and a pinned one. Several tests rely on their exact order, names
// and counts.
std::vector<core::RoomInfo> someRooms()
{
    core::RoomInfo muted = at(unread(room("!muted", "Cảnh báo"), 120), 2);
    muted.isMuted = true;
    core::RoomInfo mention = at(unread(room("!mention", "Bình"), 2), 3);
    mention.highlightCount = 1;
    return {at(room("!zeta", "Zeta"), 1), muted, mention, at(invited(room("!inv", "Lời mời nhóm")), 4),
            at(pinned(room("!pin", "Ghim")), 5)};
}

TEST_F(DesktopRoomListPaneViewTest, RowsSectionsAndBadges)
{
    session_.deliverRooms(someRooms());
    showPane();
    EXPECT_EQ(drawnRows(QStringLiteral("roomList")),
              (QStringList{"!inv", "!pin", "!zeta", "!muted", "!mention"}));

    QStringList headers = visibleTexts(item(QStringLiteral("roomList")), QStringLiteral("sectionHeaderText"));
    // The order of child items need not be the order on screen, so the headers are compared
    // sorted. QString sorts by code unit, which puts Đ after L and T.
    headers.sort();
    // The three sections add up to the five rooms: 1 invitation, 3 ordinary, 1 pinned.
    EXPECT_EQ(headers, (QStringList{"LỜI MỜI MỚI (1)", "TẤT CẢ PHÒNG (3)", "ĐÃ GHIM (1)"}));

    QQuickItem* muted = row(QStringLiteral("!muted"));
    // 120 unread is cut to 99+, and muting the room does not take the count away.
    EXPECT_EQ(text(muted, QStringLiteral("countPill")), QStringLiteral("99+"));
    EXPECT_TRUE(shown(findItem(muted, QStringLiteral("mutedIcon"))));
    EXPECT_EQ(text(row(QStringLiteral("!mention")), QStringLiteral("mentionPill")), QStringLiteral("@"));
    // The pill is present but hidden in a room with nothing unread, which is why it is looked up
    // and asked for its visibility.
    EXPECT_FALSE(findItem(row(QStringLiteral("!zeta")), QStringLiteral("countPill"))->isVisible());
    EXPECT_TRUE(findItem(row(QStringLiteral("!inv")), QStringLiteral("invitePill"))->isVisible());
    EXPECT_EQ(text(row(QStringLiteral("!inv")), QStringLiteral("rowPreview")), QStringLiteral("Đã mời bạn tham gia nhóm"));
    EXPECT_EQ(text(pane_, QStringLiteral("paneTitle")), QStringLiteral("Tất cả cuộc trò chuyện"));
}

TEST_F(DesktopRoomListPaneViewTest, AClickSelectsTheRoomAndTheFirstRowsAreAnnounced)
{
    showPane();
    // Both spies must exist before the rooms are delivered, or an early signal would be missed.
    // The signals are named as strings because they are looked up at run time. Inside this test
    // the local name shown hides the fixture's helper of that name.
    QSignalSpy shown(pane_, SIGNAL(firstRowsShown(QQuickItem*)));
    QSignalSpy selected(pane_, SIGNAL(roomSelected(QString)));
    session_.deliverRooms(someRooms());
    // The signal may already have come during delivery. Waiting without looking at the count first
    // would then wait for a second one and time out.
    ASSERT_TRUE(shown.count() == 1 || shown.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(shown.at(0).at(0).value<QQuickItem*>(), findItem(pane_, QStringLiteral("roomList")));
    click(row(QStringLiteral("!zeta")));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), QStringLiteral("!zeta"));

    // The test sets the selection itself after the click, then checks that the edge bar follows
    // this property.
    pane_->setProperty("selectedRoomId", QStringLiteral("!zeta"));
    settle();
    EXPECT_TRUE(findItem(row(QStringLiteral("!zeta")), QStringLiteral("rowEdgeBar"))->isVisible());
    EXPECT_FALSE(findItem(row(QStringLiteral("!muted")), QStringLiteral("rowEdgeBar"))->isVisible());

    QSignalSpy options(pane_, SIGNAL(roomOptionsRequested(QString, qreal, qreal)));
    click(row(QStringLiteral("!muted")), Qt::RightButton);
    ASSERT_EQ(options.count(), 1);
    EXPECT_EQ(options.at(0).at(0).toString(), QStringLiteral("!muted"));
    // Selecting a room and asking for its options must not announce the first rows again.
    EXPECT_EQ(shown.count(), 1);
}

TEST_F(DesktopRoomListPaneViewTest, TheFilterBarCountsAndFilters)
{
    session_.deliverRooms(someRooms());
    showPane();
    // The chip counts rooms, not messages: !muted alone has 120 unread.
    EXPECT_EQ(text(item(QStringLiteral("quick_room_filter_unread")), QStringLiteral("chipText")),
              QStringLiteral("Chưa đọc (3)"));
    EXPECT_EQ(text(item(QStringLiteral("quick_room_filter_invites")), QStringLiteral("chipText")),
              QStringLiteral("Lời mời (1)"));
    EXPECT_EQ(text(item(QStringLiteral("quick_room_filter_all")), QStringLiteral("chipText")), QStringLiteral("Tất cả"));

    // The strip is wider than the pane: a vertical wheel scrolls it sideways, up to its ends.
    QQuickItem* strip = item(QStringLiteral("quick_room_filter_bar"));
    const qreal start = strip->property("contentX").toReal();
    // Twenty notches are meant to overshoot the end, so the next notch must leave contentX exactly
    // where it is.
    wheel(strip, -120 * 20);
    const qreal end = strip->property("contentX").toReal();
    EXPECT_GT(end, start);
    wheel(strip, -120);
    EXPECT_EQ(strip->property("contentX").toReal(), end);
    click(item(QStringLiteral("quick_room_filter_pinned")));
    EXPECT_EQ(drawnRows(QStringLiteral("roomList")), QStringList{"!pin"});
    click(item(QStringLiteral("quick_room_filter_direct")));
    // None of the rooms is in the direct filter, so the list gives way to an empty text worded for
    // that filter.
    EXPECT_TRUE(drawnRows(QStringLiteral("roomList")).isEmpty());
    EXPECT_TRUE(shown(item(QStringLiteral("roomListEmpty"))));
    EXPECT_EQ(item(QStringLiteral("roomListEmpty"))->property("text").toString(),
              QStringLiteral("Chưa có cuộc trò chuyện cá nhân nào"));

    wheel(strip, 120 * 20);
    EXPECT_EQ(strip->property("contentX").toReal(), start);

    // Without invitations the invites chip goes.
    session_.deliverRooms({room("!a", "An")});
    settle();
    // A null lookup means the chip has left the scene, not that it is merely hidden.
    EXPECT_EQ(lookup(QStringLiteral("quick_room_filter_invites")), nullptr);
}

TEST_F(DesktopRoomListPaneViewTest, TheSortMenuReordersEveryListAtOnce)
{
    session_.deliverRooms(someRooms());
    showPane();
    EXPECT_FALSE(item(QStringLiteral("sortActiveDot"))->isVisible());
    EXPECT_FALSE(shown(lookup(QStringLiteral("active_chat_sort_banner"))));

    click(item(QStringLiteral("chat_room_sort_button")));
    // A Qt Quick Controls popup is a QObject but not an item, so it is searched for in the object
    // tree instead of the item tree.
    QObject* popover = pane_->findChild<QObject*>(QStringLiteral("chatRoomSortPopover"));
    ASSERT_NE(popover, nullptr);
    // A popup reports opened once its enter transition has ended, hence the polling.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popover->property("opened").toBool(); },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(item(QStringLiteral("chat_room_sort_reset_button"))->isVisible());

    // By name the ordinary rooms become Bình, Cảnh báo, Zeta, which are !mention, !muted and
    // !zeta.
    click(item(QStringLiteral("chat_room_sort_mode_alphabetical")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("sortActiveDot"))->isVisible(); },
                                tessaly::testing::kAwaitCeilingMs));
    // Invitations and pinned rooms stay first; the rest by name.
    EXPECT_EQ(drawnRows(QStringLiteral("roomList")), (QStringList{"!inv", "!pin", "!mention", "!muted", "!zeta"}));
    EXPECT_TRUE(popover->property("opened").toBool());
    EXPECT_TRUE(item(QStringLiteral("chat_room_sort_reset_button"))->isVisible());
    EXPECT_EQ(item(QStringLiteral("activeSortText"))->property("text").toString(),
              QStringLiteral("Sắp xếp: Tên cuộc hội thoại (A → Z)"));

    // Choosing a mode leaves the popover open. It is closed and waited for here so that the next
    // click is meant for the banner in the pane and not for an open popup.
    QMetaObject::invokeMethod(popover, "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popover->property("opened").toBool(); },
                                tessaly::testing::kAwaitCeilingMs));
    click(item(QStringLiteral("active_chat_sort_reset_button")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item(QStringLiteral("sortActiveDot"))->isVisible(); },
                                tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(drawnRows(QStringLiteral("roomList")), (QStringList{"!inv", "!pin", "!zeta", "!muted", "!mention"}));
}

TEST_F(DesktopRoomListPaneViewTest, SearchResultsFromTheSecondCharacterAndEscapeClears)
{
    session_.deliverRooms(someRooms());
    showPane();
    QQuickItem* field = item(QStringLiteral("roomSearchField"));
    // Keys are sent to the window, which hands them to the item with active focus, so the field
    // needs focus first.
    field->forceActiveFocus();
    QTest::keyClick(&view_.window(), Qt::Key_Z);
    settle();
    EXPECT_EQ(drawnRows(QStringLiteral("roomList")), QStringList{"!zeta"});
    // One character already filters the rooms, but the message results are not even created yet.
    EXPECT_EQ(lookup(QStringLiteral("searchResults")), nullptr);

    QTest::keyClick(&view_.window(), Qt::Key_E);
    settle();
    QQuickItem* results = item(QStringLiteral("searchResults"));
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->property("query").toString(), QStringLiteral("ze"));
    // The stub's own limit starts at 0, so 30 must have come from the pane.
    EXPECT_EQ(results->property("limit").toInt(), 30);
    EXPECT_TRUE(item(QStringLiteral("searchClearButton"))->isVisible());

    QTest::keyClick(&view_.window(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(field->property("text").toString(), QString());
    EXPECT_FALSE(field->hasActiveFocus());
    // Clearing the text also lifts the room filter, so the five rooms are back.
    EXPECT_EQ(drawnRows(QStringLiteral("roomList")).size(), 5);
}

} // namespace
} // namespace tessaly::features::home
