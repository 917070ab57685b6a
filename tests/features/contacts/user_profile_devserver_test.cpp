/*
 * Opens the user profile in a shown window, through the opener the app's pages use, and checks
 * what a user would see and click. Each test first sets up rooms, memberships or metadata on the
 * development homeserver, then calls openProfile() and waits with awaitProfile() until the
 * controller has loaded. Clicks are judged by their effects: the router's location, the snack bar,
 * the clipboard, the providers or the server's account data. The peer's state reaches our client
 * by sync, so tests wait for it before they rely on it.
 */
#include "core/providers/web_frame_providers.h"
#include "core/rooms/people/admin/matrix_admin_service.h"
#include "core/utils/room_route_path.h"
#include "tests/features/contacts/user_profile_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

namespace tessaly::features::contacts {
namespace {

using tessaly::testing::awaitTask;

// A missing item gives a text such as "<missing profileName>", so a failed comparison names what
// was not found instead of crashing on a null pointer.
QString textIn(QQuickItem* root, const char* name)
{
    QQuickItem* found = tessaly::testing::findItem(root, QString::fromLatin1(name));
    return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

TEST_F(UserProfileDevserverTest, APeerSharingAGroupAndAnEncryptedDirectRoomShowsBothAndOpensTheGroup)
{
    const QString group = sharedRoom("Nhóm Dự án Alpha");
    const QString direct = directRoomWithPeer();
    // The peer's joins reach our client by sync. Without these waits the profile could load before
    // the client counts the peer as a member.
    ASSERT_TRUE(awaitPeerMembership(group, "join"));
    ASSERT_TRUE(awaitPeerMembership(direct, "join"));

    QQuickItem* profile = openProfile({{"userId", nioUserId_}});
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->objectName(), QStringLiteral("userProfileModal"));
    const QString groupRow = QStringLiteral("shared_group_") + group;
    // Shared groups and encryption state may settle at different times, so both are awaited
    // together. A size of 1 also shows that the direct room is not listed as a group.
    ASSERT_TRUE(awaitProfile(profile, [&](QObject* controller) {
        return controller->property("sharedGroups").toList().size() == 1
               && controller->property("encryptionText").toString() == u"Mã hóa đầu cuối E2EE";
    }));
    QQuickItem* row = find(groupRow, profile);
    ASSERT_TRUE(shown(row));
    EXPECT_EQ(textIn(row, "sharedGroupTitle"), QStringLiteral("Nhóm Dự án Alpha"));
    EXPECT_EQ(textIn(profile, "sharedGroupsHeading"), QStringLiteral("Nhóm chung"));
    // One group is within the five listed at first, so there is nothing more to show.
    EXPECT_FALSE(shown(find(QStringLiteral("sharedGroupsShowAll"), profile)));
    EXPECT_EQ(textIn(profile, "profileEncryptionValue"), QStringLiteral("Mã hóa đầu cuối E2EE"));
    EXPECT_EQ(textIn(profile, "profileMatrixIdValue"), nioUserId_);
    EXPECT_TRUE(shown(find(QStringLiteral("profileActions"), profile)));
    EXPECT_EQ(textIn(profile, "profileBlockToggle"), QStringLiteral("Chặn người dùng này"));
    // Full opacity marks an action as available; an unavailable one is drawn at 0.38, as the test
    // of the peer who left checks.
    for (const char* action : {"profileMessage", "profileVoiceCall", "profileVideoCall", "profileWall"})
        EXPECT_DOUBLE_EQ(find(QString::fromLatin1(action), profile)->opacity(), 1.0) << action;
    shoot(QStringLiteral("profile_dialog_shared_group"));

    click(find(QStringLiteral("profile_copy_matrix_id"), profile));
    EXPECT_TRUE(awaitSnackBar(QStringLiteral("Đã sao chép Matrix ID")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), nioUserId_);

    // The group: chosen in the frame, its chat pushed, the dialog gone.
    click(row);
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == core::roomRoutePath(group); },
                                tessaly::testing::kAwaitCeilingMs))
        << location().toStdString();
    // The route alone is not enough: the web frame keeps its own selected room and section, and
    // both have to follow the chat that was opened.
    EXPECT_EQ(providers_.read(core::webSelectedRoomProvider).value(), std::optional<QString>(group));
    EXPECT_EQ(providers_.read(core::webActiveSectionProvider).value(), core::WebNavSection::allChats);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog() == nullptr; }, tessaly::testing::kAwaitCeilingMs));
}

