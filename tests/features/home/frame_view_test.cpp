/*
 * Drives the whole home screen with real mouse and key events and checks that its frame controller
 * and the visible items agree. SetUp() signs in a user with three rooms, shows the scene and takes
 * the frame and its controller from QML properties. The tests then act on one side, by a click or
 * a controller call, and read the result on the other. Items are found by object name, so these
 * names are part of what the tests fix. Layout that needs later event loop turns is polled up to a
 * ceiling, while effects that must be immediate are checked without polling.
 */
#include "app/router_provider.h"
#include "core/l10n/locale_provider.h"
#include "core/providers/shortcut_bus_provider.h"
#include "core/providers/web_frame_providers.h"
#include "core/services/platform_release_info.h"
#include "features/home/frame/desktop_frame_controller.h"
#include "tests/features/home/frame_view_fixture.h"
#include "tests/support/cover_photo_server.h"
#include "tests/support/next_turn.h"
#include "tests/support/quick_items.h"

#include <functional>

#include <QKeyEvent>
#include <QQmlProperty>
#include <QSignalSpy>

namespace tessaly::features::home {
namespace {

const char* const kHome = R"(import QtQuick
import Tessaly.Home

HomeScreen { }
)";

// Shares one signed-in scene setup and the input helpers among the tests. The tests rely on its
// rooms: "!g1" is selected at the start, "!d1" is the direct chat and comes next, and "!g2" is the
// second group.
class FrameViewTest : public FrameViewFixture {
protected:
    void SetUp() override
    {
        FrameViewFixture::SetUp();
        // User and rooms are set before the scene is made, so that the frame finds them when it
        // first picks a room. Queued calls are run at the end, which lets the tests start from a
        // settled selection.
        setUser(QStringLiteral("@an:hs"));
        setRooms({room(QStringLiteral("!g1"), false), room(QStringLiteral("!d1"), true),
                  room(QStringLiteral("!g2"), false)});
        home_ = show(kHome);
        ASSERT_NE(home_, nullptr);
        // The frame and the controller come out of the scene as properties; qvariant_cast gives
        // null when the property is missing or of another type, so each step is asserted before
        // the next one uses it.
        frame_ = qvariant_cast<QObject*>(home_->property("frame"));
        ASSERT_NE(frame_, nullptr);
        controller_ = qvariant_cast<DesktopFrameController*>(frame_->property("controller"));
        ASSERT_NE(controller_, nullptr);
        ::tessaly::testing::runQueuedCalls();
    }

    void resize(int width, int height)
    {
        // The turn of the event loop lets the size change reach the scene through the handlers
        // that show() connected.
        view_.window().resize(width, height);
        QTest::qWait(0);
    }

    QPoint centreOf(QQuickItem* item)
    {
        // Scene coordinates are what QTest's mouse functions expect for a window. The item must
        // not be null, so callers assert it or know it to be shown.
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    // Presses the divider once it is shown, moves it by the distance in steps and lets go.
    void drag(const QString& divider, int distance)
    {
        // An ASSERT ends only this helper and not the test, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE. The position is read anew for every drag, since the divider
        // moves and may have stopped at a bound away from the last pointer position.
        QQuickItem* strip = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (strip = shown(divider)) != nullptr; },
                                    ::tessaly::testing::kAwaitCeilingMs))
            << divider.toStdString();
        QPoint at = centreOf(strip);
        QTest::mousePress(&view_.window(), Qt::LeftButton, {}, at);
        // The pointer moves 20 pixels at a time, so the distance should be a multiple of 20: 60
        // takes three moves and ends at 60, while 50 would also take three and end at 60. A
        // distance of 0 presses and releases without moving.
        const int step = distance > 0 ? 20 : -20;
        for (int moved = 0; std::abs(moved) < std::abs(distance); moved += step) {
            at.rx() += step;
            QTest::mouseMove(&view_.window(), at);
        }
        QTest::mouseRelease(&view_.window(), Qt::LeftButton, {}, at);
    }

    void typeText(const QString& text) { tessaly::testing::typeText(view_.window(), text); }

    void doubleClick(const QString& divider)
    {
        QQuickItem* strip = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (strip = shown(divider)) != nullptr; },
                                    ::tessaly::testing::kAwaitCeilingMs))
            << divider.toStdString();
        QTest::mouseDClick(&view_.window(), Qt::LeftButton, {}, centreOf(strip));
    }

    QString shownPlaceholder(const QString& slot)
    {
        // Gives the screen name that the unavailable page in the slot carries. The result is empty
        // both when the slot is hidden and when it holds a real screen, so a test that expects an
        // empty one also has to check the slot's content.
        QQuickItem* holder = shown(slot);
        if (!holder)
            return {};
        QQuickItem* page = lookup(QStringLiteral("screenUnavailablePage"), holder);
        return page ? page->property("screen").toString() : QString();
    }

    // Set by SetUp() and not owned here; the frame and the controller are reached through the
    // scene.
    QQuickItem* home_ = nullptr;
    QObject* frame_ = nullptr;
    DesktopFrameController* controller_ = nullptr;
};

