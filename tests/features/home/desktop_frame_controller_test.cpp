/*
 * Checks how a DesktopFrameController keeps the selected room, the section, the right pane and the
 * pane widths, and how it shares them. The fixture replaces the room list and user id providers
 * with values a test can set, and createFrame takes a frame through the start-up calls a QML view
 * would make. Results are read from the frame and also from the places it publishes to: the
 * section and room providers, the notification service and the preferences. Publishing to the
 * providers at start-up waits for queued calls, so tests differ on purpose in where they call
 * runQueuedCalls. The notification service is shared by the whole process, so the fixture clears
 * its active room before and after a test.
 */
#include "core/notifications/in_app_notification_service.h"
#include "core/providers/session_providers.h"
#include "core/providers/shortcut_bus_provider.h"
#include "features/home/frame/desktop_frame_controller.h"
#include "features/home/frame/frame_shortcut_map.h"
#include "platform/state/computed.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/next_turn.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using core::RoomInfo;
using core::WebNavSection;
using testing::runQueuedCalls;

// Fills in only the id and the direct flag; the flag decides whether the tests expect a room under
// groups or direct messages.
RoomInfo listedRoom(const QString& id, bool direct)
{
    RoomInfo info;
    info.roomId = id;
    info.isDirectChat = direct;
    return info;
}

// A frame over a room list and a user id the test sets.
class DesktopFrameControllerTest : public ::testing::Test {
protected:
    DesktopFrameControllerTest()
    {
        // The override watches rooms_ instead of copying it, so a later setRooms reaches a frame
        // that already exists. The user id below works the same way.
        providers_.override(core::roomListProvider,
                            std::make_unique<platform::Computed<std::vector<RoomInfo>>>(
                                [this](platform::Ref& ref) { return ref.watch(rooms_).value(); }));
        providers_.override(core::currentUserIdProvider,
                            std::make_unique<platform::Computed<std::optional<QString>>>(
                                [this](platform::Ref& ref) { return ref.watch(userId_).value(); }));
        // A frame starts out signed in, which gives the account switch tests a first account to
        // move away from.
        setUser(QStringLiteral("@an:hs"));
        core::InAppNotificationService::instance().setActiveRoomId(std::nullopt);
    }
    // The service outlives the fixture, so a room left active here would be seen by the next test.
    ~DesktopFrameControllerTest() override { core::InAppNotificationService::instance().setActiveRoomId(std::nullopt); }

    void setRooms(std::vector<RoomInfo> rooms) { providers_.read(rooms_).set(std::move(rooms)); }
    void setUser(std::optional<QString> userId) { providers_.read(userId_).set(std::move(userId)); }
    // Writes the preference behind the frame's back, as if an earlier run had left it there.
    void storeLastRoom(const QString& roomId)
    {
        prefs_.store().setString(DesktopFrameController::kLastActiveRoomKey, roomId);
    }
    std::optional<QString> storedLastRoom() const
    {
        return prefs_.store().getString(DesktopFrameController::kLastActiveRoomKey);
    }
    // Reads the shared provider and not the frame, so a test can tell a section the frame merely
    // holds from one it has published.
    WebNavSection providerSection() { return providers_.read(core::webActiveSectionProvider).value(); }
    std::optional<QString> providerRoom() { return providers_.read(core::webSelectedRoomProvider).value(); }
    static std::optional<QString> activeAlertRoom() { return core::InAppNotificationService::instance().activeRoomId(); }

    // A frame as the view creates it, past its first frame.
    std::unique_ptr<DesktopFrameController> createFrame(const QString& initialRoomId = {})
    {
        // The order matters: the initial room has to be known when componentComplete picks the
        // selection, and the queued calls then carry that selection to the providers. An empty id
        // means no initial room, so the frame restores one by itself.
        auto frame = std::make_unique<DesktopFrameController>(providers_);
        frame->classBegin();
        frame->setInitialRoomId(initialRoomId);
        frame->componentComplete();
        runQueuedCalls();
        return frame;
    }