TEST_F(UserProfileDevserverTest, APeerWhoLeftTheRoomItWasOpenedFromCanOnlyBeVisitedOnTheWall)
{
    const QString left = sharedRoom("Phòng đã rời");
    // The room stays known to us while the peer's membership in it turns to "leave", which is what
    // makes the profile inactive.
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(nio({"leave", left})));
    ASSERT_TRUE(awaitPeerMembership(left, "leave"));

    QQuickItem* profile = openProfile({{"userId", nioUserId_}, {"roomId", left}, {"displayName", "Nio"}});
    ASSERT_NE(profile, nullptr);
    // Waits for the controller to call the peer inactive, so the checks below do not read the view
    // before that.
    ASSERT_TRUE(awaitProfile(profile, [](QObject* controller) { return controller->property("inactive").toBool(); }));
    EXPECT_TRUE(shown(find(QStringLiteral("profileInactiveText"), profile)));
    EXPECT_EQ(textIn(profile, "profileInactiveText"), QStringLiteral("Không hoạt động"));
    EXPECT_FALSE(find(QStringLiteral("profilePresence"), profile)->isVisible());
    // With no direct room and the shared room left, the encryption state can't be told, and the
    // text says so instead of claiming either state.
    EXPECT_EQ(textIn(profile, "profileEncryptionValue"), QStringLiteral("Chưa rõ trạng thái mã hóa"));
    // Compared with a tolerance, as 0.38 has no exact binary form and may be rounded on its way
    // through the item.
    for (const char* action : {"profileMessage", "profileVoiceCall", "profileVideoCall"})
        EXPECT_NEAR(find(QString::fromLatin1(action), profile)->opacity(), 0.38, 1e-6) << action;
    EXPECT_DOUBLE_EQ(find(QStringLiteral("profileWall"), profile)->opacity(), 1.0);

    // A faded action takes no tap: the dialog stays and nothing opens.
    const QString before = location();
    click(find(QStringLiteral("profileMessageCircle"), profile));
    click(find(QStringLiteral("profileVideoCallCircle"), profile));
    EXPECT_EQ(location(), before);
    EXPECT_NE(dialog(), nullptr);
    // A start that had got through would leave the controller busy even before the location
    // changed, so this catches what the two checks above could miss.
    EXPECT_FALSE(controllerIn(profile)->property("busy").toBool());

    click(find(QStringLiteral("profileWallCircle"), profile));
    // The user id is percent-encoded to fit in one path segment: "@nio:localhost" would become
    // "%40nio%3Alocalhost".
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QStringLiteral("/user/") + QString::fromLatin1(QUrl::toPercentEncoding(nioUserId_)); },
                                tessaly::testing::kAwaitCeilingMs))
        << location().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog() == nullptr; }, tessaly::testing::kAwaitCeilingMs));
}