TEST_F(FrameViewTest, TheFrameAndTheNarrowLayoutFollowTheWindowSizeAtOnce)
{
    struct Case {
        int width;
        int height;
        bool desktop;
    };
    // The sizes show that both width and shape count. At 700 wide the landscape window gets the
    // frame and the portrait one does not; 768 by 1000 is portrait and still gets it, and 599 by
    // 400 is landscape but too narrow. The order also switches back and forth between the layouts.
    const Case cases[] = {
        {700, 500, true}, {700, 800, false}, {768, 1000, true}, {599, 400, false}, {1280, 720, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        resize(c.width, c.height);
        // Nothing is polled here: one turn after the resize, the rail and dashboard must be there
        // and the narrow header gone, or the reverse.
        EXPECT_EQ(frame_->property("desktop").toBool(), c.desktop);
        EXPECT_EQ(shown(QStringLiteral("webNavigationRail")) != nullptr, c.desktop);
        EXPECT_EQ(shown(QStringLiteral("chatDashboard")) != nullptr, c.desktop);
        EXPECT_EQ(shown(QStringLiteral("chatListHeader")) != nullptr, !c.desktop);
    }
    // The frame's own state outlives the switches.
    EXPECT_EQ(controller_->selectedRoomId(), QStringLiteral("!g1"));
}

TEST_F(FrameViewTest, TheChatDashboardShowsTheSelectedRoomOrThePlaceholderAndThePaneOnDemand)
{
    // The search field is looked up inside the room list's slot, which shows that the list itself
    // is loaded there and not only its frame.
    EXPECT_NE(lookup(QStringLiteral("roomSearchField"), shown(QStringLiteral("roomListPaneSlot"))), nullptr);
    QQuickItem* conversation =
        lookup(QStringLiteral("chatDetailScreen"), shown(QStringLiteral("conversationPaneSlot")));
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(conversation->property("roomId").toString(), QStringLiteral("!g1"));
    EXPECT_TRUE(conversation->property("isEmbedded").toBool());
    // No tab is chosen at the start, so the right pane is absent; a selected room keeps the
    // placeholder away.
    EXPECT_EQ(shown(QStringLiteral("rightPaneSlot")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("emptyChatPlaceholder")), nullptr);

    controller_->toggleRightTab(QStringLiteral("roomInfo"));
    QQuickItem* pane = shown(QStringLiteral("rightPaneSlot"));
    ASSERT_NE(pane, nullptr);
    // This is the default width, the same one that a double click on the divider restores.
    EXPECT_DOUBLE_EQ(pane->width(), 380);
    QQuickItem* detail = lookup(QStringLiteral("webRightDetailPane"), pane);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->property("roomId").toString(), QStringLiteral("!g1"));
    EXPECT_EQ(detail->property("tab").toString(), QStringLiteral("roomInfo"));
    // The pane is kept for its room while its tab or thread changes.
    controller_->openThread(QStringLiteral("$root"));
    // Comparing the pointers is the point: a pane rebuilt for the thread would show the same tab
    // but lose its state. The same detail item must also have taken over the new tab and thread.
    EXPECT_EQ(shown(QStringLiteral("rightPaneSlot")), pane);
    EXPECT_EQ(detail->property("tab").toString(), QStringLiteral("threads"));
    EXPECT_EQ(detail->property("activeThreadRootId").toString(), QStringLiteral("$root"));
    // Its close button asks the frame, which clears the tab and the thread.
    QMetaObject::invokeMethod(detail, "closeRequested");
    EXPECT_EQ(controller_->rightTab(), QString());
    EXPECT_EQ(controller_->activeThreadRootId(), QString());
    EXPECT_EQ(shown(QStringLiteral("rightPaneSlot")), nullptr);
    // A tab is open again while the room changes, so the switch is made with the right pane in
    // use.
    controller_->toggleRightTab(QStringLiteral("search"));

    // Another room is a new screen.
    controller_->selectRoom(QStringLiteral("!d1"));
    QQuickItem* next = lookup(QStringLiteral("chatDetailScreen"), shown(QStringLiteral("conversationPaneSlot")));
    ASSERT_NE(next, nullptr);
    // The old pointer serves only for comparing addresses and must not be read after the switch,
    // since its screen may be gone.
    EXPECT_NE(next, conversation);
    EXPECT_EQ(next->property("roomId").toString(), QStringLiteral("!d1"));

    // The embedded screen's routes lead to the frame: a pane, a thread of its room, the closing.
    controller_->closeRightPane();
    // The routes object is reached through the screen's own controller as a plain QObject, so its
    // methods are called by name with invokeMethod, and the argument types have to match their
    // signatures exactly.
    QObject* routes = next->property("controller").value<QObject*>()->property("routes").value<QObject*>();
    ASSERT_NE(routes, nullptr);
    EXPECT_TRUE(routes->property("framed").toBool());
    bool framed = false;
    QMetaObject::invokeMethod(routes, "openPane", Q_RETURN_ARG(bool, framed), Q_ARG(QString, QStringLiteral("pinned")));
    // True tells the screen that the frame has handled the request, so it need not go through a
    // page of its own.
    EXPECT_TRUE(framed);
    EXPECT_EQ(controller_->rightTab(), QStringLiteral("pinned"));
    QMetaObject::invokeMethod(routes, "openThread", Q_ARG(QString, QStringLiteral("$root")), Q_ARG(QString, QString()),
                              Q_ARG(QString, QString()));
    EXPECT_EQ(controller_->activeThreadRootId(), QStringLiteral("$root"));
    // Opening a thread through the routes changes the pane only; the selected room stays.
    EXPECT_EQ(controller_->selectedRoomId(), QStringLiteral("!d1"));
    controller_->closeRightPane();
    QMetaObject::invokeMethod(routes, "close", Q_RETURN_ARG(bool, framed));
    EXPECT_TRUE(framed);
    // Closing the embedded screen deselects its room, and an empty room id is what brings up the
    // placeholder.
    EXPECT_EQ(controller_->selectedRoomId(), QString());
    EXPECT_NE(shown(QStringLiteral("emptyChatPlaceholder")), nullptr);
    EXPECT_EQ(lookup(QStringLiteral("emptyChatTitle"))->property("text").toString(),
              QStringLiteral("Chọn một cuộc trò chuyện để bắt đầu"));
    EXPECT_EQ(shown(QStringLiteral("rightPaneSlot")), nullptr);
}

