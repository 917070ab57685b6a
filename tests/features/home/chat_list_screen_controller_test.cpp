/*
 * Puts a ChatListScreenController on a fake session and checks which body the screen is told to
 * show. A test sets a MatrixServiceState on the session and reads the controller's getters
 * straight after, so the state must reach the controller through the session's providers by then.
 * The error case also depends on the process-wide MatrixService.
 */
#include "features/home/room_list/chat_list_screen_controller.h"

#include "core/matrix/matrix_service.h"
#include "tests/features/home/room_list_fake_session.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using core::MatrixServiceState;

TEST(ChatListScreenControllerTest, TheBodyFollowsTheSessionState)
{
    list_fixtures::RoomListFakeSession session;
    ChatListScreenController controller(session.providers, nullptr);
    struct Case {
        MatrixServiceState state;
        const char* body;
        bool starting;
    };
    const Case cases[] = {
        {MatrixServiceState::uninitialized, "login", true},  {MatrixServiceState::loggedOut, "login", false},
        {MatrixServiceState::initializing, "connecting", true}, {MatrixServiceState::loggingIn, "connecting", true},
        {MatrixServiceState::loggedIn, "list", false},       {MatrixServiceState::syncing, "list", false},
        {MatrixServiceState::error, "error", false},
    };
    QSignalSpy changed(&controller, &ChatListScreenController::sessionChanged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        session.setState(c.state);
        EXPECT_EQ(controller.body(), QString::fromLatin1(c.body));
        EXPECT_EQ(controller.sessionStarting(), c.starting);
    }
    // Seven states are set and neighbours in the table differ, which makes six changes. The first
    // one may equal the state the session already had, so a seventh signal is not required.
    EXPECT_GE(changed.count(), 6);
}

TEST(ChatListScreenControllerTest, AnErrorWithoutAClientOffersTheSignInAndNeverReadsTheClient)
{
    // The expected sign-in offer and empty account name belong to an error without a client, so
    // the test stops here if the shared service has one.
    ASSERT_EQ(core::MatrixService::instance().clientOrNull(), nullptr);
    list_fixtures::RoomListFakeSession session;
    ChatListScreenController controller(session.providers, nullptr);
    session.setState(MatrixServiceState::error);
    EXPECT_EQ(controller.body(), QStringLiteral("error"));
    EXPECT_TRUE(controller.errorOffersSignIn());
    EXPECT_EQ(controller.errorDetail(), QStringLiteral("Vui lòng đăng nhập để xem tin nhắn"));
    EXPECT_EQ(controller.accountName(), QString());
}

} // namespace
} // namespace tessaly::features::home