TEST_F(UserProfileDevserverTest, BlockingAndUnblockingReachTheIgnoredUsersOnTheServer)
{
    sharedRoom("Chặn thử");
    QQuickItem* profile = openProfile({{"userId", nioUserId_}});
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(awaitProfile(profile));
    QQuickItem* toggle = find(QStringLiteral("profileBlockToggle"), profile);

    click(toggle);
    // The message is awaited first as the sign that the request has ended; only then is the
    // server's list worth reading.
    ASSERT_TRUE(awaitSnackBar(QStringLiteral("Đã chặn người dùng")));
    EXPECT_EQ(toggle->property("text").toString(), QStringLiteral("Bỏ chặn người dùng này"));
    // Read from the account data on the server, not from the controller, so a toggle that changed
    // only the local state would fail here.
    EXPECT_EQ(ignoredOnServer(), QStringList{nioUserId_});

    click(toggle);
    ASSERT_TRUE(awaitSnackBar(QStringLiteral("Đã bỏ chặn người dùng")));
    EXPECT_EQ(toggle->property("text").toString(), QStringLiteral("Chặn người dùng này"));
    EXPECT_TRUE(ignoredOnServer().isEmpty());

    // A reopened profile reads the block list again.
    click(toggle);
    ASSERT_TRUE(awaitSnackBar(QStringLiteral("Đã chặn người dùng")));
    QMetaObject::invokeMethod(dialog(), "close");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() == nullptr; }, tessaly::testing::kAwaitCeilingMs));
    // The server has the block already, but our client learns of it by sync. Reopening before that
    // could load the old, empty list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return client().ignoredUsers() == std::vector{nioUserId_.toStdString()}; },
                                tessaly::testing::kAwaitCeilingMs));
    QQuickItem* again = openProfile({{"userId", nioUserId_}});
    ASSERT_TRUE(awaitProfile(again));
    EXPECT_TRUE(controllerIn(again)->property("blocked").toBool());
}

TEST_F(UserProfileDevserverTest, AWindowOf1024OpensTheDialogAnd1023ThePageWhichClosesBeforeTheChatOpens)
{
    const QString direct = directRoomWithPeer();
    struct Case {
        int width;
        const char* holder;
    };
    // The two widths lie on either side of the breakpoint: 1024 gives the modal dialog and 1023
    // the pushed page.
    for (const Case c : {Case{1024, "userProfileModal"}, Case{1023, "userProfilePage"}}) {
        view_.window().resize(c.width, 900);
        // A resize may be applied later by the window system, and the opener's choice depends on
        // the width, so the new width has to be in place first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view_.window().width() == c.width; }, tessaly::testing::kAwaitCeilingMs));
        QQuickItem* profile = openProfile({{"userId", nioUserId_}, {"roomId", direct}});
        ASSERT_NE(profile, nullptr) << c.width;
        EXPECT_EQ(profile->objectName(), QString::fromLatin1(c.holder)) << c.width;
        // For the page there is no dialog and the check is skipped; for the dialog the width is
        // capped at 560.
        if (QObject* open = dialog()) {
            EXPECT_LE(open->property("width").toReal(), 560.0);
        }
        // The close button belongs to the dialog: expected at 1024 and absent at 1023.
        EXPECT_EQ(shown(find(QStringLiteral("profileClose"), profile)), c.width == 1024);
        ASSERT_TRUE(awaitProfile(profile));

        // Messaging from the direct room it came from opens that room after closing the holder.
        click(find(QStringLiteral("profileMessageCircle"), profile));
        ASSERT_TRUE(QTest::qWaitFor([&] { return location() == core::roomRoutePath(direct); },
                                    tessaly::testing::kAwaitCeilingMs))
            << c.width << " " << location().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownProfile() == nullptr; }, tessaly::testing::kAwaitCeilingMs))
            << c.width;
        // A depth of 1 leaves just the navigator's first page, so a profile page that had been
        // pushed is gone and not hidden beneath.
        EXPECT_EQ(navigator()->property("depth").toInt(), 1) << c.width;
        // Returns to the start, or the next round's wait would pass at once on the location left
        // by this one.
        providers_.read(app::routerProvider).go(QStringLiteral("/"));
    }
}