TEST_F(FrameViewTest, AnAddedAccountsFrameShowsItsOwnFirstRoomOrThePlaceholderNotTheOldRoom)
{
    struct Case {
        int width;
        int height;
        const char* account;
        std::vector<core::RoomInfo> rooms;
        QString shownRoom;
    };
    // The cases run in one scene and build on each other: the first goes from "!g1" to "!b1", the
    // first of two new rooms, and the second from "!b1" to an account without rooms, where nothing
    // may stay selected.
    const Case cases[] = {
        {1280, 720, "@binh:hs", {room(QStringLiteral("!b1"), false), room(QStringLiteral("!b2"), true)},
         QStringLiteral("!b1")},
        {1920, 1080, "@chi:hs", {}, QString()},
    };
    QString previousRoom = QStringLiteral("!g1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.account);
        resize(c.width, c.height);
        // The old room must still be selected after the resize; otherwise the check below could
        // pass without the account change having done anything.
        ASSERT_EQ(controller_->selectedRoomId(), previousRoom);
        // Adding an account signs in anew: for a while no account is signed in.
        setUser(std::nullopt);
        // The rooms change while nobody is signed in, so the new user id arrives together with its
        // own list and never meets the old one.
        setRooms(c.rooms);
        setUser(QString::fromLatin1(c.account));
        ::tessaly::testing::runQueuedCalls();

        EXPECT_EQ(controller_->selectedRoomId(), c.shownRoom);
        QQuickItem* area = shown(QStringLiteral("chatArea"));
        ASSERT_NE(area, nullptr);
        QQuickItem* conversation =
            lookup(QStringLiteral("chatDetailScreen"), shown(QStringLiteral("conversationPaneSlot")));
        QQuickItem* placeholder = shown(QStringLiteral("emptyChatPlaceholder"));
        if (c.shownRoom.isEmpty()) {
            EXPECT_EQ(conversation, nullptr);
            ASSERT_NE(placeholder, nullptr);
            // With no right pane open, the placeholder, like the conversation in the other branch,
            // has to fill the whole chat area.
            EXPECT_DOUBLE_EQ(placeholder->width(), area->width());
        } else {
            ASSERT_NE(conversation, nullptr);
            EXPECT_EQ(conversation->property("roomId").toString(), c.shownRoom);
            EXPECT_DOUBLE_EQ(conversation->width(), area->width());
            EXPECT_EQ(placeholder, nullptr);
        }
        // The room this case ended with is the one the next case has to replace.
        previousRoom = c.shownRoom;
    }
}

