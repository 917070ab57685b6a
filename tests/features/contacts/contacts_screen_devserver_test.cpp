/*
 * Runs the contacts screen inside the signed-in app against a real devserver, while a second
 * account, logged in through its own API client, creates the rooms and invitations the screen has
 * to react to. SetUp registers that account and keeps its id and token; the test then works
 * through one long sequence in which each step relies on the rooms left by the step before. Server
 * replies and room updates come in over the event loop, so the checks poll with settle() until a
 * condition holds or the shared ceiling is reached.
 */
#include "core/rooms/matrix_room_service.h"
#include "core/utils/room_route_path.h"
#include "platform/http/http_client.h"
#include "platform/matrix/matrix_api.h"
#include "tests/features/settings/account_screen_fixture.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/quick_items.h"
#include "tests/support/view_shots.h"

namespace tessaly::features::contacts {
namespace {

using platform::matrix::Json;
using tessaly::testing::awaitTask;

// The contacts screen in the whole app over the devserver, with binh as a
// second account talking to the server directly.
class ContactsScreenDevserverTest : public tessaly::testing::AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        const std::string name = tessaly::testing::uniqueLocalpart("binh");
        const auto registered = tessaly::testing::registerDevserverAccount(server_.url(), name, "pw-binh-contacts");
        ASSERT_TRUE(registered);
        binhId_ = *registered;
        // binh_ is built without a token, so the one from this login has to be set before the
        // client can create rooms.
        const auto login = awaitTask(binh_.loginWithPassword(name, "pw-binh-contacts"));
        binh_.setAccessToken(login.accessToken);
    }

    QQuickItem* anywhere(const QString& name, QQuickItem* root = nullptr) const { return view_.findItem(name, root); }
    // Looks the item up afresh in each round, because a list may rebuild its rows while the wait
    // runs. On a timeout the last item found is returned even if it is hidden or disabled; a
    // failure is recorded just for null, and callers still have to check for that.
    QQuickItem* awaitShown(const QString& name, QQuickItem* root = nullptr)
    {
        QQuickItem* found = nullptr;
        [[maybe_unused]] const bool reached = QTest::qWaitFor(
            [&] {
                settle();
                found = anywhere(name, root);
                return found && found->isVisible() && found->isEnabled();
            },
            tessaly::testing::kAwaitCeilingMs);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // The ASSERT leaves press() alone, not the calling test. Grabbing the window renders a frame
    // first, so the click point is computed from the current layout.
    void press(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        view_.window().grabWindow();
        tessaly::testing::clickQuickItem(view_.window(), item);
        settle();
    }
    // The predicate gets nullopt when the room service does not know the room. A test for ==
    // "join" then fails and polls on, while a test for != "invite" passes.
    bool awaitRoomMembership(const std::string& roomId, const std::function<bool(const std::optional<std::string>&)>& test)
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                const auto room = core::MatrixRoomService::instance(service()).getRoomById(QString::fromStdString(roomId));
                return test(room ? std::optional<std::string>(room->membership()) : std::nullopt);
            },
            tessaly::testing::kAwaitCeilingMs);
    }

    // Must stay declared before binh_, whose initializer takes it: members are built in
    // declaration order.
    platform::http::HttpClient http_;
    platform::matrix::MatrixApi binh_{http_, server_.url()};
    std::string binhId_;
};

