/*
 * Sends friend requests and opens direct chats from the add-friend page, then asks a separate
 * matrix-nio user what reached him. Our side is driven through the page's items, while nio() and
 * peer_ act for the other user, so a result is checked on both ends of the server. The tests sign
 * in first, search by the nio user's id or localpart, and then use the card that appears. The last
 * fixture repeats this on a server with a name of its own and with the user directory replaced.
 */
#include "core/matrix/matrix_service.h"
#include "features/contacts/screens/add_friend_controller.h"
#include "tests/features/contacts/friends_devserver_fixture.h"
#include "tests/platform/matrix/e2ee_peer_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

namespace tessaly::features::contacts {
namespace {

using tessaly::testing::awaitTask;
using tessaly::testing::nioPeerSucceeded;

// Our friend request to a matrix-nio user: a direct room that invites him,
// with the greeting inside, encrypted as the room is.
class AddFriendDevserverTest : public tessaly::testing::FriendsDevserverTest {
protected:
    // The flags go on to the devserver, which lets a derived fixture start it under another name.
    explicit AddFriendDevserverTest(const QStringList& devserverFlags = {}) : FriendsDevserverTest(devserverFlags) {}

    // Room ids of the invitations nio has not answered yet. Output that is not a JSON array would
    // give an empty list too, so the process result is checked first; otherwise a failed call
    // would look like having no invitations.
    QStringList nioInvitations()
    {
        const auto listed = nio({QStringLiteral("invited")});
        EXPECT_TRUE(nioPeerSucceeded(listed));
        QStringList rooms;
        for (const QJsonValue& room : QJsonDocument::fromJson(listed.standardOutput).array())
            rooms << room.toString();
        return rooms;
    }
    // Returns void because the ASSERT macros need it. A failure in here leaves just this helper,
    // so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void requestFriendshipFromResults()
    {
        navigate(QStringLiteral("/add-friend"), true);
        ASSERT_EQ(page()->objectName(), QStringLiteral("addFriendScreen"));
        // The full id is searched, and the result card carries that id in its object name, so the
        // wait below is for this user and no other result.
        child<QQuickItem>(QStringLiteral("addFriendSearch"))->setProperty("text", nioId_);
        const QString card = QStringLiteral("addFriendResult_") + nioId_;
        ASSERT_TRUE(awaitShown(card));
        // The button name is looked up inside the card, since it does not say which user it
        // belongs to.
        clickAnywhere(QStringLiteral("resultAddFriend"), anywhere(card));
    }

    // Declared before peer_, so the peer is destroyed while its store directory still exists.
    QTemporaryDir nioStore_;
    tessaly::testing::E2eePeer peer_;
};

TEST_F(AddFriendDevserverTest, OurRequestReachesNioAsAnInvitationWithTheExactGreeting)
{
    // Both display names appear in the greeting, so nio's is set before the search and ours before
    // the request; the exact text depends on the two.
    ASSERT_TRUE(nioPeerSucceeded(nio({QStringLiteral("request"), QStringLiteral("PUT"),
                                      QStringLiteral("profile/{user_id}/displayname"), QStringLiteral("--body"),
                                      QStringLiteral(R"({"displayname": "Bình Nio"})")})));
    // nio's encrypting device is known before our greeting is encrypted.
    ASSERT_TRUE(tessaly::testing::ok(peer_.run({{"command", "login"},
                                                {"url", url().toStdString()},
                                                {"user", nioUser_.toStdString()},
                                                {"password", nioPassword_.toStdString()},
                                                {"store", nioStore_.path().toStdString()}})));
    ASSERT_NO_FATAL_FAILURE(signInAs("an"));
    awaitTask(service().updateDisplayName(QStringLiteral("An Tessaly")));

    ASSERT_NO_FATAL_FAILURE(requestFriendshipFromResults());
    EXPECT_EQ(awaitSnackBar(), QStringLiteral("✅ Đã gửi lời chào & kết nối với Bình Nio!"));
    const QStringList invitations = nioInvitations();
    // The size is asserted because first() needs a list that is not empty.
    ASSERT_EQ(invitations.size(), 1);
    const std::string roomId = invitations.first().toStdString();
    // Joining accepts the invitation, which takes the room off the invited list; the last check of
    // this test relies on that.
    ASSERT_TRUE(tessaly::testing::ok(peer_.run({{"command", "join"}, {"room_id", roomId}})));
    const std::string greeting =
        "👋 Xin chào Bình Nio! Mình là An Tessaly, rất vui được kết nối cùng bạn trên Tessaly.";
    // The peer reads the message with its own keys, so a match on sender and body shows that the
    // greeting was encrypted for his device.
    EXPECT_TRUE(tessaly::testing::ok(peer_.run({{"command", "expect"},
                                                {"room_id", roomId},
                                                {"sender", ownId().toStdString()},
                                                {"body", greeting},
                                                {"timeout", tessaly::testing::kAwaitCeilingSeconds}})));
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("add_friend_results"));

