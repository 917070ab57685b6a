/*
 * Drives the contacts screen offscreen and compares what a user would notice: the kinds and order
 * of list rows, which items are shown, the router's location and the snack bar's text. A test
 * feeds rooms, contacts or presence through the fixture, acts by click, typed text or controller
 * call, and then checks. Delayed work moves when the test says so: invites_ and directory_ hold
 * their answers, and scheduler_ holds pending re-sorts until fireAll(). Queries, selection and
 * recorded calls last for a whole test, so loops reset what the next pass would trip over.
 */
#include "tests/features/contacts/contacts_screen_fixture.h"

#include "features/contacts/screens/contacts_direct_tab.h"
#include "features/contacts/screens/contacts_directory_tab.h"
#include "features/contacts/screens/contacts_groups_tab.h"
#include "features/contacts/providers/contact_sort_notifier.h"
#include "platform/storage/preferences_store.h"

namespace tessaly::features::contacts {
namespace {

using core::PresenceKind;

class ContactsScreenTest : public ContactsScreenFixture {
protected:
    // Reads the message while the bar is visible and gives an empty string otherwise, so a text
    // left behind in a hidden bar does not count.
    QString snackBar()
    {
        QQuickItem* bar = view_.findItem(QStringLiteral("snackBar"));
        return bar && bar->isVisible() ? text(QStringLiteral("snackBarMessage")) : QString();
    }
    QQuickItem* rowItem(const QString& name) { return view_.findItem(name); }
};

// What a tab keeps is its own query: the field follows the tab shown.
TEST_F(ContactsScreenTest, EachTabKeepsItsOwnQuery)
{
    // Two direct rooms and two groups. Of the direct names just "An Nguyễn" contains "an", so the
    // query typed next takes the count from 2 to 1.
    setRooms({room("!d1", "An Nguyễn", true), room("!d2", "Bình", true), room("!g1", "Đội kỹ thuật", false),
              room("!g2", "Marketing", false)});
    showScreen();
    type(QStringLiteral("an"));
    EXPECT_EQ(controller()->direct()->conversationCount(), 1);

    chooseTab(2);
    EXPECT_EQ(text(QStringLiteral("contactsSearchField")), QString()) << "the groups tab has no query yet";
    EXPECT_EQ(controller()->groups()->groupCount(), 2);
    // "Đội kỹ thuật" is compared without its marks and so contains "doi"; "Marketing" does not,
    // which leaves one group of two.
    type(QStringLiteral("doi"));
    EXPECT_EQ(controller()->groups()->groupCount(), 1) << "folded: đội matches doi";

    chooseTab(0);
    EXPECT_EQ(text(QStringLiteral("contactsSearchField")), QStringLiteral("an"));
    // Position 2 is the end of "an": after the text is put back, typing goes on behind it and not
    // in front.
    EXPECT_EQ(item(QStringLiteral("contactsSearchField"))->property("cursorPosition").toInt(), 2);
    EXPECT_EQ(controller()->direct()->conversationCount(), 1);
    EXPECT_EQ(controller()->queryFor(2), QStringLiteral("doi"));

    // Clearing works on the tab shown. The direct tab gets both its conversations back while the
    // groups tab still holds "doi".
    click(item(QStringLiteral("contactsSearchClear")));
    EXPECT_EQ(controller()->queryFor(0), QString());
    EXPECT_EQ(controller()->direct()->conversationCount(), 2);
    EXPECT_EQ(controller()->queryFor(2), QStringLiteral("doi"));
}

// From 1,024 px the list keeps 440 px beside a divider and the profile
// pane; below it a tap opens the profile through the profile dialog.
TEST_F(ContactsScreenTest, TheWideLayoutStartsAtTheScreensOwnWidthOf1024)
{
    // The row needs a peer: a conversation without one selects nobody and so could not show where
    // the profile opens.
    auto withPeer = [](core::RoomInfo info) {
        info.directPeerUserId = QStringLiteral("@an:hs");
        return info;
    };
    setRooms({withPeer(room("!d1", "An", true))});
    showScreen();
    struct Case {
        int width;
        bool wide;
    };
    // 1024 and 1023 are the two sides of the limit. The order alternates wide and narrow, so each
    // resize after the first crosses the limit and the layout has to switch both ways in one
    // living scene.
    for (const Case c : {Case{1024, true}, Case{1023, false}, Case{1400, true}, Case{800, false}}) {
        SCOPED_TRACE(c.width);
        resize(c.width, 800);
        EXPECT_EQ(controller()->wide(), c.wide);
        EXPECT_EQ(shown(rowItem(QStringLiteral("contactsProfilePane"))), c.wide);
        EXPECT_EQ(shown(rowItem(QStringLiteral("contactsDivider"))), c.wide);
        // The wide list keeps a fixed 440 px whether the window has 1024 or 1400; the narrow one
        // takes the full width, for example 800.
        EXPECT_EQ(item(QStringLiteral("contactsListColumn"))->width(), c.wide ? 440 : c.width);

        click(rowItem(QStringLiteral("contact_!d1")));
        QObject* dialog = profileDialog();
        // The same click has two outcomes: the wide layout fills the pane beside the list, the
        // narrow one opens a dialog.
        EXPECT_EQ(dialog != nullptr, !c.wide);
        if (c.wide) {
            EXPECT_EQ(controller()->selectedUserId(), QStringLiteral("@an:hs"));
            EXPECT_EQ(controller()->selectedRoomId(), QStringLiteral("!d1"));
            QQuickItem* view = rowItem(QStringLiteral("userProfileView"));
            ASSERT_TRUE(shown(view)) << "the profile view by name";
            EXPECT_EQ(view->property("userId").toString(), QStringLiteral("@an:hs"));
            EXPECT_EQ(view->property("host").toString(), QStringLiteral("embedded"));
        } else if (dialog) {
            EXPECT_EQ(dialog->property("userId").toString(), QStringLiteral("@an:hs"));
            closeProfileDialog(dialog);
        }
        // Ends the selection made at a wide width, so that the next pass starts without a person
        // chosen.
        controller()->clearSelection();
        settle();
    }
}

TEST_F(ContactsScreenTest, TheBottomNavigationShowsBelowA768PxWindowAndLeadsToTheOtherSections)
{
    showScreen();
    // 767 is the last width with the navigation and 768 the first without it. This limit is
    // separate from the 1024 px at which the profile pane appears.
    for (const auto& [width, shows] : {std::pair{767, true}, std::pair{768, false}, std::pair{1280, false}}) {
        SCOPED_TRACE(width);
        resize(width, 700);
        EXPECT_EQ(shown(rowItem(QStringLiteral("veskaBottomNav"))), shows);
    }
    resize(600, 900);
    QQuickItem* nav = rowItem(QStringLiteral("veskaBottomNav"));
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->property("currentIndex").toInt(), 1);
    // The screen is loaded directly and not by the router, so the location has to be set before
    // "stays where it is" can be checked.
    router().go(QStringLiteral("/contacts"));
    // Index 1 is the contacts section itself, and tapping it must leave the location alone; index
    // 2 leads to the feed.
    QMetaObject::invokeMethod(nav, "tap", Q_ARG(int, 1));
    settle();
    EXPECT_EQ(router().current().location.text, QStringLiteral("/contacts")) << "its own tab does nothing";
    QMetaObject::invokeMethod(nav, "tap", Q_ARG(int, 2));
    settle();
    EXPECT_EQ(router().current().location.text, QStringLiteral("/feed"));
}

// A new login moves the presence revision: the pane forgets the person.
TEST_F(ContactsScreenTest, TheSelectionEndsWithEveryPresenceRevisionAndThePaneCounts)
{
    // Three contacts with one online, one away and one without any presence: the pane counts 3
    // people but just 1 online, as away is not included. When the third comes online the number
    // goes to 2 without a new contact list.
    setKnownContacts({contact("@an:hs", "An"), contact("@binh:hs", "Bình"), contact("@chi:hs", "Chi")});
    setPresence(QStringLiteral("@an:hs"), PresenceKind::online);
    setPresence(QStringLiteral("@binh:hs"), PresenceKind::away);
    showScreen();
    EXPECT_EQ(text(QStringLiteral("contactsEmptyDetailCount")), QStringLiteral("3 liên hệ"));
    EXPECT_EQ(text(QStringLiteral("contactsEmptyDetailOnline")), QStringLiteral("1 đang trực tuyến"));
    setPresence(QStringLiteral("@chi:hs"), PresenceKind::online);
    EXPECT_EQ(text(QStringLiteral("contactsEmptyDetailOnline")), QStringLiteral("2 đang trực tuyến"));

    // Either revision has to end the selection. Each pass selects the person again, because the
    // pass before has cleared it.
    for (const bool presence : {true, false}) {
        SCOPED_TRACE(presence ? "presence revision" : "peer profile revision");
        // The empty pane must be gone first; otherwise its return after the bump would prove
        // nothing.
        controller()->select(QStringLiteral("@an:hs"), QStringLiteral("An"), QString(), QStringLiteral("!d:hs"));
        settle();
        EXPECT_FALSE(shown(rowItem(QStringLiteral("contactsEmptyDetail"))));
        presence ? bumpPresenceRevision() : bumpProfileRevision();
        EXPECT_EQ(controller()->selectedUserId(), QString());
        EXPECT_EQ(controller()->selectedRoomId(), QString());
        EXPECT_TRUE(shown(rowItem(QStringLiteral("contactsEmptyDetail"))));
    }
}

TEST_F(ContactsScreenTest, TheDirectTabListsInvitationsApartFromTheQueryAndItsStates)
{
    // No rooms have been delivered yet, so the list is in its loading state and has a header row
    // but no conversations.
    showScreen();
    EXPECT_EQ(kinds(QStringLiteral("contactsDirectList")), (QStringList{"header", "loading"}));
    EXPECT_EQ(text(QStringLiteral("contactsStateText")), QStringLiteral("Đang tải cuộc trò chuyện..."));
    failRooms();
    EXPECT_EQ(kinds(QStringLiteral("contactsDirectList")), (QStringList{"header", "retry"}));
    EXPECT_EQ(text(QStringLiteral("contactsStateText")), QStringLiteral("Không thể tải danh bạ"));

    // An empty list is a result of its own: it replaces the retry row with the empty row and gives
    // a count of 0.
    setRooms({});
    EXPECT_EQ(kinds(QStringLiteral("contactsDirectList")), (QStringList{"header", "empty"}));
    EXPECT_EQ(text(QStringLiteral("contactsTabTitle")), QStringLiteral("Trò chuyện 1-1 (0)"));

    core::RoomInfo withPreview = room("!i2", "Nhóm mới", false, "invite");
    withPreview.lastMessage = QStringLiteral("<b>xin chào</b>");
    // Of the five rooms, the two invitations are listed whether direct or group, and the joined
    // direct room is the one conversation. The joined group belongs to the groups tab, and the
    // room that was left appears nowhere.
    setRooms({room("!i1", "Chi", true, "invite"), withPreview, room("!d1", "An", true),
              room("!g1", "Nhóm", false), room("!l1", "Cũ", true, "leave")});
    EXPECT_EQ(kinds(QStringLiteral("contactsDirectList")),
              (QStringList{"header", "invitesTitle", "invite", "invite", "gap", "friendsTitle", "conversation", "end"}));
    // An invitation without a last message shows a stock sentence; one with a message shows it
    // literally, tags included.
    EXPECT_EQ(text(QStringLiteral("invitePreview"), rowItem(QStringLiteral("invite_!i1"))),
              QStringLiteral("Đã gửi lời mời trò chuyện"));
    EXPECT_EQ(text(QStringLiteral("invitePreview"), rowItem(QStringLiteral("invite_!i2"))),
              QStringLiteral("<b>xin chào</b>"));

    // The query filters conversations and leaves the invitations alone. With no conversation left,
    // the title above them goes as well, and the count of 0 shows that invitations are not part of
    // it.
    type(QStringLiteral("zzz"));
    EXPECT_EQ(kinds(QStringLiteral("contactsDirectList")), (QStringList{"header", "invitesTitle", "invite", "invite", "gap", "end"}));
    EXPECT_EQ(text(QStringLiteral("contactsTabTitle")), QStringLiteral("Trò chuyện 1-1 (0)"));
}

// One answer per room at a time; success and failure each say so, and the
// buttons come back either way.
TEST_F(ContactsScreenTest, AnInvitationAnswerRunsOnceAndTellsItsOutcome)
{
    // One row of the table: the kind of room, the button pressed, how the server answers (no
    // failure means it agrees), and the message and location expected afterwards.
    struct Case {
        const char* what;
        bool direct;
        bool accept;
        std::optional<QString> failure;
        QString snack;
        QString location;
    };
    // Accepting leads to the room, and declining stays at "/". A refused accept stays there too
    // and shows a general message in place of the server's error code.
    const std::vector<Case> cases{
        {"group joined", false, true, std::nullopt, QStringLiteral("Đã tham gia nhóm!"), QStringLiteral("/chats/%21i%3Ahs")},
        {"direct accepted", true, true, std::nullopt, QStringLiteral("Đã đồng ý kết nối trò chuyện!"),
         QStringLiteral("/chats/%21i%3Ahs")},
        {"direct declined", true, false, std::nullopt, QStringLiteral("Đã từ chối lời mời kết nối"), QStringLiteral("/")},
        {"group declined", false, false, std::nullopt, QStringLiteral("Đã từ chối tham gia nhóm"), QStringLiteral("/")},
        {"refused", true, true, QStringLiteral("M_FORBIDDEN"), QStringLiteral("Không thể xử lý lời mời"), QStringLiteral("/")},
    };
    showScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts at "/", so the location checked at the end comes from this answer and
        // not from the case before.
        router().go(QStringLiteral("/"));
        // Clears calls and outcomes together. They are matched by index, so the next call is
        // number 0 again and waits for a new outcome instead of taking an old one.
        invites_->reset();
        // The room id stays the same in all cases; only its direct flag changes, and with it the
        // label on the accept button.
        setRooms({room("!i:hs", "Mời", c.direct, "invite")});
        QQuickItem* tile = rowItem(QStringLiteral("invite_!i:hs"));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(item(QStringLiteral("inviteAccept"), tile)->property("contentItem").value<QQuickItem*>()->property("text"),
                  c.direct ? QStringLiteral("Đồng ý") : QStringLiteral("Tham gia"));
        const QString button = c.accept ? QStringLiteral("inviteAccept") : QStringLiteral("inviteDecline");
        click(item(button, tile));
        // Both buttons are locked while the answer runs, whichever was pressed. The tile is looked
        // up again, as the list may have rebuilt it.
        EXPECT_FALSE(item(QStringLiteral("inviteAccept"), rowItem(QStringLiteral("invite_!i:hs")))->isEnabled());
        EXPECT_FALSE(item(QStringLiteral("inviteDecline"), rowItem(QStringLiteral("invite_!i:hs")))->isEnabled());
        // Goes past the locked buttons straight to the controller, which has to refuse a second
        // answer by itself.
        controller()->direct()->answerInvitation(QStringLiteral("!i:hs"), c.accept);
        ASSERT_EQ(invites_->calls.size(), 1u) << "a second press while the first runs sends nothing";
        EXPECT_EQ(invites_->calls[0].join, c.accept);

        // Lets the held call end, with success or with the failure; the settle() after it gives
        // the message, the route and the buttons time to follow.
        invites_->settle(c.failure);
        settle();
        EXPECT_EQ(snackBar(), c.snack);
        EXPECT_EQ(router().current().location.text, c.location);
        EXPECT_TRUE(item(QStringLiteral("inviteAccept"), rowItem(QStringLiteral("invite_!i:hs")))->isEnabled())
            << "the tile stays until the room list drops it";
        // Takes the message down, so the next case cannot pass on a text that is still showing.
        QMetaObject::invokeMethod(scene_, "hideCurrent");
        settle();
    }
}

