/*
 * Checks the plain rules behind the home frame, with no window or scene: when the desktop layout
 * applies, how far the columns can be dragged, and which rooms a section lists, cycles through or
 * restores. The rules are called as free functions, mostly from tables of inputs and expected
 * results, with a trace that names the failing row. The room rules build on each other: a section
 * yields an ordered list of ids, and cycling and restoring work on such a list.
 */
#include "core/utils/desktop_layout.h"
#include "features/home/frame/frame_geometry.h"
#include "features/home/frame/frame_rooms.h"

#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using core::RoomInfo;
using core::WebNavSection;

TEST(DesktopLayoutRule, DesktopFrom768WideOrFrom600WhenWiderThanTall)
{
    struct Case {
        double width;
        double height;
        bool desktop;
    };
    // The rows sit on both sides of each limit. 768 is enough at any height tried, 767 is not when
    // the window is taller. From 600 up the width must exceed the height, so 600 by 599 passes and
    // 600 by 600 does not, while 599 fails even at a height of 300.
    const Case cases[] = {
        {700, 500, true},  {700, 800, false}, {768, 1000, true}, {767, 1000, false}, {600, 599, true},
        {600, 600, false}, {599, 300, false}, {1280, 720, true}, {400, 800, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(core::usesDesktopLayout(c.width, c.height), c.desktop);
    }
}

TEST(FrameColumns, DividerDragsAreClampedAndThePaneMovesTheOtherWay)
{
    struct Case {
        const char* what;
        // Both drag functions take the current width and the distance, so one table can serve the
        // two columns.
        double (*drag)(double, double);
        double width;
        double distance;
        double expected;
    };
    // The list adds the distance and stays within 260 to 600: 360 - 500 gives 260, 360 + 900 gives
    // 600. The right pane subtracts it, as its divider is on its left, and stays within 280 to
    // 650: 380 - 900 gives 280, 380 + 900 gives 650.
    const Case cases[] = {
        {"list wider", draggedRoomListWidth, 360, 40, 400},
        {"list far left", draggedRoomListWidth, 360, -500, 260},
        {"list far right", draggedRoomListWidth, 360, 900, 600},
        {"pane dragged right narrows", draggedRightPaneWidth, 380, 30, 350},
        {"pane dragged left widens", draggedRightPaneWidth, 380, -30, 410},
        {"pane far right", draggedRightPaneWidth, 380, 900, 280},
        {"pane far left", draggedRightPaneWidth, 380, -900, 650},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(c.drag(c.width, c.distance), c.expected);
    }
    EXPECT_DOUBLE_EQ(kRoomListLimits.initial, 360);
    EXPECT_DOUBLE_EQ(kRightPaneLimits.initial, 380);
}

RoomInfo ruleRoom(const char* id, bool direct)
{
    RoomInfo info;
    info.roomId = QString::fromUtf8(id);
    info.isDirectChat = direct;
    return info;
}

// Groups and direct chats alternate, so a section that filtered wrongly or regrouped the rooms
// would show up in the order.
const std::vector<RoomInfo> kRooms{ruleRoom("!g1", false), ruleRoom("!d1", true), ruleRoom("!g2", false), ruleRoom("!d2", true)};

TEST(FrameRooms, EachSectionListsItsRoomsInListOrder)
{
    struct Case {
        WebNavSection section;
        QStringList expected;
    };
    // Sections that are not about chats, such as feed and settings, still list every room.
    const Case cases[] = {
        {WebNavSection::allChats, {"!g1", "!d1", "!g2", "!d2"}},
        {WebNavSection::directMessages, {"!d1", "!d2"}},
        {WebNavSection::groups, {"!g1", "!g2"}},
        {WebNavSection::feed, {"!g1", "!d1", "!g2", "!d2"}},
        {WebNavSection::settings, {"!g1", "!d1", "!g2", "!d2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(core::webNavSectionName(c.section).toStdString());
        EXPECT_EQ(orderedRoomsForSection(kRooms, c.section), c.expected);
    }
}

TEST(FrameRooms, CyclingWrapsAndStartsAtTheEndsWhenTheSelectionIsNotListed)
{
    const QStringList groups{"!g1", "!g2", "!g3"};
    struct Case {
        const char* what;
        QStringList rooms;
        std::optional<QString> selected;
        bool forward;
        std::optional<QString> expected;
    };
    // A selection that the list does not hold counts as no selection: forward starts at the first
    // room, backward at the last. A single room cycles to itself, and an empty list gives no room
    // even when one is selected.
    const Case cases[] = {
        {"next", groups, QString("!g1"), true, QString("!g2")},
        {"previous", groups, QString("!g2"), false, QString("!g1")},
        {"last wraps to first", groups, QString("!g3"), true, QString("!g1")},
        {"first wraps to last", groups, QString("!g1"), false, QString("!g3")},
        {"none selected forward", groups, std::nullopt, true, QString("!g1")},
        {"none selected backward", groups, std::nullopt, false, QString("!g3")},
        {"selection elsewhere", groups, QString("!d1"), true, QString("!g1")},
        {"single room", {"!g1"}, QString("!g1"), true, QString("!g1")},
        {"no rooms", {}, QString("!g1"), true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cycledRoom(c.rooms, c.selected, c.forward), c.expected);
    }
}

TEST(FrameRooms, RestoreTakesTheStoredRoomOnlyWhenTheSectionListsIt)
{
    const QStringList direct{"!d1", "!d2"};
    struct Case {
        const char* what;
        QStringList rooms;
        std::optional<QString> stored;
        std::optional<QString> expected;
    };
    // A stored room that the list does not hold falls back to the first one, so !g1 gives !d1
    // here. With an empty list nothing is restored, whatever was stored.
    const Case cases[] = {
        {"stored and listed", direct, QString("!d2"), QString("!d2")},
        {"stored elsewhere", direct, QString("!g1"), QString("!d1")},
        {"nothing stored", direct, std::nullopt, QString("!d1")},
        {"empty stored", direct, QString(""), QString("!d1")},
        {"empty list", {}, QString("!d2"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(restoredRoom(c.rooms, c.stored), c.expected);
    }
}

TEST(WebNavSections, NamesRoundTripAndOnlyTheChatSectionsShowTheDashboard)
{
    // Relies on the enumerators running from 0 without gaps and on settings being the last. A
    // section added after it would not be visited.
    for (int i = 0; i <= int(WebNavSection::settings); ++i) {
        const auto section = WebNavSection(i);
        EXPECT_EQ(core::webNavSectionFromName(core::webNavSectionName(section)), section);
        const bool chat = section == WebNavSection::allChats || section == WebNavSection::directMessages ||
                          section == WebNavSection::groups;
        EXPECT_EQ(core::isChatSection(section), chat);
    }
    // An unknown name yields no section instead of some default.
    EXPECT_EQ(core::webNavSectionFromName(QStringLiteral("nope")), std::nullopt);
}

} // namespace
} // namespace tessaly::features::home