TEST_F(FrameViewTest, DraggingTheDividersResizesWithinBoundsAndADoubleClickRestores)
{
    // The list starts at 360, so 60 to the right gives 420. Going 400 to the left would give 20
    // and stops at the minimum of 260; from there 500 to the right would give 760 and stops at
    // 600. The double click returns to 360.
    ASSERT_NO_FATAL_FAILURE(drag(QStringLiteral("roomListDivider"), 60));
    EXPECT_DOUBLE_EQ(controller_->roomListWidth(), 420);
    QQuickItem* listPane = shown(QStringLiteral("roomListPaneSlot"));
    ASSERT_NE(listPane, nullptr);
    EXPECT_DOUBLE_EQ(listPane->width(), 420);
    ASSERT_NO_FATAL_FAILURE(drag(QStringLiteral("roomListDivider"), -400));
    EXPECT_DOUBLE_EQ(controller_->roomListWidth(), 260);
    ASSERT_NO_FATAL_FAILURE(drag(QStringLiteral("roomListDivider"), 500));
    EXPECT_DOUBLE_EQ(controller_->roomListWidth(), 600);
    ASSERT_NO_FATAL_FAILURE(doubleClick(QStringLiteral("roomListDivider")));
    EXPECT_DOUBLE_EQ(controller_->roomListWidth(), 360);

    // The right pane's divider exists only while a tab is open.
    controller_->toggleRightTab(QStringLiteral("pinned"));
    // This pane lies to the right of its divider, so the signs turn round: 40 to the right narrows
    // it from 380 to 340. Another 200 would leave 140 and stops at 280, and 500 to the left would
    // give 780 and stops at 650.
    ASSERT_NO_FATAL_FAILURE(drag(QStringLiteral("rightPaneDivider"), 40));
    EXPECT_DOUBLE_EQ(controller_->rightPaneWidth(), 340);
    ASSERT_NO_FATAL_FAILURE(drag(QStringLiteral("rightPaneDivider"), 200));
    EXPECT_DOUBLE_EQ(controller_->rightPaneWidth(), 280);
    ASSERT_NO_FATAL_FAILURE(drag(QStringLiteral("rightPaneDivider"), -500));
    EXPECT_DOUBLE_EQ(controller_->rightPaneWidth(), 650);
    ASSERT_NO_FATAL_FAILURE(doubleClick(QStringLiteral("rightPaneDivider")));
    EXPECT_DOUBLE_EQ(controller_->rightPaneWidth(), 380);
}

TEST_F(FrameViewTest, BoundKeysActAnywhereInTheFrameAndTheInRoomKeysAloneDoNothing)
{
    auto& bus = providers_.read(core::chatShortcutBusProvider);
    // Declared before the subscription, so it is destroyed after it; the callback holds a
    // reference to this vector.
    std::vector<core::ChatShortcutEvent> events;
    QObject context;
    auto subscription = bus.stream(&context, [&events](const core::ChatShortcutEvent& e) { events.push_back(e); });

    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString room;
        QString rightTab;
        QString section;
        std::optional<core::ChatShortcutAction> posted;
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Case cases[] = {
        {"Up alone", Qt::Key_Up, Qt::NoModifier, "!g1", "", "allChats", std::nullopt},
        {"Esc alone", Qt::Key_Escape, Qt::NoModifier, "!g1", "", "allChats", std::nullopt},
        {"room info", Qt::Key_I, ctrl, "!g1", "roomInfo", "allChats", std::nullopt},
        {"room info again", Qt::Key_I, ctrl, "!g1", "", "allChats", std::nullopt},
        {"threads", Qt::Key_T, Qt::AltModifier, "!g1", "threads", "allChats", std::nullopt},
        {"pinned replaces", Qt::Key_P, Qt::AltModifier, "!g1", "pinned", "allChats", std::nullopt},
        {"next room", Qt::Key_Down, Qt::AltModifier, "!d1", "pinned", "allChats", std::nullopt},
        {"previous room", Qt::Key_Up, Qt::AltModifier, "!g1", "pinned", "allChats", std::nullopt},
        // The room screen answers by toggling the pane's search tab.
        {"search", Qt::Key_K, ctrl, "!g1", "search", "allChats", core::ChatShortcutAction::focusRoomSearch},
        {"voice", Qt::Key_M, ctrl | Qt::ShiftModifier, "!g1", "search", "allChats",
         core::ChatShortcutAction::startVoiceMessage},
        {"settings", Qt::Key_Comma, ctrl, "!g1", "search", "settings", std::nullopt},
        // In the settings search field, a text field inside the frame.
        {"upload from a field", Qt::Key_U, ctrl, "!g1", "search", "settings", core::ChatShortcutAction::uploadFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (QString::fromUtf8(c.what) == QStringLiteral("upload from a field")) {
            // This row runs after the settings were opened, so the search field exists. Giving it
            // the focus shows that a text field does not swallow the frame's shortcuts.
            QQuickItem* field = shown(QStringLiteral("settingsSearchField"));
            ASSERT_NE(field, nullptr);
            field->forceActiveFocus();
            ASSERT_TRUE(field->hasActiveFocus());
        }
        // Only the events of this row's key may count.
        events.clear();
        view_.sendKey(c.key, c.modifiers);
        ::tessaly::testing::runQueuedCalls();
        EXPECT_EQ(controller_->selectedRoomId(), c.room);
        EXPECT_EQ(controller_->rightTab(), c.rightTab);
        EXPECT_EQ(controller_->activeSection(), c.section);
        if (c.posted) {
            // Fatal, because the next lines read the first event; the exact count also catches a
            // shortcut that is posted twice.
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].action, *c.posted);
            EXPECT_EQ(events[0].roomId, std::optional<QString>(c.room));
        } else {
            EXPECT_TRUE(events.empty());
        }
    }
    // The shared section provider has to follow the frame, which the last rows left in the
    // settings.
    EXPECT_EQ(providers_.read(core::webActiveSectionProvider).value(), core::WebNavSection::settings);
}