TEST_F(ContactsScreenTest, AConversationWithoutAPeerOnlyOpensItsRoom)
{
    // Two rooms with a known peer who is no longer active, each with its own wording: unavailable
    // reads as not active, deactivated as a disabled account. The third room has no peer at all.
    core::RoomInfo gone = room("!g:hs", "Đã rời", true);
    gone.directPeerUserId = QStringLiteral("@gone:hs");
    gone.peerAvailability = core::PeerAvailabilityStatus::unavailable;
    core::RoomInfo locked = room("!k:hs", "Khóa", true);
    locked.directPeerUserId = QStringLiteral("@locked:hs");
    locked.peerAvailability = core::PeerAvailabilityStatus::deactivated;
    setRooms({room("!n:hs", "Không rõ", true), gone, locked});
    showScreen();
    resize(1280, 800);

    QQuickItem* nobody = rowItem(QStringLiteral("contact_!n:hs"));
    ASSERT_NE(nobody, nullptr);
    EXPECT_FALSE(shown(item(QStringLiteral("contactItemPresence"), nobody)));
    // A click on the row asks for the peer's profile and finds none, while the message button
    // needs just the room. Its route holds the id encoded, so "!n:hs" becomes "%21n%3Ahs".
    click(nobody);
    EXPECT_EQ(controller()->selectedUserId(), QString()) << "no profile without a peer";
    click(item(QStringLiteral("contactItemMessage"), nobody));
    EXPECT_EQ(router().current().location.text, QStringLiteral("/chats/%21n%3Ahs"));

    EXPECT_EQ(text(QStringLiteral("contactItemInactive"), rowItem(QStringLiteral("contact_!g:hs"))),
              QStringLiteral("Không hoạt động"));
    EXPECT_EQ(text(QStringLiteral("contactItemInactive"), rowItem(QStringLiteral("contact_!k:hs"))),
              QStringLiteral("Tài khoản đã vô hiệu hóa"));
    EXPECT_TRUE(prefetched_.empty()) << "inactive peers and rooms without one are never prefetched";
}