    // Groups and direct chats alternate, so the next room of a section is not simply the next room
    // of the list. Groups are g1, g2, g3 and direct chats d1, d2.
    const std::vector<RoomInfo> kMixed{listedRoom("!g1", false), listedRoom("!d1", true), listedRoom("!g2", false),
                                       listedRoom("!d2", true), listedRoom("!g3", false)};

    // Declared before the container, so the temporary preferences are created first and destroyed
    // last, after the providers are gone.
    testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    // Holds the list the override above watches. It starts as an empty vector, which is what a
    // frame sees until setRooms is called.
    const platform::Provider<platform::ObservableValue<std::vector<RoomInfo>>> rooms_{
        QStringLiteral("testRooms"), [](platform::ProviderContainer&) {
            return std::make_unique<platform::ObservableValue<std::vector<RoomInfo>>>();
        }};
    const platform::Provider<platform::ObservableValue<std::optional<QString>>> userId_{
        QStringLiteral("testUserId"), [](platform::ProviderContainer&) {
            return std::make_unique<platform::ObservableValue<std::optional<QString>>>();
        }};
};

TEST_F(DesktopFrameControllerTest, SelectingARoomPublishesItAndKeepsThePaneTabButNotTheThread)
{
    setRooms(kMixed);
    auto frame = createFrame(QStringLiteral("!g1"));
    // Opening the thread moves the pane from pinned to threads, so the second toggle switches back
    // to pinned. Had the tab still been pinned, that toggle would have closed the pane.
    frame->toggleRightTab(QStringLiteral("pinned"));
    frame->openThread(QStringLiteral("$root"), QStringLiteral("$focus"), QStringLiteral("từ"));
    frame->toggleRightTab(QStringLiteral("pinned"));
    ASSERT_EQ(frame->rightTab(), QStringLiteral("pinned"));
    frame->openThread(QStringLiteral("$root"));
    // Unlike toggleRightTab, changeRightTab keeps the open thread. This sets up a pane with both a
    // tab and a thread, so the next step can show that selecting a room drops just the thread.
    frame->changeRightTab(QStringLiteral("pinned"));
    ASSERT_EQ(frame->activeThreadRootId(), QStringLiteral("$root"));

    frame->selectRoom(QStringLiteral("!d1"));
    EXPECT_EQ(frame->selectedRoomId(), QStringLiteral("!d1"));
    EXPECT_EQ(providerRoom(), QStringLiteral("!d1"));
    EXPECT_EQ(activeAlertRoom(), QStringLiteral("!d1"));
    EXPECT_EQ(storedLastRoom(), QStringLiteral("!d1"));
    EXPECT_EQ(frame->rightTab(), QStringLiteral("pinned"));
    EXPECT_EQ(frame->activeThreadRootId(), QString());

    // The same room again changes nothing of the pane.
    frame->openThread(QStringLiteral("$other"));
    // The thread is dropped only on a real change of room, so a second click on the open room does
    // not close what the user is reading.
    frame->selectRoom(QStringLiteral("!d1"));
    EXPECT_EQ(frame->activeThreadRootId(), QStringLiteral("$other"));

    frame->deselectRoom();
    EXPECT_EQ(frame->selectedRoomId(), QString());
    EXPECT_EQ(frame->rightTab(), QString());
    EXPECT_EQ(providerRoom(), std::nullopt);
    EXPECT_EQ(activeAlertRoom(), std::nullopt);
    // Deselecting also erases the stored room, so a later frame does not bring it back.
    EXPECT_EQ(storedLastRoom(), std::nullopt);
}