TEST_F(FrameViewTest, TheHelpShortcutOpensTheDialogWithFifteenRowsInFourGroups)
{
    // Made on its first use.
    EXPECT_EQ(home_->findChild<QObject*>(QStringLiteral("keyboardShortcutsHelpDialog")), nullptr);
    // The dialog must exist as soon as the key has been handled; only its opening is waited for,
    // as that may take a transition.
    view_.sendKey(Qt::Key_Slash, Qt::ControlModifier | Qt::ShiftModifier);
    QObject* dialog = home_->findChild<QObject*>(QStringLiteral("keyboardShortcutsHelpDialog"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("opened").toBool(); },
                                tessaly::testing::kAwaitCeilingMs));

    QStringList headings;
    int rows = 0;
    // A std::function, because the lambda calls itself by name while it walks the item tree.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->objectName() == QStringLiteral("shortcutGroupHeading"))
            headings << item->property("text").toString();
        if (item->objectName().startsWith(QStringLiteral("shortcutRow_")))
            ++rows;
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    // The list lays its groups out over later frames than the one that opens the dialog.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each poll counts from zero, or the headings of earlier tries would add up. The walk
            // is complete once there are as many headings as the list has groups.
            headings.clear();
            rows = 0;
            QQuickItem* list = shown(QStringLiteral("keyboardShortcutsList"));
            if (list)
                walk(list);
            return list && headings.size() == list->property("count").toInt();
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(headings, (QStringList{"ĐIỀU HƯỚNG", "SOẠN THẢO", "BẢNG ĐIỀU KHIỂN", "TIN NHẮN"}));
    EXPECT_EQ(rows, 15);
    // The shortcut that opens this help is not among the fifteen rows.
    EXPECT_EQ(lookup(QStringLiteral("shortcutRow_show_help")), nullptr);

    QStringList caps;
    std::function<void(QQuickItem*)> labels = [&](QQuickItem* item) {
        // Key caps have no object name to search for, so they are recognised by having both a
        // label and an isDark property.
        const QVariant label = item->property("label");
        if (label.isValid() && item->property("isDark").isValid())
            caps << label.toString();
        for (QQuickItem* child : item->childItems())
            labels(child);
    };
    QQuickItem* voice = lookup(QStringLiteral("shortcutRow_start_voice"));
    ASSERT_NE(voice, nullptr);
    labels(voice);
    // Sorted, so that the check does not depend on the order in which the caps are laid out.
    caps.sort();
    EXPECT_EQ(caps, (QStringList{"Ctrl", "M", "Shift"}));

    // While the dialog holds the focus the frame's keys rest.
    view_.sendKey(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(controller_->rightTab(), QString());

    // The spy has to exist before the click, because the signal may already come while the click
    // is being delivered.
    QSignalSpy closed(dialog, SIGNAL(closed()));
    QQuickItem* close = shown(QStringLiteral("keyboardShortcutsClose"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centreOf(close));
    // wait() sees only signals that come after it starts, so the count is tested first; without
    // that, an immediate close would run into the ceiling and fail.
    ASSERT_TRUE(closed.count() > 0 || closed.wait(tessaly::testing::kAwaitCeilingMs));
}

TEST_F(FrameViewTest, TheSettingsSearchFiltersTheMenuAndTheLogoutDialogNamesTheUser)
{
    controller_->changeSection(QStringLiteral("settings"));
    QTest::qWait(0);
    // The own profile as the dashboard's pane.
    QQuickItem* profile = lookup(QStringLiteral("profileScreen"), shown(QStringLiteral("settingsScreenSlot")));
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->property("embeddedInSettings").toBool());
    EXPECT_FALSE(profile->property("standalonePage").toBool());
    // The slot holds the profile itself and not the page for an unavailable screen.
    EXPECT_EQ(shownPlaceholder(QStringLiteral("settingsScreenSlot")), QString());
    auto* field = shown(QStringLiteral("settingsSearchField"));
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    typeText(QStringLiteral("Đổi"));
    // The query is kept in lower case, so "Đổi" as typed is stored as "đổi", with its Vietnamese
    // letters intact.
    EXPECT_EQ(controller_->settingsQuery(), QStringLiteral("đổi"));
    QTest::qWait(0);
    // Two entries match the query and the about entry does not. The group headers go as well while
    // the menu is filtered.
    EXPECT_NE(shown(QStringLiteral("settingsEntry_changePassword")), nullptr);
    EXPECT_NE(shown(QStringLiteral("settingsEntry_accountSwitch")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("settingsEntry_about")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("settingsGroupHeader")), nullptr);

    QTest::mouseClick(&view_.window(), Qt::LeftButton, {},
                      centreOf(shown(QStringLiteral("settingsEntry_changePassword"))));
    EXPECT_EQ(controller_->selectedSettingsTab(), QStringLiteral("changePassword"));
    EXPECT_NE(lookup(QStringLiteral("changePasswordScreen"), shown(QStringLiteral("settingsScreenSlot"))), nullptr);

    // Unlike the shortcut help, this dialog is expected to exist before it is opened.
    QObject* dialog = shown(QStringLiteral("settingsDashboard"))->findChild<QObject*>(QStringLiteral("logoutConfirmDialog"));
    ASSERT_NE(dialog, nullptr);
    QSignalSpy opened(dialog, SIGNAL(opened()));
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centreOf(shown(QStringLiteral("settingsLogoutEntry"))));
    ASSERT_TRUE(opened.count() > 0 || opened.wait(tessaly::testing::kAwaitCeilingMs));
    // The name in the text is the user id that SetUp() signed in with.
    EXPECT_EQ(lookup(QStringLiteral("logoutConfirmText"))->property("text").toString(),
              QStringLiteral("Bạn có chắc chắn muốn đăng xuất khỏi tài khoản @an:hs?\n\n"
                             "Khóa mã hóa E2EE và dữ liệu sẽ được lưu an toàn."));
    QSignalSpy rejected(dialog, SIGNAL(rejected()));
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centreOf(shown(QStringLiteral("logoutCancelButton"))));
    ASSERT_TRUE(rejected.count() > 0 || rejected.wait(tessaly::testing::kAwaitCeilingMs));
    // Cancelling must leave both the room and the section as they were.
    EXPECT_EQ(controller_->selectedRoomId(), QStringLiteral("!g1"));
    EXPECT_EQ(controller_->activeSection(), QStringLiteral("settings"));

    // Back in the settings after another section: an empty field over the whole menu, on the entry chosen.
    controller_->changeSection(QStringLiteral("feed"));
    controller_->changeSection(QStringLiteral("settings"));
    QTest::qWait(0);
    EXPECT_EQ(controller_->settingsQuery(), QString());
    EXPECT_EQ(shown(QStringLiteral("settingsSearchField"))->property("text").toString(), QString());
    EXPECT_NE(shown(QStringLiteral("settingsEntry_appearance")), nullptr);
    EXPECT_NE(shown(QStringLiteral("settingsGroupHeader")), nullptr);
    EXPECT_NE(lookup(QStringLiteral("changePasswordScreen"), shown(QStringLiteral("settingsScreenSlot"))), nullptr);
}