// Presence is asked only for rows on screen, on the settled current tab,
// and only for full user ids.
TEST_F(ContactsScreenTest, OnlyRowsOnTheSettledCurrentTabPrefetchPresence)
{
    // The peer's id doubles as the room's name. The second room gets "binh", which has no ':' and
    // so is no full user id.
    auto direct = [](const char* id, const char* peer) {
        core::RoomInfo info = room(QString::fromLatin1(id), QString::fromLatin1(peer), true);
        info.directPeerUserId = QString::fromLatin1(peer);
        return info;
    };
    showScreen();
    // Leaves the direct tab before any rooms arrive, so its rows are filled while they are hidden
    // and must not ask.
    chooseTab(2);
    setRooms({direct("!a", "@an:hs"), direct("!b", "binh")});
    settle();
    EXPECT_TRUE(prefetched_.empty()) << "the direct tab is hidden";

    // The 0 names the row's tab while tab 2 is shown, so the controller has to turn the request
    // down even with a valid user id.
    controller()->prefetchVisible(QStringLiteral("@an:hs"), 0, false);
    settle();
    EXPECT_TRUE(prefetched_.empty()) << "a row of another tab than the one shown";

    chooseTab(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { settle(); return !prefetched_.empty(); }, tessaly::testing::kAwaitCeilingMs));
    // Comparing the whole list shows two things at once: "binh" was skipped, and the full id was
    // asked exactly once.
    EXPECT_EQ(prefetched_, std::vector<QString>{QStringLiteral("@an:hs")}) << "an id without ':' never prefetches";

    // Sets the flag by hand, so that the check does not depend on catching a real slide halfway.
    controller()->setTabSwitching(true);
    prefetched_.clear();
    // The cache has to be emptied as well: a presence already known could be reason enough not to
    // ask, and the flag would then not be what is tested.
    presence_.clear();
    controller()->prefetchVisible(QStringLiteral("@an:hs"), 0, false);
    settle();
    EXPECT_TRUE(prefetched_.empty()) << "not while the tabs move";
}