TEST_F(DesktopFrameControllerTest, AnInitialRoomOpensAllChatsAndIsPublishedAfterTheFirstFrame)
{
    providers_.read(core::webActiveSectionProvider).set(WebNavSection::feed);
    setRooms(kMixed);
    // Built by hand instead of through createFrame, because the test has to look at the state
    // before the queued calls run.
    auto frame = std::make_unique<DesktopFrameController>(providers_);
    frame->setInitialRoomId(QStringLiteral("!d2"));
    frame->componentComplete();
    EXPECT_EQ(frame->activeSection(), QStringLiteral("allChats"));
    EXPECT_EQ(frame->selectedRoomId(), QStringLiteral("!d2"));
    EXPECT_EQ(activeAlertRoom(), QStringLiteral("!d2"));
    EXPECT_EQ(storedLastRoom(), QStringLiteral("!d2"));
    // The alert room and the stored room are written at once, but the provider still says feed.
    // Its new section and room arrive with the queued calls.
    EXPECT_EQ(providerSection(), WebNavSection::feed);
    runQueuedCalls();
    EXPECT_EQ(providerSection(), WebNavSection::allChats);
    EXPECT_EQ(providerRoom(), QStringLiteral("!d2"));

    // A new route for the same frame selects its room.
    frame->changeSection(QStringLiteral("contacts"));
    // Once the frame is complete, a new initial room takes effect immediately. The frame leaves
    // contacts for all chats and the provider follows without a queued call.
    frame->setInitialRoomId(QStringLiteral("!g3"));
    EXPECT_EQ(frame->selectedRoomId(), QStringLiteral("!g3"));
    EXPECT_EQ(frame->activeSection(), QStringLiteral("allChats"));
    EXPECT_EQ(providerSection(), WebNavSection::allChats);
}

TEST_F(DesktopFrameControllerTest, RestoreTakesTheStoredRoomOfTheSectionOrElseItsFirstRoom)
{
    struct Case {
        const char* what;
        WebNavSection section;
        std::optional<QString> stored;
        QString expected;
    };
    // The stored room counts only if the section lists it. In direct messages the candidates are
    // d1 and d2, so a stored g2 is passed over for d1. The feed has no rooms to choose from and
    // leaves the selection empty even though g2 is stored.
    const Case cases[] = {
        {"stored room listed", WebNavSection::allChats, QString("!g2"), "!g2"},
        {"stored group in direct messages", WebNavSection::directMessages, QString("!g2"), "!d1"},
        {"stored room left", WebNavSection::groups, QString("!gone"), "!g1"},
        {"nothing stored", WebNavSection::directMessages, std::nullopt, "!d1"},
        {"not a chat section", WebNavSection::feed, QString("!g2"), ""},
    };
    setRooms(kMixed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The frame of the previous pass stored its own selection, which would otherwise leak into
        // the case with nothing stored.
        prefs_.store().remove(DesktopFrameController::kLastActiveRoomKey);
        if (c.stored)
            storeLastRoom(*c.stored);
        // Has to come before createFrame, since the new frame takes its section from the provider.
        providers_.read(core::webActiveSectionProvider).set(c.section);
        auto frame = createFrame();
        EXPECT_EQ(frame->activeSection(), core::webNavSectionName(c.section));
        EXPECT_EQ(frame->selectedRoomId(), c.expected);
    }
}

TEST_F(DesktopFrameControllerTest, AnEmptyListSelectsNothingUntilAListArrives)
{
    storeLastRoom(QStringLiteral("!g2"));
    auto frame = createFrame();
    EXPECT_EQ(frame->selectedRoomId(), QString());
    // The empty list has not used up or erased the stored g2, so the frame can still restore it as
    // soon as a list arrives.
    setRooms(kMixed);
    EXPECT_EQ(frame->selectedRoomId(), QStringLiteral("!g2"));

    // A room the user picked is never replaced by a later list.
    frame->selectRoom(QStringLiteral("!d1"));
    // The new list does not even contain d1, yet the selection stays. Only a frame without a room
    // takes one from an arriving list.
    setRooms({listedRoom("!new", false)});
    EXPECT_EQ(frame->selectedRoomId(), QStringLiteral("!d1"));
}