// Every text under the item, depth first.
QStringList textsUnder(QQuickItem* item)
{
    // A null item gives an empty list, so the result of shown() can be passed in directly while a
    // row is not there yet. An item's own text comes before those of its children, and items
    // without a text property are only walked through.
    QStringList texts;
    if (!item)
        return texts;
    if (const QVariant text = item->property("text"); text.isValid() && !text.toString().isEmpty())
        texts << text.toString();
    for (QQuickItem* child : item->childItems())
        texts << textsUnder(child);
    return texts;
}

TEST_F(FrameViewTest, TheSettingsMenuFollowsTheChosenLanguageAndNamesTheRunningVersion)
{
    // Built from the running version's constants, so that a new release does not break the test; a
    // version 1.2 with build 7 would read "1.2 (Build #7)".
    const QString version = QString::fromLatin1(core::kRunningVersion) + QStringLiteral(" (Build #")
                            + QString::number(core::kRunningBuildCode) + u')';
    struct Case {
        const char* language;
        QString title;
        QString entry;
        QString about;
    };
    for (const Case& c :
         {Case{"vi", QStringLiteral("Cài đặt hệ thống"), QStringLiteral("Thông tin cá nhân & Tên hiển thị"),
               QStringLiteral("Phiên bản ") + version},
          Case{"en", QStringLiteral("System Settings"), QStringLiteral("Personal information & Display name"),
               QStringLiteral("Version ") + version}}) {
        SCOPED_TRACE(c.language);
        // The language changes while the settings are closed in both rounds, so the menu has to
        // take it up when it opens.
        providers_.read(core::localeProvider).set(QString::fromLatin1(c.language));
        controller_->changeSection(QStringLiteral("settings"));
        QQuickItem* title = nullptr;
        // The title is fetched again on each try, and the last one seen is printed if the wanted
        // text does not come in time.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (title = shown(QStringLiteral("settingsMenuTitle"))) && title->property("text") == c.title; },
            tessaly::testing::kAwaitCeilingMs))
            << (title ? title->property("text").toString().toStdString() : std::string());
        // The list lays out its rows on a later turn.
        const auto shows = [&](const char* entry, const QString& text) {
            // Looks the row up afresh on each poll, since rows can be replaced while the list is
            // laid out or filtered.
            return QTest::qWaitFor([&] { return textsUnder(shown(QString::fromLatin1(entry))).contains(text); },
                                   tessaly::testing::kAwaitCeilingMs);
        };
        EXPECT_TRUE(shows("settingsEntry_profile", c.entry))
            << textsUnder(shown(QStringLiteral("settingsEntry_profile"))).join(u'|').toStdString();
        // The version finds the about entry, which sits below the fold.
        controller_->setSettingsSearchText(version);
        EXPECT_TRUE(shows("settingsEntry_about", c.about))
            << textsUnder(shown(QStringLiteral("settingsEntry_about"))).join(u'|').toStdString();
        // The filter is removed and the section left, so that the next language starts from a full
        // menu that opens anew.
        controller_->setSettingsSearchText(QString());
        controller_->changeSection(QStringLiteral("feed"));
    }
}