TEST_F(ContactsScreenTest, TheGroupsTabListsJoinedGroupsWithTheirMemberCounts)
{
    // Two joined groups should be listed. The direct room and the invitation have similar names
    // but must stay out, which shows that kind and membership decide.
    core::RoomInfo counted = room("!g1:hs", "Kỹ thuật", false);
    counted.joinedMemberCount = 12;
    setRooms({counted, room("!g2:hs", "Chưa đếm", false), room("!d:hs", "Kỹ thuật riêng", true),
              room("!i:hs", "Kỹ thuật mời", false, "invite")});
    showScreen();
    chooseTab(2);
    EXPECT_EQ(kinds(QStringLiteral("contactsGroupsList")), (QStringList{"header", "group", "group"}));
    EXPECT_EQ(text(QStringLiteral("groupMembers"), rowItem(QStringLiteral("group_!g1:hs"))), QStringLiteral("12 thành viên"));
    // A group whose count was not set says that the number is unknown, and not that it has 0
    // members.
    EXPECT_EQ(text(QStringLiteral("groupMembers"), rowItem(QStringLiteral("group_!g2:hs"))),
              QStringLiteral("Chưa rõ số thành viên"));
    click(rowItem(QStringLiteral("group_!g1:hs")));
    EXPECT_EQ(router().current().location.text, QStringLiteral("/chats/%21g1%3Ahs"));

    // The screen is shown on its own, not through the router, so it is still there after the click
    // above changed the location.
    type(QStringLiteral("zzz"));
    EXPECT_EQ(kinds(QStringLiteral("contactsGroupsList")), (QStringList{"header", "empty"}));
    EXPECT_EQ(text(QStringLiteral("contactsTabTitle"), rowItem(QStringLiteral("contactsGroupsList"))),
              QStringLiteral("Nhóm chat (0)"));
    click(rowItem(QStringLiteral("contactsGroupsCreate")));
    EXPECT_EQ(router().current().location.text, QStringLiteral("/create-group"));
}

