/*
 * Runs the account verification controller against a devserver, from a requested password reset to
 * the login that proves the new password. SetUp creates an account, requests a reset for its
 * address and leaves a complete reset state in the shared provider, which the controller needs for
 * its change request. A counter fed by the submitting signal tells how many requests were started.
 * The tests then vary when the link is opened, how long polling may last and whether the request
 * can reach the server, and compare the controller's message with what the server accepts at
 * login.
 */
#include "features/auth/logic/forgot_password_controller.h"
#include "features/auth/logic/verify_account_controller.h"
#include "tests/features/auth/reset_devserver.h"
#include "tests/features/auth/reset_session_fixture.h"
#include "tests/support/next_signal.h"

#include <QSignalSpy>

namespace tessaly::features::auth {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;
using testing::nextEmission;

const QString kVerifyAddress = QStringLiteral("binh@example.org");
const QString kOldPassword = QStringLiteral("old-password-1");
const QString kNewPassword = QStringLiteral("new-password-2");
const QString kDone = QStringLiteral("Mật khẩu đã được đặt lại. Bạn có thể đăng nhập.");

class VerifyAccountDevserverTest : public testing::ResetSessionFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // server; the server's own error is printed.
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        token_ = server_.createUserWithEmail(QStringLiteral("binh"), kOldPassword, kVerifyAddress);
        startSignedOut(server_.url());
        ForgotPasswordController forgot;
        awaitTask(forgot.send(kVerifyAddress));
        // The tests start from a complete reset. Without one, submit would only ask to close the
        // page, as the cancel test shows.
        ASSERT_TRUE(passwordResetStateProvider().value() && passwordResetStateProvider().value()->isComplete());
        // The signal comes both when a request starts and when it ends, so only the change to
        // submitting counts: one request adds 1, not 2.
        QObject::connect(&verify_, &VerifyAccountController::submittingChanged, [this] {
            if (verify_.submitting())
                ++attempts_;
        });
    }

    // Waits until the controller has sent the given number of change requests.
    void awaitAttempts(int count)
    {
        // Both conditions matter: with the count alone, the wait could end while the last request
        // is still in flight. A failed assertion leaves only this helper, not the test that called
        // it.
        while (attempts_ < count || verify_.submitting())
            ASSERT_TRUE(awaitTask(nextEmission(&verify_, &VerifyAccountController::submittingChanged)));
    }

    // Declared before the controller and so destroyed after it: the server is still there while
    // the controller is torn down.
    testing::ResetDevserver server_;
    QString token_;
    VerifyAccountController verify_;
    int attempts_ = 0;
};

TEST_F(VerifyAccountDevserverTest, TheChangeGoesThroughAfterTheLinkIsOpenedWhilePolling)
{
    // A window no slow machine outlasts: the test opens the link as soon as it can.
    verify_.setRetryTiming(40ms, 5 * tessaly::testing::kAwaitCeiling);
    QSignalSpy cleared(&verify_, &VerifyAccountController::passwordCleared);
    // The await ends after the first, refused attempt; the polling goes on by itself afterwards.
    awaitTask(verify_.submit(kNewPassword));
    EXPECT_TRUE(verify_.retrying());
    EXPECT_EQ(verify_.message(), QString()) << "no message while waiting for the link";

    awaitAttempts(3);
    EXPECT_TRUE(verify_.retrying()) << "challenged retries keep polling";
    // The refused login shows that the challenged requests have not changed the password yet.
    EXPECT_EQ(server_.loginStatus(QStringLiteral("binh"), kNewPassword), 403);

    // The next poll may succeed while the link is being opened: wait for the message, not for its signal.
    server_.openLatestLink();
    ASSERT_TRUE(testing::waitUntil(&verify_, &VerifyAccountController::messageChanged,
                                   [&] { return !verify_.message().isEmpty(); }));
    EXPECT_EQ(verify_.message(), kDone);
    EXPECT_FALSE(verify_.retrying());
    // Several attempts were made, but the password is cleared just once, on success.
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_FALSE(passwordResetStateProvider().value());
    EXPECT_EQ(server_.loginStatus(QStringLiteral("binh"), kNewPassword), 200);
    EXPECT_EQ(server_.loginStatus(QStringLiteral("binh"), kOldPassword), 403);
}

TEST_F(VerifyAccountDevserverTest, ALinkOpenedBeforeThePressCompletesOnTheFirstTry)
{
    // With the link already opened the server accepts the first request, so no retry is scheduled
    // and the counter stays at 1.
    server_.openLatestLink();
    awaitTask(verify_.submit(kNewPassword));
    EXPECT_EQ(attempts_, 1);
    EXPECT_EQ(verify_.message(), kDone);
    EXPECT_FALSE(verify_.retrying());
    EXPECT_EQ(server_.loginStatus(QStringLiteral("binh"), kNewPassword), 200);
}