// Screens this version has are shown in place; the others say they are not in it yet.
TEST_F(FrameViewTest, TheSettingsShowTheScreensThisVersionHasInPlace)
{
    controller_->changeSection(QStringLiteral("settings"));
    // The placeholder column is the screen name expected on the unavailable page; empty means that
    // no such page may be there. A tab whose screen is not built would give its name there.
    const struct {
        const char* tab;
        const char* screen;
        const char* placeholder;
    } cases[] = {
        {"backup", "backupRestoreScreen", ""},
        {"sessions", "sessionManagementScreen", ""},
        {"changePassword", "changePasswordScreen", ""},
        {"appearance", "appearanceSettingsScreen", ""},
        {"themeStore", "themeStoreScreen", ""},
        {"language", "languageSettingsScreen", ""},
        {"about", "aboutAppScreen", ""},
        {"privacy", "privacySettingsScreen", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        controller_->setSelectedSettingsTab(QString::fromLatin1(c.tab));
        QTest::qWait(0);
        QQuickItem* slot = shown(QStringLiteral("settingsScreenSlot"));
        // Needed before the placeholder check, which would also pass for a hidden slot.
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(shownPlaceholder(QStringLiteral("settingsScreenSlot")), QString::fromLatin1(c.placeholder));
        if (c.screen) {
            QQuickItem* screen = lookup(QString::fromLatin1(c.screen), slot);
            ASSERT_NE(screen, nullptr);
            // Finding the screen is not enough: it also has to be visible and to have been given a
            // width, as a loaded but unsized screen would show nothing.
            EXPECT_TRUE(screen->isVisible());
            EXPECT_GT(screen->width(), 0);
        }
    }
    // At the frame's root there is nothing to go back to, so the screens show no back arrow.
    controller_->setSelectedSettingsTab(QStringLiteral("backup"));
    QTest::qWait(0);
    QQuickItem* back = lookup(QStringLiteral("backupBack"), shown(QStringLiteral("settingsScreenSlot")));
    ASSERT_NE(back, nullptr);
    // The lookup must succeed and the item be hidden, which tells a suppressed arrow from a
    // renamed one.
    EXPECT_FALSE(back->isVisible());
}

TEST_F(FrameViewTest, OtherSectionsShowTheirScreenAndLeavingEndsIt)
{
    // The profile section's wall shows the organisation's cover photos.
    const tessaly::testing::CoverPhotoServer covers;
    // The chat sections share one dashboard, which stays.
    QQuickItem* dashboard = shown(QStringLiteral("chatDashboard"));
    ASSERT_NE(dashboard, nullptr);
    controller_->changeSection(QStringLiteral("groups"));
    controller_->changeSection(QStringLiteral("directMessages"));
    QTest::qWait(0);
    // The same pointer as before, so changing between chat sections did not rebuild the dashboard.
    EXPECT_EQ(shown(QStringLiteral("chatDashboard")), dashboard);

    struct Case {
        const char* section;
        const char* screen;
        // The object name of a screen that is built; its placeholder otherwise.
        const char* built = nullptr;
    };
    const Case cases[] = {
        {"feed", "FeedScreen", "feedScreen"}, {"aiAssistant", "AIAssistantScreen", "aiAssistantScreen"},
        {"contacts", "ContactsScreen", "contactsScreen"}, {"discover", "DiscoverScreen", "discoverScreen"},
        {"profile", "SocialProfileScreen", "socialProfileScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        controller_->changeSection(QString::fromUtf8(c.section));
        QTest::qWait(0);
        // A section is checked either for its real screen or for the name on the placeholder. When
        // a screen gets built, its row only needs the object name.
        if (c.built)
            EXPECT_NE(lookup(QString::fromUtf8(c.built), shown(QStringLiteral("frameSection"))), nullptr);
        else
            EXPECT_EQ(shownPlaceholder(QStringLiteral("frameSection")), QString::fromUtf8(c.screen));
        // Uses lookup() and not shown(), so a dashboard that is merely hidden fails: leaving the
        // chat sections has to remove it.
        EXPECT_EQ(lookup(QStringLiteral("chatDashboard")), nullptr);
    }
    // The profile section is the signed-in user's wall.
    QQuickItem* profile = lookup(QStringLiteral("socialProfileScreen"), shown(QStringLiteral("frameSection")));
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->property("userId").toString(), QStringLiteral("@an:hs"));
    controller_->changeSection(QStringLiteral("groups"));
    QTest::qWait(0);
    EXPECT_NE(shown(QStringLiteral("chatDashboard")), nullptr);
    // The dashboard was made anew, but the selection lives in the controller and so comes back
    // with it.
    EXPECT_EQ(controller_->selectedRoomId(), QStringLiteral("!g1"));
}

TEST_F(FrameViewTest, TheRailAndTheRoomListDriveTheFrameAndFollowIt)
{
    QQuickItem* rail = shown(QStringLiteral("webNavigationRail"));
    QQuickItem* pane = shown(QStringLiteral("desktopRoomListPane"));
    ASSERT_NE(rail, nullptr);
    ASSERT_NE(pane, nullptr);

    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centreOf(shown(QStringLiteral("railGroups"))));
    // One click has to show in three places: the controller, the rail's highlight and the list's
    // filter.
    EXPECT_EQ(controller_->activeSection(), QStringLiteral("groups"));
    EXPECT_EQ(rail->property("activeSection").toString(), QStringLiteral("groups"));
    EXPECT_EQ(pane->property("section").toString(), QStringLiteral("groups"));

    QQuickItem* row = nullptr;
    // The list makes its rows on later turns. "!g2" is a group and so belongs in the section that
    // was just opened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (row = shown(QStringLiteral("roomRow:!g2"))) != nullptr; },
                                tessaly::testing::kAwaitCeilingMs));
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centreOf(row));
    EXPECT_EQ(controller_->selectedRoomId(), QStringLiteral("!g2"));
    EXPECT_EQ(pane->property("selectedRoomId").toString(), QStringLiteral("!g2"));

    // No space is null to the rail and empty to the list.
    EXPECT_FALSE(rail->property("selectedSpaceId").isValid() && !rail->property("selectedSpaceId").isNull());
    controller_->selectSpace(QStringLiteral("!space"));
    EXPECT_EQ(rail->property("selectedSpaceId").toString(), QStringLiteral("!space"));
    EXPECT_EQ(pane->property("selectedSpaceId").toString(), QStringLiteral("!space"));

    // The direct messages entry leaves the space.
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centreOf(shown(QStringLiteral("railDirectMessages"))));
    // The space is left by the same click that changes the section, with no separate call.
    EXPECT_EQ(controller_->selectedSpaceId(), QString());
    EXPECT_EQ(controller_->activeSection(), QStringLiteral("directMessages"));

    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centreOf(shown(QStringLiteral("railSettings"))));
    EXPECT_EQ(controller_->activeSection(), QStringLiteral("settings"));
    EXPECT_EQ(shown(QStringLiteral("desktopRoomListPane")), nullptr);
}