TEST_F(ContactsScreenTest, TheHeaderAndQuickActionsOpenTheirRoutes)
{
    showScreen();
    EXPECT_EQ(text(QStringLiteral("contactsTitle")), QStringLiteral("Danh bạ"));
    // Three of the six entries lead to the same page: the add-friend button, its quick action and
    // the QR code action.
    const std::pair<const char*, const char*> cases[] = {
        {"contactsAiChip", "/ai"},
        {"contacts_birthdays_button", "/ai/birthdays"},
        {"contactsAddFriend", "/add-friend"},
        {"contactsQuick_addFriend", "/add-friend"},
        {"contactsQuick_createGroup", "/create-group"},
        {"contactsQuick_qrCode", "/add-friend"},
    };
    for (const auto& [name, route] : cases) {
        SCOPED_TRACE(name);
        // Going to "/" leaves one page on the stack, so a size of 2 after the click means exactly
        // one page was pushed, with "/" still below it to go back to.
        router().go(QStringLiteral("/"));
        click(item(QString::fromLatin1(name)));
        EXPECT_EQ(router().current().location.text, QString::fromLatin1(route));
        EXPECT_EQ(router().stack().size(), 2u) << "pushed on top";
    }
}

TEST_F(ContactsScreenTest, TheDetailPageGoesBackToTheContactsWhenNothingCanBePopped)
{
    // go() makes the detail page the sole entry, as when it is opened by its address. Back then
    // has nothing to pop and must lead to the contacts instead.
    router().go(QStringLiteral("/contact-detail/%40an%3Ahs"));
    show(QStringLiteral("import Tessaly.Contacts\nContactDetailScreen { anchors.fill: parent; userId: \"@an:hs\" }"));
    QQuickItem* view = rowItem(QStringLiteral("userProfileView"));
    ASSERT_TRUE(shown(view));
    EXPECT_EQ(view->property("userId").toString(), QStringLiteral("@an:hs"));
    // The window is 1280 px wide, so the profile column has to stop at its own limit and not fill
    // the page.
    EXPECT_LE(item(QStringLiteral("contactDetailProfile"))->width(), 680);
    click(item(QStringLiteral("contactDetailBack")));
    EXPECT_EQ(router().current().location.text, QStringLiteral("/contacts"));
}

} // namespace
} // namespace tessaly::features::contacts