TEST_F(DesktopFrameControllerTest, AnAccountSwitchClearsTheSelectionAndTakesTheNewAccountsFirstRoom)
{
    // Switching goes straight to the other account; adding one signs in anew, through no account.
    for (const bool throughNoAccount : {false, true}) {
        SCOPED_TRACE(throughNoAccount ? "added" : "switched");
        // The previous pass ended on the other account, so the first one is put back before the
        // new frame is created.
        setUser(QStringLiteral("@an:hs"));
        setRooms(kMixed);
        auto frame = createFrame(QStringLiteral("!g2"));
        frame->selectSpace(QStringLiteral("!space"));
        frame->openThread(QStringLiteral("$root"), QStringLiteral("$e"), QStringLiteral("q"));
        // Created after the frame has selected g2, so the count covers the switch alone.
        QSignalSpy selection(frame.get(), &DesktopFrameController::selectedRoomIdChanged);

        if (throughNoAccount)
            setUser(std::nullopt);
        // The new account's rooms arrive before its user id, so the list alone does not trigger
        // the reset.
        setRooms({listedRoom("!b1", false), listedRoom("!b2", true)});
        // A stored b2 is listed and would win a normal restore. The switch has to discard it,
        // which is why b1, the first room, is expected below.
        storeLastRoom(QStringLiteral("!b2"));
        setUser(QStringLiteral("@binh:hs"));
        // The old account's room, space and thread must be gone as soon as the id changes, before
        // queued calls run, so nothing of them is shown under the new account.
        EXPECT_EQ(frame->selectedRoomId(), QString());
        EXPECT_EQ(frame->selectedSpaceId(), QString());
        EXPECT_EQ(frame->rightTab(), QString());
        EXPECT_EQ(frame->activeThreadRootId(), QString());
        EXPECT_EQ(frame->threadFocusEventId(), QString());
        EXPECT_EQ(frame->threadSearchQuery(), QString());
        EXPECT_EQ(providerRoom(), std::nullopt);
        EXPECT_EQ(storedLastRoom(), std::nullopt);
        EXPECT_EQ(activeAlertRoom(), std::nullopt);

        // The new room is chosen in a queued call, apart from the clearing.
        runQueuedCalls();
        EXPECT_EQ(frame->selectedRoomId(), QStringLiteral("!b1"));
        EXPECT_EQ(frame->currentUserId(), QStringLiteral("@binh:hs"));
        // One change empties the selection and one sets b1. A third would mean the frame passed
        // through some other room on the way.
        EXPECT_EQ(selection.count(), 2);
    }
}

TEST_F(DesktopFrameControllerTest, SigningOutOrInAgainAsTheSameAccountIsNoAccountSwitch)
{
    setRooms(kMixed);
    auto frame = createFrame(QStringLiteral("!g2"));
    frame->toggleRightTab(QStringLiteral("roomInfo"));
    // Having no user is not a switch in itself. The frame has to remember the last account across
    // the gap and compare the next id with that, here finding the same one.
    setUser(std::nullopt);
    setUser(QStringLiteral("@an:hs"));
    runQueuedCalls();
    EXPECT_EQ(frame->selectedRoomId(), QStringLiteral("!g2"));
    EXPECT_EQ(frame->rightTab(), QStringLiteral("roomInfo"));
    EXPECT_EQ(storedLastRoom(), QStringLiteral("!g2"));
}