    // A second request reuses the room and only greets again.
    clickAnywhere(QStringLiteral("resultAddFriend"), anywhere(QStringLiteral("addFriendResult_") + nioId_));
    EXPECT_EQ(awaitSnackBar(), QStringLiteral("✅ Đã gửi lời chào & kết nối với Bình Nio!"));
    EXPECT_TRUE(tessaly::testing::ok(peer_.run({{"command", "expect"},
                                                {"room_id", roomId},
                                                {"sender", ownId().toStdString()},
                                                {"body", greeting},
                                                {"timeout", tessaly::testing::kAwaitCeilingSeconds}})));
    // The first invitation was accepted by joining, so an empty list means that the second request
    // made no new room.
    EXPECT_TRUE(nioInvitations().isEmpty());
}

TEST_F(AddFriendDevserverTest, OurRequestWaitsOnTheSentPageUntilNioAnswers)
{
    ASSERT_NO_FATAL_FAILURE(signInAs("an"));
    ASSERT_NO_FATAL_FAILURE(requestFriendshipFromResults());
    // No display name is set for nio in this test, so just the fixed start of the message is
    // compared.
    EXPECT_TRUE(awaitSnackBar().startsWith(QStringLiteral("✅ Đã gửi lời chào & kết nối với ")));
    const QStringList invitations = nioInvitations();
    ASSERT_EQ(invitations.size(), 1);

    navigate(QStringLiteral("/friend-requests"), true);
    clickAnywhere(QStringLiteral("requestsTabSent"));
    // Cards on the sent page are named by room id, not by user, so the id is taken from nio's
    // side. He never joins, which keeps the request waiting.
    const QString card = QStringLiteral("request_") + invitations.first();
    ASSERT_TRUE(awaitShown(card));
    EXPECT_EQ(view_.findItem(QStringLiteral("requestMessage"), anywhere(card))->property("text").toString(),
              QStringLiteral("Đang chờ phản hồi"));
    // Without a display name the card falls back to the localpart.
    EXPECT_EQ(view_.findItem(QStringLiteral("requestName"), anywhere(card))->property("text").toString(), nioUser_);
}

TEST_F(AddFriendDevserverTest, StartingAChatOpensTheEncodedRoomPathOfTheDirectRoom)
{
    ASSERT_NO_FATAL_FAILURE(signInAs("an"));
    navigate(QStringLiteral("/add-friend"), true);
    child<QQuickItem>(QStringLiteral("addFriendSearch"))->setProperty("text", nioId_);
    const QString card = QStringLiteral("addFriendResult_") + nioId_;
    ASSERT_TRUE(awaitShown(card));
    clickAnywhere(QStringLiteral("resultMessage"), anywhere(card));
    // The route changes after the click returns, so the location is polled, with settle() run
    // before each look.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return router_->location().startsWith(QStringLiteral("/chats/"));
        },
        tessaly::testing::kAwaitCeilingMs));
    // "!" and ":" of the room id are percent-encoded.
    const QString location = router_->location();
    // mid(7) skips "/chats/", which has 7 characters. A room id such as !abc:host has to appear as
    // %21abc%3Ahost, so no colon may be left in the rest.
    EXPECT_FALSE(location.mid(7).contains(u':')) << location.toStdString();
    EXPECT_TRUE(location.startsWith(QStringLiteral("/chats/%21"))) << location.toStdString();
    // Opening the chat made the direct room and invited nio, once.
    EXPECT_EQ(nioInvitations().size(), 1);
}

// A server whose name is not its address's host, as one that delegates its name.
class AddFriendOnANamedServerTest : public AddFriendDevserverTest {
protected:
    // The port is part of the server name, so user ids here hold two colons; the localpart ends at
    // the first one.
    AddFriendOnANamedServerTest() : AddFriendDevserverTest({QStringLiteral("--server-name"), QStringLiteral("chat.corp.test:8448")}) {}

    // The search is replaced before the base SetUp, so nothing started there can reach the real
    // directory. It is a static setting that would outlast this test, which is why TearDown has to
    // undo it.
    void SetUp() override
    {
        // A directory that knows nobody: the typed localpart goes to the direct-connect card.
        AddFriendController::setUserSearchForTesting([](QString) -> QCoro::Task<QList<core::MatrixProfile>> { co_return {}; });
        ASSERT_NO_FATAL_FAILURE(AddFriendDevserverTest::SetUp());
    }
    // The base is torn down first, so the replaced search stays in place until the fixture is
    // done; the empty function then removes it for later tests.
    void TearDown() override
    {
        AddFriendDevserverTest::TearDown();
        AddFriendController::setUserSearchForTesting({});
    }
};

TEST_F(AddFriendOnANamedServerTest, ALocalpartConnectsToTheUserOnTheOwnServerName)
{
    ASSERT_NO_FATAL_FAILURE(signInAs("an"));
    // Checks the premise: if the flag had not taken effect, the rest could pass with the ordinary
    // server name.
    ASSERT_TRUE(nioId_.endsWith(QStringLiteral(":chat.corp.test:8448"))) << nioId_.toStdString();
    navigate(QStringLiteral("/add-friend"), true);
    // Just the localpart is typed, without "@" or server, so the full id in the next check must
    // have been completed with our own server's name.
    child<QQuickItem>(QStringLiteral("addFriendSearch"))->setProperty("text", nioUser_);
    ASSERT_TRUE(awaitShown(QStringLiteral("addFriendDirectStart")));
    EXPECT_EQ(anywhere(QStringLiteral("addFriendDirectTarget"))->property("text").toString(), nioId_);
    EXPECT_TRUE(anywhere(QStringLiteral("addFriendTip"))->property("text").toString().contains(u":chat.corp.test:8448)"));

    clickAnywhere(QStringLiteral("addFriendDirectStart"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return router_->location().startsWith(QStringLiteral("/chats/"));
        },
        tessaly::testing::kAwaitCeilingMs))
        << router_->location().toStdString();
    EXPECT_EQ(nioInvitations().size(), 1) << "the invitation reached the user the localpart names";
}

} // namespace
} // namespace tessaly::features::contacts
