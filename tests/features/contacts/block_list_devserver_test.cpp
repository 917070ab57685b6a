/*
 * Checks the block list page against a real account on the devserver, from the first load to an
 * unblock. Blocking goes through the user provider and unblocking through the page's controller,
 * and the result is then read back from the server. The client keeps its own copy of the ignore
 * list, which follows with a sync, so the tests wait for that copy before they rely on it.
 */
#include "core/rooms/people/users/matrix_user_provider.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "tests/features/contacts/friends_devserver_fixture.h"
#include "tests/support/next_signal.h"

namespace tessaly::features::contacts {
namespace {

using tessaly::testing::awaitTask;

// The block list over the account's ignore list on the devserver.
class BlockListDevserverTest : public tessaly::testing::FriendsDevserverTest {
protected:
    // Asks the server for the account data and bypasses the client's copy. Content without the key
    // counts as an empty object.
    platform::matrix::Json ignoredOnServer()
    {
        const platform::matrix::Json content = awaitTask(
            service().client().api()->accountData(ownId().toStdString(), "m.ignored_user_list"));
        return content.value("ignored_users", platform::matrix::Json::object());
    }
    // Looks at the client's list again on its synced signal until the user's presence in it
    // matches the wanted state.
    bool awaitClientIgnores(const QString& userId, bool ignored)
    {
        return tessaly::testing::waitUntil(&service().client(), &platform::matrix::MatrixClient::synced, [&] {
            const auto users = service().client().ignoredUsers();
            return (std::find(users.begin(), users.end(), userId.toStdString()) != users.end()) == ignored;
        });
    }
    bool awaitLoaded()
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                return !pageController()->property("loading").toBool();
            },
            tessaly::testing::kAwaitCeilingMs);
    }
};

TEST_F(BlockListDevserverTest, ANewAccountHasNoBlockedUsers)
{
    ASSERT_NO_FATAL_FAILURE(signInAs("an"));
    navigate(QStringLiteral("/blocked-users"), true);
    ASSERT_EQ(page()->objectName(), QStringLiteral("blockListScreen"));
    ASSERT_TRUE(awaitLoaded());
    EXPECT_TRUE(shown(QStringLiteral("blockListEmpty")));
    EXPECT_EQ(text(QStringLiteral("blockListEmptyText")), QStringLiteral("No blocked users"));
}

TEST_F(BlockListDevserverTest, UnblockingRemovesTheUserFromTheIgnoreListOnTheServer)
{
    ASSERT_NO_FATAL_FAILURE(signInAs("an"));
    awaitTask(core::MatrixUserProvider(service()).blockUser(nioId_));
    EXPECT_TRUE(ignoredOnServer().contains(nioId_.toStdString()));
    // The server already has the entry, but the client may not have seen it yet, so the page is
    // opened after the client's copy has caught up.
    ASSERT_TRUE(awaitClientIgnores(nioId_, true));

    navigate(QStringLiteral("/blocked-users"), true);
    ASSERT_TRUE(awaitLoaded());
    const QString row = QStringLiteral("blockedUser_") + nioId_;
    ASSERT_TRUE(awaitShown(row));
    EXPECT_EQ(view_.findItem(QStringLiteral("blockedUserId"), anywhere(row))->property("text").toString(), nioId_);
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("block_list"));

    // While one unblock runs, no other can start.
    QQuickItem* button = view_.findItem(QStringLiteral("unblockButton"), anywhere(row));
    // The call returns while the request is still running, so the button can be checked in its
    // disabled state before the reply is handled.
    QMetaObject::invokeMethod(pageController(), "unblock", Q_ARG(QString, nioId_));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(awaitSnackBar(), QStringLiteral("Unblocked ") + nioId_);
    EXPECT_FALSE(pageController()->property("unblocking").toBool());
    // Compared with an empty object, so nobody else may be left on the list either.
    EXPECT_EQ(ignoredOnServer(), platform::matrix::Json::object());

    // Unblocking him once more is refused by the client's copy of the list.
    ASSERT_TRUE(awaitClientIgnores(nioId_, false));
    QMetaObject::invokeMethod(pageController(), "unblock", Q_ARG(QString, nioId_));
    EXPECT_TRUE(awaitSnackBar().startsWith(QStringLiteral("Failed to unblock: ")));
}

} // namespace
} // namespace tessaly::features::contacts