TEST_F(DesktopFrameControllerTest, CyclingStaysInTheSectionAndLeavesANonChatSectionForAllChats)
{
    setRooms(kMixed);
    struct Case {
        const char* what;
        WebNavSection section;
        QString selected;
        bool forward;
        QString expected;
        QString sectionAfter;
    };
    // The groups are g1, g2, g3, so going forward from g3 wraps to g1. With d1 and d2, going back
    // from d1 wraps to d2. With no room selected, forward starts at the first room and backward at
    // the last. From the feed the full list is used, where g2 follows d1.
    const Case cases[] = {
        {"last group wraps", WebNavSection::groups, "!g3", true, "!g1", "groups"},
        {"direct backward", WebNavSection::directMessages, "!d1", false, "!d2", "directMessages"},
        {"none selected forward", WebNavSection::groups, "", true, "!g1", "groups"},
        {"none selected backward", WebNavSection::groups, "", false, "!g3", "groups"},
        {"from the feed", WebNavSection::feed, "!d1", true, "!g2", "allChats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous pass left its own section in the provider. Starting from the feed, a frame
        // without an initial room selects nothing, while one with a room opens all chats;
        // changeSection then moves to the section under test.
        providers_.read(core::webActiveSectionProvider).set(WebNavSection::feed);
        auto frame = createFrame(c.selected);
        if (c.selected.isEmpty())
            frame->deselectRoom();
        frame->changeSection(core::webNavSectionName(c.section));
        frame->cycleRoom(c.forward);
        EXPECT_EQ(frame->selectedRoomId(), c.expected);
        EXPECT_EQ(frame->activeSection(), c.sectionAfter);
        // The provider is read without running queued calls, so a section change on a running
        // frame has to be published directly.
        EXPECT_EQ(core::webNavSectionName(providerSection()), c.sectionAfter);
    }
}

TEST_F(DesktopFrameControllerTest, ChangingSectionKeepsTheRoomAndTheFrameFollowsTheProvider)
{
    setRooms(kMixed);
    auto frame = createFrame(QStringLiteral("!d1"));
    frame->changeSection(QStringLiteral("groups"));
    // d1 is not a group, but moving to the groups section does not deselect it.
    EXPECT_EQ(frame->selectedRoomId(), QStringLiteral("!d1"));
    EXPECT_EQ(providerSection(), WebNavSection::groups);

    // The section flows both ways: the frame writes the provider, and a change made there by
    // someone else moves the frame.
    providers_.read(core::webActiveSectionProvider).set(WebNavSection::discover);
    EXPECT_EQ(frame->activeSection(), QStringLiteral("discover"));
    EXPECT_FALSE(frame->chatSectionActive());
}

TEST_F(DesktopFrameControllerTest, TheRightPaneTogglesItsTabsAndForgetsTheThreadForOtherTabs)
{
    setRooms(kMixed);
    auto frame = createFrame(QStringLiteral("!g1"));
    frame->openThread(QStringLiteral("$root"), QStringLiteral("$focus"), QStringLiteral("từ"));
    EXPECT_EQ(frame->rightTab(), QStringLiteral("threads"));
    EXPECT_EQ(frame->threadFocusEventId(), QStringLiteral("$focus"));
    EXPECT_EQ(frame->threadSearchQuery(), QStringLiteral("từ"));

    // Toggling the tab that is already open closes the pane and forgets the thread with it.
    frame->toggleRightTab(QStringLiteral("threads"));
    EXPECT_EQ(frame->rightTab(), QString());
    EXPECT_EQ(frame->activeThreadRootId(), QString());

    frame->openThread(QStringLiteral("$root"));
    // Toggling a different tab switches to it without closing the pane, but the thread is dropped
    // here too.
    frame->toggleRightTab(QStringLiteral("roomInfo"));
    EXPECT_EQ(frame->rightTab(), QStringLiteral("roomInfo"));
    EXPECT_EQ(frame->activeThreadRootId(), QString());

    // The screen's thread list callback starts from no thread.
    frame->openThread(QStringLiteral("$root"));
    // The threads tab is open on a thread, so the first call closes the pane and the second opens
    // the list with no thread chosen.
    frame->toggleThreadList();
    EXPECT_EQ(frame->rightTab(), QString());
    frame->toggleThreadList();
    EXPECT_EQ(frame->rightTab(), QStringLiteral("threads"));
    EXPECT_EQ(frame->activeThreadRootId(), QString());

    // A screen of a room no longer shown cannot open its thread here.
    frame->openThreadForRoom(QStringLiteral("!g2"), QStringLiteral("$late"));
    EXPECT_EQ(frame->activeThreadRootId(), QString());
    // The same call goes through when its room is the selected one, g1. A late call for g2 above
    // was ignored.
    frame->openThreadForRoom(QStringLiteral("!g1"), QStringLiteral("$mine"));
    EXPECT_EQ(frame->activeThreadRootId(), QStringLiteral("$mine"));

    // Selecting another room drops the current thread, so the thread, focus event and query of the
    // hit must be set after the move to d2, or they would be lost.
    frame->openSearchHitInThread(QStringLiteral("!d2"), QStringLiteral("$t"), QStringLiteral("$hit"),
                                 QStringLiteral("tìm"));
    EXPECT_EQ(frame->selectedRoomId(), QStringLiteral("!d2"));
    EXPECT_EQ(frame->rightTab(), QStringLiteral("threads"));
    EXPECT_EQ(frame->activeThreadRootId(), QStringLiteral("$t"));
    EXPECT_EQ(frame->threadFocusEventId(), QStringLiteral("$hit"));
    EXPECT_EQ(frame->threadSearchQuery(), QStringLiteral("tìm"));

    frame->closeRightPane();
    EXPECT_EQ(frame->rightTab(), QString());
    EXPECT_EQ(frame->activeThreadRootId(), QString());
}

TEST_F(DesktopFrameControllerTest, EachShortcutIntentDoesItsAction)
{
    using I = FrameShortcutIntent;
    using A = core::ChatShortcutAction;
    struct Case {
        const char* what;
        I intent;
        bool roomSelected;
        // Set if the action is meant for the chat screen and goes out on the shortcut bus; nullopt
        // if the frame handles it and posts nothing.
        std::optional<A> posted;
        QString rightTab;
        QString section;
    };
    // Search works without a room and is then posted with no room id. The pane tabs belong to a
    // room, so without one room info and pinned leave the pane closed.
    const Case cases[] = {
        {"search", I::focusSearch, true, A::focusRoomSearch, "", "allChats"},
        {"search without room", I::focusSearch, false, A::focusRoomSearch, "", "allChats"},
        {"composer", I::focusComposer, true, A::focusComposer, "", "allChats"},
        {"upload", I::uploadFile, true, A::uploadFile, "", "allChats"},
        {"voice", I::startVoiceMessage, true, A::startVoiceMessage, "", "allChats"},
        {"snip with app", I::snipWithApp, true, A::snipWithApp, "", "allChats"},
        {"snip without app", I::snipWithoutApp, true, A::snipWithoutApp, "", "allChats"},
        {"room info", I::toggleRoomInfo, true, std::nullopt, "roomInfo", "allChats"},
        {"room info without room", I::toggleRoomInfo, false, std::nullopt, "", "allChats"},
        {"threads", I::toggleThreads, true, std::nullopt, "threads", "allChats"},
        {"pinned", I::togglePinned, true, std::nullopt, "pinned", "allChats"},
        {"pinned without room", I::togglePinned, false, std::nullopt, "", "allChats"},
        {"settings", I::openSettings, true, std::nullopt, "", "settings"},
    };
    setRooms(kMixed);
    // One bus serves the whole table, so each pass subscribes anew with its own event list.
    auto& bus = providers_.read(core::chatShortcutBusProvider);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto frame = createFrame(QStringLiteral("!g1"));
        if (!c.roomSelected)
            frame->deselectRoom();
        // Declared before the subscription, whose callback holds a reference to it, so the list is
        // destroyed after the subscription.
        std::vector<core::ChatShortcutEvent> events;
        QObject context;
        auto subscription = bus.stream(&context, [&events](const core::ChatShortcutEvent& e) { events.push_back(e); });
        frame->handleShortcut(int(c.intent));
        // Runs before the events are counted, so that a post delivered late also shows up in the
        // cases that expect none.
        runQueuedCalls();
        if (c.posted) {
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].action, *c.posted);
            EXPECT_EQ(events[0].roomId, c.roomSelected ? std::optional<QString>("!g1") : std::nullopt);
        } else {
            EXPECT_TRUE(events.empty());
        }
        EXPECT_EQ(frame->rightTab(), c.rightTab);
        EXPECT_EQ(frame->activeSection(), c.section);
        // Undoes the section the settings case writes to the shared provider.
        providers_.read(core::webActiveSectionProvider).set(WebNavSection::allChats);
    }
}