TEST_F(UserProfileDevserverTest, OnesOwnProfileHasNeitherActionsNorTheBlockToggle)
{
    QQuickItem* profile = openProfile({{"userId", ownId()}});
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(awaitProfile(profile));
    // The controller recognises our own id; the rows hidden below follow from that, while the
    // Matrix ID stays visible.
    EXPECT_TRUE(controllerIn(profile)->property("isSelf").toBool());
    EXPECT_FALSE(find(QStringLiteral("profileActions"), profile)->isVisible());
    EXPECT_FALSE(find(QStringLiteral("profileBlockToggle"), profile)->isVisible());
    EXPECT_EQ(textIn(profile, "profileMatrixIdValue"), ownId());
}

TEST_F(UserProfileDevserverTest, SixSharedGroupsListFiveUntilAllAreAskedForAndFiveNeedNoButton)
{
    QStringList groups;
    for (const char* name : {"Nhóm 1", "Nhóm 2", "Nhóm 3", "Nhóm 4", "Nhóm 5"})
        groups << sharedRoom(name);
    // All five memberships have to be known to the client first, or the list would be counted
    // while still growing.
    for (const QString& group : groups)
        ASSERT_TRUE(awaitPeerMembership(group, "join"));

    QQuickItem* profile = openProfile({{"userId", nioUserId_}});
    ASSERT_TRUE(awaitProfile(profile, [](QObject* c) { return c->property("sharedGroups").toList().size() == 5; }));
    EXPECT_EQ(tessaly::testing::countShownItems(profile, QStringLiteral("sharedGroupTitle")), 5);
    EXPECT_FALSE(shown(find(QStringLiteral("sharedGroupsShowAll"), profile)));

    // The sixth group is made while the profile is open, so the list has to follow the rooms
    // without being reopened.
    const QString sixth = sharedRoom("Nhóm 6");
    ASSERT_TRUE(awaitPeerMembership(sixth, "join"));
    ASSERT_TRUE(awaitProfile(profile, [](QObject* c) { return c->property("sharedGroups").toList().size() == 6; }));
    // The controller now holds six groups but the view still lists five, and the button appears
    // for the rest.
    EXPECT_EQ(tessaly::testing::countShownItems(profile, QStringLiteral("sharedGroupTitle")), 5);
    ASSERT_TRUE(awaitShown(profile, QStringLiteral("sharedGroupsShowAll")));
    QQuickItem* all = find(QStringLiteral("sharedGroupsShowAll"), profile);
    EXPECT_EQ(all->property("text").toString(), QStringLiteral("Xem tất cả"));
    click(all);
    // The click lists all six, and with none left over the button goes away again.
    EXPECT_EQ(tessaly::testing::countShownItems(profile, QStringLiteral("sharedGroupTitle")), 6);
    EXPECT_FALSE(shown(find(QStringLiteral("sharedGroupsShowAll"), profile)));
}