TEST_F(ContactsScreenDevserverTest, InvitationsAreAnsweredAtTheServerAndAColleagueOpensHisChat)
{
    // A fatal assertion inside signIn() ends just that function; the wrapper stops the test as
    // well, since the next line dereferences the user id.
    ASSERT_NO_FATAL_FAILURE(signIn(QString::fromStdString(tessaly::testing::uniqueLocalpart("an")),
                                   QStringLiteral("pw-an-contacts")));
    const std::string own = service().userId()->toStdString();
    // Both rooms invite the signed-in user, so they can be created only once that id is known. One
    // is marked is_direct and the other is not, which gives one invitation of each sort.
    const std::string group =
        awaitTask(binh_.createRoom(Json{{"name", "Dự án Sao Mai"}, {"preset", "private_chat"}, {"invite", {own}}}));
    const std::string direct = awaitTask(
        binh_.createRoom(Json{{"is_direct", true}, {"preset", "trusted_private_chat"}, {"invite", {own}}}));

    navigate(QStringLiteral("/contacts"), true);
    QQuickItem* groupInvite = awaitShown(QStringLiteral("invite_") + QString::fromStdString(group));
    ASSERT_NE(groupInvite, nullptr);
    ASSERT_NE(awaitShown(QStringLiteral("invite_") + QString::fromStdString(direct)), nullptr);
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("contacts-invitations"));

    // Both tiles carry buttons of the same names, so the search starts at the group's own tile.
    press(anywhere(QStringLiteral("inviteAccept"), groupInvite));
    ASSERT_TRUE(waitForLocation(core::roomRoutePath(QString::fromStdString(group))));
    EXPECT_EQ(takeSnackBarMessage(), QStringLiteral("Đã tham gia nhóm!"));
    EXPECT_TRUE(awaitRoomMembership(group, [](const auto& membership) { return membership == "join"; }));

    navigate(QStringLiteral("/contacts"), false);
    // Looked up again after the navigation, since the tiles seen before it may have been replaced.
    QQuickItem* directInvite = awaitShown(QStringLiteral("invite_") + QString::fromStdString(direct));
    ASSERT_NE(directInvite, nullptr);
    press(anywhere(QStringLiteral("inviteDecline"), directInvite));
    // Told once left and forgotten: the invitation does not come back.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return snackBarMessage() == u"Đã từ chối lời mời kết nối";
        },
        tessaly::testing::kAwaitCeilingMs))
        << snackBarMessage().toStdString();
    // Passes for a room marked as left as well as for one the service no longer knows, which
    // arrives here as nullopt.
    EXPECT_TRUE(awaitRoomMembership(direct, [](const auto& membership) { return membership != "invite"; }));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return anywhere(QStringLiteral("invite_") + QString::fromStdString(direct)) == nullptr;
        },
        tessaly::testing::kAwaitCeilingMs));

    // binh shares the group now: he is a colleague of the directory.
    press(anywhere(QStringLiteral("contactsTab1")));
    // Set again in each round, so no pointer to a replaced row survives. The row found counts once
    // its userId is binh's; until then the wait goes on.
    QQuickItem* binh = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            QQuickItem* row = anywhere(QStringLiteral("contact_row"));
            binh = row && row->property("userId").toString() == QString::fromStdString(binhId_) ? row : nullptr;
            return binh != nullptr;
        },
        tessaly::testing::kAwaitCeilingMs));
    press(anywhere(QStringLiteral("contact_message_action"), binh));
    // The room id is not known in advance, so just the start of the route is checked: %21 is the
    // encoded '!' that opens a room id.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return router_->location().startsWith(u"/chats/%21");
        },
        tessaly::testing::kAwaitCeilingMs))
        << router_->location().toStdString();
    const QString chat = router_->location();

    // Back on the screen: the new chat is binh's conversation, the group is listed with its members.
    navigate(QStringLiteral("/contacts"), false);
    press(awaitShown(QStringLiteral("contactsTab0")));
    // Takes the id back out of the route: "/chats/%21abc%3Ahs" loses its first 7 characters and
    // decodes to "!abc:hs", the form used in the row's name.
    const QString roomId = QUrl::fromPercentEncoding(chat.mid(QStringLiteral("/chats/").size()).toUtf8());
    QQuickItem* conversation = awaitShown(QStringLiteral("contact_") + roomId);
    ASSERT_NE(conversation, nullptr);
    // The row can be there before its final name, hence the wait. The account's name carries a
    // unique part, so just its beginning is compared.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return anywhere(QStringLiteral("contactItemName"), conversation)->property("text").toString().startsWith(u"binh");
        },
        tessaly::testing::kAwaitCeilingMs));
    press(awaitShown(QStringLiteral("contactsTab2")));
    QQuickItem* groupRow = awaitShown(QStringLiteral("group_") + QString::fromStdString(group));
    ASSERT_NE(groupRow, nullptr);
    EXPECT_EQ(anywhere(QStringLiteral("groupTitle"), groupRow)->property("text").toString(), QStringLiteral("Dự án Sao Mai"));
    // The two members are the signed-in user, who joined above, and binh, who created the room.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return anywhere(QStringLiteral("groupMembers"), groupRow)->property("text").toString() == u"2 thành viên";
        },
        tessaly::testing::kAwaitCeilingMs));
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("contacts-groups"));
}

} // namespace
} // namespace tessaly::features::contacts