namespace tessaly::features::contacts {
namespace {

// Adds helpers that read a list's rows in order and choose a sort mode, shared by the tests on
// filtering, sorting, prefetching and server search.
class ContactsDirectoryTest : public ContactsScreenTest {
protected:
    // The names of the list's rows of that kind, in order.
    QStringList names(const QString& list, const QString& kind, const char* field)
    {
        // Works on the model and not on row items, so the result covers rows that are scrolled out
        // and keeps the model's order. Rows of other kinds, such as the header, are skipped.
        QStringList out;
        for (const QVariant& entry : item(list)->property("model").toList()) {
            const QVariantMap row = entry.toMap();
            if (row.value(QStringLiteral("kind")).toString() == kind)
                out << row.value(QString::fromLatin1(field)).toString();
        }
        return out;
    }
    // Leaves the given tab as the current one. The menu is searched inside that tab's list, since
    // the pages have menus of the same name, while the option is searched in the whole view.
    void pickSort(int tab, const QString& mode)
    {
        chooseTab(tab);
        QQuickItem* page = item(tab == 0 ? QStringLiteral("contactsDirectList")
                                : tab == 1 ? QStringLiteral("contactsDirectoryList") : QStringLiteral("contactsGroupsList"));
        QQuickItem* menu = view_.findItem(QStringLiteral("contactSortMenu"), page);
        ASSERT_NE(menu, nullptr);
        click(menu);
        QQuickItem* option = view_.findItem(QStringLiteral("contactSortOption_") + mode);
        ASSERT_NE(option, nullptr) << mode.toStdString();
        click(option);
    }
};

TEST_F(ContactsDirectoryTest, TheDirectoryFiltersFoldedAndTrimmedAndShowsEachColleague)
{
    // Offline, because the fixture's prefetch answers "online" for anyone: a visible row would
    // ask, and the contact without a presence would lose the unknown state checked below.
    online_ = false;
    setKnownContacts({contact("@duc:hs", "Đức Trần Văn"), contact("@an:hs", "An"), contact("@dung:hs", "Dũng")});
    setPresence(QStringLiteral("@an:hs"), PresenceKind::online);
    showScreen();
    chooseTab(1);
    // Without marks the names compare as "an", "duc tran van" and "dung"; the last two differ at
    // the third letter, where c comes before n.
    EXPECT_EQ(names(QStringLiteral("contactsDirectoryList"), QStringLiteral("known"), "displayName"),
              (QStringList{"An", "Đức Trần Văn", "Dũng"}))
        << "name order by folded name: duc before dung";
    EXPECT_EQ(text(QStringLiteral("contactsTabTitle"), item(QStringLiteral("contactsDirectoryList"))),
              QStringLiteral("Danh bạ (3)"));
    QQuickItem* duc = nullptr;
    // All the rows share one object name, so the wanted one is picked by its user id.
    for (QQuickItem* row : itemsNamed(QStringLiteral("contact_row")))
        if (row->property("userId").toString() == u"@duc:hs")
            duc = row;
    ASSERT_NE(duc, nullptr);
    EXPECT_EQ(text(QStringLiteral("contactTilePresence"), duc), QStringLiteral("Không rõ trạng thái"));
    EXPECT_FALSE(shown(view_.findItem(QStringLiteral("veska-avatar-presence-dot"), duc)));
    EXPECT_EQ(text(QStringLiteral("avatar-initials"), duc), QStringLiteral("ĐỨ")) << "from the first word only, not ĐV";

    // The query is trimmed and stripped of marks like the names: "  duc " and "Đức" both find the
    // same person, "dung" finds Dũng, and a query of blanks becomes empty and filters nothing.
    for (const auto& [query, expected] : {std::pair{QStringLiteral("  duc "), QStringList{"Đức Trần Văn"}},
                                          std::pair{QStringLiteral("Đức"), QStringList{"Đức Trần Văn"}},
                                          std::pair{QStringLiteral("dung"), QStringList{"Dũng"}},
                                          std::pair{QStringLiteral("   "), QStringList{"An", "Đức Trần Văn", "Dũng"}}}) {
        SCOPED_TRACE(query.toStdString());
        type(query);
        EXPECT_EQ(names(QStringLiteral("contactsDirectoryList"), QStringLiteral("known"), "displayName"), expected);
    }
}

TEST_F(ContactsDirectoryTest, OnlyTheWideLayoutMarksThePersonInThePane)
{
    setKnownContacts({contact("@an:hs", "An"), contact("@binh:hs", "Bình")});
    showScreen();
    chooseTab(1);
    // One width on each side of the 1024 px limit, wide first.
    for (const int width : {1100, 900}) {
        SCOPED_TRACE(width);
        resize(width, 800);
        // Searched anew in each pass, since a resize may rebuild the rows.
        QQuickItem* an = nullptr;
        for (QQuickItem* row : itemsNamed(QStringLiteral("contact_row")))
            if (row->property("userId").toString() == u"@an:hs")
                an = row;
        ASSERT_NE(an, nullptr);
        click(an);
        const bool wide = width >= 1024;
        // Nothing clears the selection between the passes, so at 900 px the row has to lose its
        // mark although the same person was chosen at 1100.
        EXPECT_EQ(view_.findItem(QStringLiteral("contact_row_selected")) != nullptr, wide);
        QObject* dialog = profileDialog();
        EXPECT_EQ(dialog != nullptr, !wide);
        if (dialog)
            closeProfileDialog(dialog);
    }
}

TEST_F(ContactsDirectoryTest, AFailedDirectoryOffersRetryAndAFailedChatStartSaysWhy)
{
    // The flag comes first, since setKnownContacts() is what makes the provider read it. The empty
    // list passed with it is not looked at while the flag is set.
    contactsFailed_ = true;
    setKnownContacts({});
    showScreen();
    chooseTab(1);
    EXPECT_TRUE(shown(item(QStringLiteral("contactsDirectoryFailed"))));
    // Recovery goes the same way: flag first, then a call that invalidates the provider.
    contactsFailed_ = false;
    setKnownContacts({contact("@an:hs", "An")});
    EXPECT_FALSE(shown(item(QStringLiteral("contactsDirectoryFailed"))));
    click(item(QStringLiteral("contact_message_action")));
    EXPECT_EQ(snackBar(), QStringLiteral("Lỗi: Matrix client not initialized"));
    // Still one page on the stack: a chat that could not be started must not open a route.
    EXPECT_EQ(router().stack().size(), 1u);
}

// Each tab keeps its own mode, read again at the next start, whichever
// account signs in then.
TEST_F(ContactsDirectoryTest, EachTabsSortChoiceOrdersItsListAndOutlivesARestart)
{
    // Names and member counts run in opposite directions, so the two orders cannot be confused: by
    // name Alpha comes before Zeta, by count 40 comes before 3.
    core::RoomInfo big = room("!big", "Zeta", false);
    big.joinedMemberCount = 40;
    core::RoomInfo small = room("!small", "Alpha", false);
    small.joinedMemberCount = 3;
    core::RoomInfo late = room("!late", "Bình", true);
    core::RoomInfo early = room("!early", "An", true);
    // In the list "Bình" stands before "An", so keeping the list's order and sorting by name give
    // different results for the direct tab as well.
    setRooms({late, small, early, big});
    showScreen();
    EXPECT_EQ(names(QStringLiteral("contactsDirectList"), QStringLiteral("conversation"), "name"),
              (QStringList{"Bình", "An"}))
        << "recent: the room list's order";
    EXPECT_EQ(names(QStringLiteral("contactsGroupsList"), QStringLiteral("group"), "title"), (QStringList{"Alpha", "Zeta"}));

    // Two tabs get different modes, so a choice that leaked from one to the other would show in
    // the lists below.
    pickSort(0, QStringLiteral("nameAscending"));
    pickSort(2, QStringLiteral("memberCountDescending"));
    EXPECT_EQ(names(QStringLiteral("contactsDirectList"), QStringLiteral("conversation"), "name"),
              (QStringList{"An", "Bình"}));
    EXPECT_EQ(names(QStringLiteral("contactsGroupsList"), QStringLiteral("group"), "title"), (QStringList{"Zeta", "Alpha"}));
    // Waits until the choice has reached the store, because the restart below has to find it
    // there.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return platform::PreferencesStore::instance().getString(QStringLiteral("contacts_sort_groups"))
                   == QStringLiteral("memberCountDescending");
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(platform::PreferencesStore::instance().getString(QStringLiteral("contacts_sort_direct")),
              QStringLiteral("nameAscending"));

    // A restart as another account: the holders are made again from the
    // device's store, whose keys name no account.
    delete scene_;
    // The pointer is cleared at once, so the deleted scene cannot be used or deleted a second time
    // through it.
    scene_ = nullptr;
    // Each tab's mode has its own holder. Without dropping them, the old choices would still be in
    // memory and the lists would look right even if nothing were read back.
    for (ContactsTab tab : {ContactsTab::direct, ContactsTab::contacts, ContactsTab::groups})
        providers_.invalidate(contactSortModeProvider(tab).name);
    providers_.read(userId_).set(QStringLiteral("@chi:hs"));
    showScreen();
    // The stored modes may come in after the screen is shown, so the order is polled. Zeta first
    // can be told from the starting order, which had Alpha first.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return names(QStringLiteral("contactsGroupsList"), QStringLiteral("group"), "title")
                   == QStringList{"Zeta", "Alpha"};
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(names(QStringLiteral("contactsDirectList"), QStringLiteral("conversation"), "name"),
              (QStringList{"An", "Bình"}));
}

// Online first: the tab's own sort at once, then one re-sort after the
// quiet period that follows presence changes of its peers, from the one
// stream that an unchanged input keeps.
TEST_F(ContactsDirectoryTest, OnlineFirstReSortsOnceAfterThePeersPresenceSettles)
{
    // Offline again: prefetched answers would report each visible peer as online and undo the
    // states set here.
    online_ = false;
    auto direct = [](const char* id, const char* name, const char* peer) {
        core::RoomInfo info = room(QString::fromLatin1(id), QString::fromUtf8(name), true);
        info.directPeerUserId = QString::fromLatin1(peer);
        return info;
    };
    // Kept in a variable so that the very same list can be delivered a second time below.
    const std::vector<core::RoomInfo> rooms{direct("!a", "An", "@a:hs"), direct("!b", "Bình", "@b:hs"),
                                            direct("!c", "Chi", "@c:hs")};
    setRooms(rooms);
    // Chi is online and comes first; An is offline and Bình has no presence, and these two follow
    // in the order of the room list.
    setPresence(QStringLiteral("@c:hs"), PresenceKind::online);
    setPresence(QStringLiteral("@a:hs"), PresenceKind::offline);
    showScreen();
    pickSort(0, QStringLiteral("onlineFirst"));
    const QString list = QStringLiteral("contactsDirectList");
    EXPECT_EQ(names(list, QStringLiteral("conversation"), "name"), (QStringList{"Chi", "An", "Bình"}));

    setPresence(QStringLiteral("@b:hs"), PresenceKind::online);
    // Delivers equal rooms while a re-sort is pending. This must neither sort at once nor schedule
    // a second re-sort.
    setRooms(rooms);
    EXPECT_EQ(names(list, QStringLiteral("conversation"), "name"), (QStringList{"Chi", "An", "Bình"}))
        << "nothing moves before the quiet period ends";
    // fireAll() stands in for the end of the quiet period, so no real time has to pass; its result
    // is the number of re-sorts that were waiting.
    EXPECT_EQ(scheduler_->fireAll(), 1) << "an equal room list keeps the one stream and its one pending re-sort";
    settle();
    // Bình and Chi are both online now and keep the room list's order between them; An, still
    // offline, goes last.
    EXPECT_EQ(names(list, QStringLiteral("conversation"), "name"), (QStringList{"Bình", "Chi", "An"}));

    // The stranger's presence reaches the same repository, but no row depends on it, so nothing
    // may be scheduled.
    setPresence(QStringLiteral("@zed:hs"), PresenceKind::online);
    EXPECT_EQ(scheduler_->fireAll(), 0) << "a user not listed";

    // The company directory the same way, over its known contacts.
    const QList<core::ContactEntry> known{contact("@a:hs", "An"), contact("@b:hs", "Bình"), contact("@c:hs", "Chi")};
    // The contacts have the same ids as the peers above, so their presence carries over: Bình and
    // Chi are online and An is offline from the start.
    setKnownContacts(known);
    pickSort(1, QStringLiteral("onlineFirst"));
    const QString directory = QStringLiteral("contactsDirectoryList");
    EXPECT_EQ(names(directory, QStringLiteral("known"), "displayName"), (QStringList{"Bình", "Chi", "An"}));
    setPresence(QStringLiteral("@a:hs"), PresenceKind::online);
    setKnownContacts(known);
    EXPECT_EQ(names(directory, QStringLiteral("known"), "displayName"), (QStringList{"Bình", "Chi", "An"}));
    // At least one and not exactly one: @a:hs is also a peer in the direct tab, which can have its
    // own re-sort waiting.
    EXPECT_GE(scheduler_->fireAll(), 1);
    settle();
    // With all three online, presence no longer separates them and the name order remains.
    EXPECT_EQ(names(directory, QStringLiteral("known"), "displayName"), (QStringList{"An", "Bình", "Chi"}));
}

// Rows the list prepares below its visible area ask for nothing until
// they are scrolled into view.
TEST_F(ContactsDirectoryTest, OnlyRowsScrolledIntoViewPrefetch)
{
    QList<core::ContactEntry> many;
    // Numbers are padded to two digits, giving "@u07:hs" with "Người 07". Name order is then
    // number order, so the first contact is at the top and number 59 at the end.
    for (int i = 0; i < 60; ++i)
        many << contact(QStringLiteral("@u%1:hs").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Người %1").arg(i, 2, 10, QLatin1Char('0')));
    setKnownContacts(many);
    showScreen();
    // At 700 px in height the 60 rows cannot all fit, so the last ones start outside the view.
    resize(900, 700);
    chooseTab(1);
    // Looks in the record that the fixture's presence callback fills; online_ stays true in this
    // test, so requests do reach it.
    const auto asked = [&](const QString& userId) {
        return std::find(prefetched_.begin(), prefetched_.end(), userId) != prefetched_.end();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { settle(); return asked(QStringLiteral("@u00:hs")); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(asked(QStringLiteral("@u59:hs")));
    QQuickItem* list = item(QStringLiteral("contactsDirectoryList"));
    // List and rows are both turned into scene coordinates, as a row's own position is relative to
    // the scrolling content and could not be compared with the visible area.
    const QRectF viewport = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    QStringList onScreen;
    QStringList prepared;
    // A row that is partly visible intersects the viewport and counts as on screen; the others
    // exist as items but lie outside it.
    for (QQuickItem* row : itemsNamed(QStringLiteral("contact_row"))) {
        const QRectF at = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
        (at.intersects(viewport) ? onScreen : prepared) << row->property("userId").toString();
    }
    // Without such rows the loop below would have nothing to check and would pass for no reason.
    ASSERT_FALSE(prepared.isEmpty()) << "the list prepares rows beyond its area";
    for (const QString& userId : prepared)
        EXPECT_FALSE(asked(userId)) << userId.toStdString();
    for (const QString& userId : onScreen)
        EXPECT_TRUE(asked(userId)) << userId.toStdString();

    // Scrolling to the end brings the last contact into view, and its request has to follow
    // without any click.
    QMetaObject::invokeMethod(item(QStringLiteral("contactsDirectoryList")), "positionViewAtEnd");
    ASSERT_TRUE(QTest::qWaitFor([&] { settle(); return asked(QStringLiteral("@u59:hs")); }, tessaly::testing::kAwaitCeilingMs));
}

// The server is asked only on request, once per query while it runs; its
// answer shows for that query, its limits and failures even after typing on.
TEST_F(ContactsDirectoryTest, TheServerSearchRowsFollowTheSearchAndRetryRepeatsItsQuery)
{
    setKnownContacts({contact("@an:hs", "An"), contact("@binh:hs", "Bình"), contact("@chi:hs", "Chi")});
    showScreen();
    chooseTab(1);
    const QString list = QStringLiteral("contactsDirectoryList");
    // One letter is too short for the server row; it appears with the second. "an" also keeps the
    // known contact An, while Bình and Chi drop out.
    type(QStringLiteral("a"));
    EXPECT_FALSE(kinds(list).contains(QStringLiteral("serverRow"))) << "one character";
    type(QStringLiteral("an"));
    EXPECT_EQ(kinds(list), (QStringList{"header", "known", "serverRow"}));

    click(item(QStringLiteral("contactsServerSearch")));
    EXPECT_EQ(directory_->queries, std::vector<QString>{QStringLiteral("an")});
    EXPECT_EQ(kinds(list), (QStringList{"header", "known", "serverRow", "searching"}));
    EXPECT_FALSE(item(QStringLiteral("contactsServerSearch"))->isEnabled());
    // The button is locked, so the second request is made on the controller, which has to drop it
    // while the same query is still running.
    controller()->directory()->searchServer();
    settle();
    EXPECT_EQ(directory_->queries.size(), 1u) << "one request per query in flight";

    // The same id that HeldDirectory::boundUserId() returns, so this entry stands for the
    // signed-in user and must not be suggested.
    core::MatrixProfile me;
    me.userId = QStringLiteral("@me:hs");
    // The display name merely repeats the user id, so the row is expected to show the general word
    // for a member instead.
    core::MatrixProfile raw;
    raw.userId = QStringLiteral("@x:hs");
    raw.displayName = QStringLiteral("@x:hs");
    core::MatrixProfile anh;
    anh.userId = QStringLiteral("@anh:hs");
    anh.displayName = QStringLiteral("Anh <b>Tú</b>");
    // Four entries come back and two remain: the own user goes, and so does the second copy of
    // @x:hs. The true flag marks the page as cut short and brings the "limited" row.
    directory_->answer(MatrixDirectoryPage{{me, raw, anh, raw}, true});
    settle();
    EXPECT_EQ(kinds(list), (QStringList{"header", "known", "serverRow", "suggested", "suggested", "limited"}));
    EXPECT_EQ(names(list, QStringLiteral("suggested"), "displayName"), (QStringList{"Thành viên", "Anh <b>Tú</b>"}))
        << "the own user and a second listing left out";
    QQuickItem* suggested = nullptr;
    for (QQuickItem* row : itemsNamed(QStringLiteral("contact_row")))
        if (row->property("userId").toString() == u"@anh:hs")
            suggested = row;
    ASSERT_NE(suggested, nullptr);
    // The name comes from another account, so its tags have to appear as typed and not be rendered
    // as markup.
    EXPECT_EQ(item(QStringLiteral("contactTileName"), suggested)->property("textFormat").toInt(), int(Qt::PlainText));

    // No known contact matches "an b" and the suggestions belonged to "an", so both go. The note
    // about the cut-short answer stays until another search replaces it.
    type(QStringLiteral("an b"));
    EXPECT_EQ(kinds(list), (QStringList{"header", "serverRow", "limited"})) << "the results were for another query";

    click(item(QStringLiteral("contactsServerSearch")));
    // The second answer goes with the second search, as they are matched by position; without a
    // page that search fails.
    directory_->answer(std::nullopt);
    settle();
    EXPECT_EQ(kinds(list), (QStringList{"header", "serverRow", "searchFailed"}));
    EXPECT_EQ(text(QStringLiteral("contactsStateText"), item(QStringLiteral("contactsDirectory_searchFailed"))),
              QStringLiteral("Không thể tìm trên máy chủ"));
    // The field moves on before the retry, so the query that is sent shows which of the two was
    // kept: "an b" from the failed search or "an bi" from the field.
    type(QStringLiteral("an bi"));
    click(item(QStringLiteral("contactsStateRetry"), item(QStringLiteral("contactsDirectory_searchFailed"))));
    EXPECT_EQ(directory_->queries.back(), QStringLiteral("an b")) << "the failed search's query, not the field's";
    // An empty page is a success without hits. The field holds "an bi" at this moment, so the
    // "noMatch" row is checked after typing "an b" again, the query this answer belongs to.
    directory_->answer(MatrixDirectoryPage{});
    settle();
    type(QStringLiteral("an b"));
    EXPECT_EQ(kinds(list), (QStringList{"header", "serverRow", "noMatch"}));
}

} // namespace
} // namespace tessaly::features::contacts