TEST_F(DesktopFrameControllerTest, ShortcutsThatLeaveTheFrameAreAskedOfTheView)
{
    auto frame = createFrame();
    QSignalSpy contacts(frame.get(), &DesktopFrameController::newChatRequested);
    QSignalSpy help(frame.get(), &DesktopFrameController::shortcutsHelpRequested);
    // Contacts and help are requested by signal, so the view decides how to show them. Each
    // shortcut must raise its own signal and not the other.
    frame->handleShortcut(int(FrameShortcutIntent::newChat));
    EXPECT_EQ(contacts.count(), 1);
    EXPECT_EQ(help.count(), 0);
    frame->handleShortcut(int(FrameShortcutIntent::showShortcutsHelp));
    EXPECT_EQ(help.count(), 1);

    // Alt+Up and Alt+Down cycle the list.
    setRooms(kMixed);
    // A frame still without a room takes one when a list arrives, so the selection is cleared to
    // start cycling from none.
    frame->deselectRoom();
    frame->handleShortcut(int(FrameShortcutIntent::previousRoom));
    // Going back from no room gives the last of the five, g3, and going forward from there wraps
    // to g1.
    EXPECT_EQ(frame->selectedRoomId(), QStringLiteral("!g3"));
    frame->handleShortcut(int(FrameShortcutIntent::nextRoom));
    EXPECT_EQ(frame->selectedRoomId(), QStringLiteral("!g1"));
}