TEST_F(VerifyAccountDevserverTest, PollingEndsWithTheExpiryMessageWhenTheWindowPasses)
{
    // A poll about every 20 ms within 150 ms leaves time for several attempts, which the check on
    // the counter below relies on.
    verify_.setRetryTiming(20ms, 150ms);
    awaitTask(verify_.submit(kNewPassword));
    ASSERT_TRUE(verify_.retrying());
    ASSERT_TRUE(awaitTask(nextEmission(&verify_, &VerifyAccountController::messageChanged)));
    EXPECT_EQ(verify_.message(), QStringLiteral("Phiên xác minh đã hết hạn. Vui lòng yêu cầu lại."));
    EXPECT_FALSE(verify_.retrying());
    EXPECT_GT(attempts_, 1) << "it polled before giving up";
    EXPECT_TRUE(passwordResetStateProvider().value()) << "only success or cancel forget the reset";
    EXPECT_EQ(server_.loginStatus(QStringLiteral("binh"), kOldPassword), 200);
}

TEST_F(VerifyAccountDevserverTest, PasswordsUnderEightCharactersAreRefusedAndSpacesCount)
{
    // The limit lies between 7 and 8 characters. Eight spaces are accepted, so the password is not
    // trimmed before it is measured.
    const std::vector<std::pair<QString, bool>> cases{
        {QStringLiteral("1234567"), false},
        {QStringLiteral("       "), false},
        {QString(), false},
        {QStringLiteral("        "), true},
    };
    for (const auto& [password, accepted] : cases) {
        // Ends the polling an accepted case may have left behind. It also forgets the reset, so a
        // new one has to be requested before the next submit.
        verify_.cancel();
        ForgotPasswordController forgot;
        awaitTask(forgot.send(kVerifyAddress));
        // The counter runs on over all the cases, so only its growth in this round tells whether a
        // request was sent.
        const int before = attempts_;
        awaitTask(verify_.submit(password));
        EXPECT_EQ(attempts_ - before, accepted ? 1 : 0) << '"' << password.toStdString() << '"';
        // Compares two booleans: the length message must show for a refused password and must not
        // show for an accepted one.
        EXPECT_EQ(verify_.message() == QStringLiteral("Mật khẩu mới phải có ít nhất 8 ký tự."), !accepted);
    }
}

TEST_F(VerifyAccountDevserverTest, CancelStopsPollingForgetsTheResetAndAsksToClose)
{
    // The long window makes sure that it is the cancel, not the expiry, that ends the polling.
    verify_.setRetryTiming(20ms, 5 * tessaly::testing::kAwaitCeiling);
    awaitTask(verify_.submit(kNewPassword));
    ASSERT_TRUE(verify_.retrying());
    QSignalSpy close(&verify_, &VerifyAccountController::closeRequested);
    verify_.cancel();
    EXPECT_FALSE(verify_.retrying());
    EXPECT_EQ(close.count(), 1);
    EXPECT_FALSE(passwordResetStateProvider().value());

    // After that, or after a success, the button only closes the page.
    awaitTask(verify_.submit(kNewPassword));
    // The second press adds one close request, and the attempt count of 1 shows that it sent
    // nothing to the server.
    EXPECT_EQ(close.count(), 2);
    EXPECT_EQ(attempts_, 1);
}

TEST_F(VerifyAccountDevserverTest, AFailedChangeKeepsTheResetForAnotherPress)
{
    // Without a homeserver URL the request fails outright instead of being challenged, so the
    // controller reports an error and does not poll.
    core::MatrixService::instance().client().setHomeserver(QUrl());
    awaitTask(verify_.submit(kNewPassword));
    EXPECT_EQ(verify_.message(), QStringLiteral("Không thể đặt lại mật khẩu. Vui lòng thử lại."));
    EXPECT_FALSE(verify_.retrying());
    EXPECT_TRUE(passwordResetStateProvider().value());

    // Only the address is restored. The later success therefore uses the reset state that survived
    // the failure.
    core::MatrixService::instance().client().setHomeserver(server_.url());
    server_.openLatestLink();
    awaitTask(verify_.submit(kNewPassword));
    EXPECT_EQ(verify_.message(), kDone);
}

TEST_F(VerifyAccountDevserverTest, TokenlessChangesAreEmailResetsWhileSignedInChangesKeepThePasswordStage)
{
    const QString path = QStringLiteral("/_matrix/client/v3/account/password");
    const nlohmann::ordered_json body{{"new_password", "new-password-3"}};
    // Posted directly, without the controller. The same body is sent twice and only the access
    // token differs, so the token alone decides which stage the server asks for.
    const auto reset = server_.post(path, body);
    EXPECT_EQ(reset.status, 401);
    EXPECT_EQ(reset.body["flows"][0]["stages"], nlohmann::ordered_json::array({"m.login.email.identity"}));
    const auto signedIn = server_.post(path, body, token_);
    EXPECT_EQ(signedIn.status, 401);
    EXPECT_EQ(signedIn.body["flows"][0]["stages"], nlohmann::ordered_json::array({"m.login.password"}));
}

} // namespace
} // namespace tessaly::features::auth