TEST_F(UserProfileDevserverTest, EmbeddedTheProfileStaysWhileItsChatOpensAndHasNothingToClose)
{
    const QString direct = directRoomWithPeer();
    // The fixture's scene with navigator and opener is replaced by one that holds the view itself.
    // The pointer is cleared so that nothing reaches the deleted scene before show() builds the
    // new one.
    delete scene_;
    scene_ = nullptr;
    ASSERT_NO_FATAL_FAILURE(show(QStringLiteral(R"(
import QtQuick.Controls
import Tessaly.Contacts
SnackBarHost {
    UserProfileView { anchors.fill: parent; host: "embedded"; userId: "%1"; roomId: "%2" }
})").arg(nioUserId_, direct)));
    QQuickItem* view = item(QStringLiteral("userProfileView"));
    ASSERT_TRUE(awaitProfile(scene_));
    EXPECT_FALSE(shown(find(QStringLiteral("profileClose"), view)));
    // The string form is used because the signal belongs to the QML view, for which there is no
    // C++ member to point to. The spy is set before dismiss, so it covers both the dismissal and
    // the opening of the chat.
    QSignalSpy closing(view, SIGNAL(closeRequested()));
    QMetaObject::invokeMethod(view, "dismiss");

    click(find(QStringLiteral("profileMessageCircle"), view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == core::roomRoutePath(direct); },
                                tessaly::testing::kAwaitCeilingMs))
        << location().toStdString();
    EXPECT_TRUE(view->isVisible());
    // Neither dismissing nor messaging may ask the embedding page to close the view.
    EXPECT_TRUE(closing.isEmpty());
}

TEST_F(UserProfileDevserverTest, ADirectRoomInTheClearSaysSoAndThePeersOwnNameIsShown)
{
    // Here the peer makes the room and invites us, with its own display name. Rooms from
    // directRoomWithPeer() are encrypted, so that helper would not serve.
    const tessaly::testing::ProcessResult created = nio({"invite-direct", ownId(), QStringLiteral("Nio Nguyễn")});
    ASSERT_TRUE(tessaly::testing::nioPeerSucceeded(created));
    // The peer's script prints the new room's id; trimming drops the line end so that the lookup
    // below can match.
    const QString invited = created.standardOutput.trimmed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rooms().getRoomById(invited).has_value(); },
                                tessaly::testing::kAwaitCeilingMs));

    // The profile is opened with "@nio" as its given name, yet "Nio Nguyễn" is expected: the name
    // the peer set for itself wins over what the opener passed.
    QQuickItem* profile = openProfile({{"userId", nioUserId_}, {"roomId", invited}, {"displayName", "@nio"}});
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(awaitProfile(profile));
    EXPECT_EQ(textIn(profile, "profileEncryptionValue"), QStringLiteral("Cuộc trò chuyện chưa được mã hóa đầu cuối"));
    EXPECT_EQ(textIn(profile, "profileName"), QStringLiteral("Nio Nguyễn"));
    EXPECT_FALSE(controllerIn(profile)->property("inactive").toBool());
}

TEST_F(UserProfileDevserverTest, TheDetailsKnownOfThePeerFillThePanelRowsAndSections)
{
    // Saved before the profile opens, so that its first load finds the record. The phone field
    // holds two numbers parted by a semicolon, which have to come out as two rows and as "(2)" in
    // the heading.
    awaitTask(core::MatrixAdminService::instance().saveUserMetadataRecord(
        nioUserId_, {{"department", "Kho vận"},
                     {"job_title", "Điều phối viên"},
                     {"phone", "0901 234 567; 0987 654 321"},
                     {"email", "nio@kho.example"}}));

    QQuickItem* profile = openProfile({{"userId", nioUserId_}});
    ASSERT_NE(profile, nullptr);
    // The metadata has a loading state of its own, so the profile being loaded does not mean that
    // these rows are filled.
    ASSERT_TRUE(awaitProfile(profile, [](QObject* c) { return !c->property("metadataLoading").toBool(); }));
    settle();
    EXPECT_FALSE(shown(find(QStringLiteral("profileInfoLoading"), profile)));
    EXPECT_EQ(textIn(profile, "profileField_departmentValue"), QStringLiteral("Kho vận"));
    EXPECT_EQ(textIn(profile, "profileField_jobTitleValue"), QStringLiteral("Điều phối viên"));
    EXPECT_EQ(textIn(profile, "profilePhonesHeading"), QStringLiteral("SỐ ĐIỆN THOẠI LIÊN HỆ (2)"));
    EXPECT_EQ(tessaly::testing::countShownItems(profile, QStringLiteral("contactPhoneValue")), 2);
    EXPECT_EQ(textIn(profile, "profileEmailsHeading"), QStringLiteral("ĐỊA CHỈ EMAIL"));
    // The record has no address, so the section is left out instead of being shown empty.
    EXPECT_FALSE(shown(find(QStringLiteral("profileAddresses"), profile)));
    shoot(QStringLiteral("profile_dialog_details"));
}

} // namespace
} // namespace tessaly::features::contacts