TEST_F(DesktopFrameControllerTest, AGoingFrameWithdrawsOnlyTheAlertRoomItStillNames)
{
    setRooms(kMixed);
    auto frame = createFrame(QStringLiteral("!g1"));
    EXPECT_EQ(activeAlertRoom(), QStringLiteral("!g1"));
    // Destroying the frame withdraws the alert room, since no screen shows that room any more. The
    // provider and the stored room stay, so the next frame can pick them up.
    frame.reset();
    EXPECT_EQ(activeAlertRoom(), std::nullopt);
    EXPECT_EQ(providerRoom(), QStringLiteral("!g1"));
    EXPECT_EQ(storedLastRoom(), QStringLiteral("!g1"));

    frame = createFrame(QStringLiteral("!g2"));
    // Someone else has named a room since, so the dying frame must compare before clearing, or it
    // would wipe an entry that is not its own.
    core::InAppNotificationService::instance().setActiveRoomId(QStringLiteral("!chathead"));
    frame.reset();
    EXPECT_EQ(activeAlertRoom(), QStringLiteral("!chathead"));
}

TEST_F(DesktopFrameControllerTest, WidthsAndTheSettingsQueryStartFreshAndFollowTheirRules)
{
    auto frame = createFrame();
    EXPECT_DOUBLE_EQ(frame->roomListWidth(), 360);
    EXPECT_DOUBLE_EQ(frame->rightPaneWidth(), 380);
    // 360 minus 400 would give a negative width, so the list stops at its minimum of 260.
    frame->dragRoomListDivider(-400);
    EXPECT_DOUBLE_EQ(frame->roomListWidth(), 260);
    frame->resetRoomListWidth();
    EXPECT_DOUBLE_EQ(frame->roomListWidth(), 360);
    // The right pane lies on the far side of its divider, so dragging to the right narrows it: 380
    // minus 50 is 330.
    frame->dragRightPaneDivider(50);
    EXPECT_DOUBLE_EQ(frame->rightPaneWidth(), 330);
    frame->resetRightPaneWidth();
    EXPECT_DOUBLE_EQ(frame->rightPaneWidth(), 380);

    // The query drops the outer spaces and the letter case, accented Vietnamese capitals included,
    // but keeps the space between the words.
    frame->setSettingsSearchText(QStringLiteral("  Mật KHẨU "));
    EXPECT_EQ(frame->settingsQuery(), QStringLiteral("mật khẩu"));
    EXPECT_EQ(frame->selectedSettingsTab(), QStringLiteral("profile"));
}

} // namespace
} // namespace tessaly::features::home