// The room options are made on the first right click on a row, not with the
// frame. (Without a room service here they cannot open; RoomToolsViewTest
// covers what they show.)
TEST_F(FrameViewTest, TheRoomOptionsAreMadeOnTheFirstRightClickOnARow)
{
    // The menu must not exist yet, or finding it after the click would prove nothing.
    EXPECT_EQ(home_->findChild<QObject*>(QStringLiteral("roomOptionsMenu")), nullptr);
    QQuickItem* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (row = shown(QStringLiteral("roomRow:!g2"))) != nullptr; },
                                tessaly::testing::kAwaitCeilingMs));
    QTest::mouseClick(&view_.window(), Qt::RightButton, {}, centreOf(row));
    // Looked for without waiting, so the click itself has to create the menu.
    EXPECT_NE(home_->findChild<QObject*>(QStringLiteral("roomOptionsMenu")), nullptr);
}

TEST_F(FrameViewTest, TheNarrowLayoutOpensRoomsAndOtherTabsThroughTheRouter)
{
    auto& router = providers_.read(app::routerProvider);
    // Portrait and under 600 wide, which selects the narrow layout; there a tap on a room goes
    // through the router and not to the frame's selection.
    resize(500, 800);
    QQuickItem* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (row = shown(QStringLiteral("roomRow:!d1"))) != nullptr; },
                                tessaly::testing::kAwaitCeilingMs));
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centreOf(row));
    // The room id is percent-encoded in the path, so the exclamation mark of "!d1" becomes %21.
    EXPECT_EQ(router.current().location.text, QStringLiteral("/chats/%21d1"));

    // Going back to the root before each tab click keeps the checks independent: the location read
    // afterwards comes from that click alone.
    router.go(QStringLiteral("/"));
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centreOf(shown(QStringLiteral("bottomNavTab_1"))));
    EXPECT_EQ(router.current().location.text, QStringLiteral("/contacts"));
    router.go(QStringLiteral("/"));
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, centreOf(shown(QStringLiteral("bottomNavTab_0"))));
    EXPECT_EQ(router.current().location.text, QStringLiteral("/")) << "the own tab stays";
}

} // namespace
} // namespace tessaly::features::home
