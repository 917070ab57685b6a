/*
 * Runs the forgot-password controller against a development homeserver that keeps outgoing mail in
 * an outbox instead of delivering it. Nearly every press uses a new controller, so whatever
 * carries over from one press to the next lives in the shared passwordResetStateProvider. The
 * tests compare that state with the secret, attempt number and session id in the mails. Only an
 * answer from the homeserver may change the state; input that is refused locally leaves it empty.
 */
#include "features/auth/logic/forgot_password_controller.h"
#include "tests/features/auth/reset_devserver.h"
#include "tests/features/auth/reset_session_fixture.h"

#include <QRegularExpression>
#include <QSignalSpy>

namespace tessaly::features::auth {
namespace {

using testing::awaitTask;

const QString kAddress = QStringLiteral("an@example.org");

class ForgotPasswordDevserverTest : public testing::ResetSessionFixture {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        // The homeserver mails only addresses that belong to an account, so this one has to exist
        // before the first press.
        server_.createUserWithEmail(QStringLiteral("an"), QStringLiteral("old-password-1"), kAddress);
        startSignedOut(server_.url());
    }

    // One press on a fresh screen, as when the page is opened again.
    QString pressOnce(const QString& address, int* sent = nullptr)
    {
        ForgotPasswordController controller;
        // Attached before send(), since the signal may be emitted while awaitTask() is still
        // running. An empty label returned at the end means that no message is shown.
        QSignalSpy emailSent(&controller, &ForgotPasswordController::emailSent);
        awaitTask(controller.send(address));
        EXPECT_FALSE(controller.loading());
        if (sent)
            *sent = int(emailSent.count());
        return controller.messageLabel();
    }

    testing::ResetDevserver server_;
};

TEST_F(ForgotPasswordDevserverTest, TheFirstRequestUsesAFreshUuidAndComingBackContinuesTheSession)
{
    int sent = 0;
    EXPECT_EQ(pressOnce(QStringLiteral("  ") + kAddress + QStringLiteral("\t"), &sent), QString());
    EXPECT_EQ(sent, 1);
    const auto first = passwordResetStateProvider().value();
    ASSERT_TRUE(first && first->isComplete());
    EXPECT_EQ(first->homeserverUrl, server_.url());
    EXPECT_EQ(first->sendAttempt, 1);
    // The form of a version 4 UUID: the third group starts with the version digit 4 and the fourth
    // with 8, 9, a or b for the variant.
    static const QRegularExpression uuidV4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(uuidV4.match(*first->clientSecret).hasMatch()) << first->clientSecret->toStdString();

    pressOnce(kAddress);
    pressOnce(kAddress);
    const auto mails = server_.outbox();
    ASSERT_EQ(mails.size(), 3u);
    for (std::size_t i = 0; i < mails.size(); ++i) {
        EXPECT_EQ(mails[i]["address"], kAddress.toStdString()) << "the address goes out trimmed";
        EXPECT_EQ(mails[i]["client_secret"], first->clientSecret->toStdString());
        // Secret and session id stay the same while the attempt counts 1, 2, 3. In the Matrix
        // protocol a repeated attempt number for the same secret sends no second mail, so a press
        // that failed to raise it would go unanswered.
        EXPECT_EQ(mails[i]["send_attempt"], i + 1);
        EXPECT_EQ(mails[i]["sid"], first->sid->toStdString());
    }
    EXPECT_EQ(passwordResetStateProvider().value()->sendAttempt, 3);
}

TEST_F(ForgotPasswordDevserverTest, AnUnknownAddressGetsTheNeutralMessageAndTheNextRequestStartsAfresh)
{
    pressOnce(kAddress);
    const QString firstSecret = *passwordResetStateProvider().value()->clientSecret;

    int sent = 0;
    // The wording does not tell the user whether the address has an account; the stored mode below
    // does record it, and makes the next request begin a new session with attempt 1.
    EXPECT_EQ(pressOnce(QStringLiteral("nobody@example.org"), &sent), QStringLiteral("checkInboxIfValid"));
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(passwordResetStateProvider().value()->mode, PasswordResetMode::emailUnavailable);

    pressOnce(kAddress);
    const auto mails = server_.outbox();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_NE(mails[1]["client_secret"], firstSecret.toStdString());
    EXPECT_EQ(mails[1]["send_attempt"], 1);
    EXPECT_NE(mails[1]["sid"], mails[0]["sid"]);
}

TEST_F(ForgotPasswordDevserverTest, ARateLimitBlocksPressesUntilItsTimeHasPassed)
{
    QDateTime now = QDateTime::fromMSecsSinceEpoch(1700000000000LL, Qt::UTC);
    ForgotPasswordController controller;
    // The clock reads the local variable by reference, so assigning to it moves the controller's
    // time without any real waiting.
    controller.setClock([&now] { return now; });
    // The wait is 30000 ms. At 29999 ms the press is still blocked locally; two more milliseconds
    // make 30001 and the request goes out.
    server_.throttleNextRequest(30000);
    awaitTask(controller.send(kAddress));
    EXPECT_EQ(controller.messageLabel(), QStringLiteral("verificationEmailFailed"));
    EXPECT_EQ(passwordResetStateProvider().value()->mode, PasswordResetMode::failed);

    // The throttle answered once; a request that went out now would be mailed.
    now = now.addMSecs(29999);
    awaitTask(controller.send(kAddress));
    EXPECT_EQ(controller.messageLabel(), QStringLiteral("waitBeforeRequesting"));
    EXPECT_TRUE(server_.outbox().empty());

    now = now.addMSecs(2);
    // Created only now, so it counts the third press alone.
    QSignalSpy emailSent(&controller, &ForgotPasswordController::emailSent);
    awaitTask(controller.send(kAddress));
    EXPECT_EQ(emailSent.count(), 1);
    EXPECT_EQ(server_.outbox().size(), 1u);
}

TEST_F(ForgotPasswordDevserverTest, ABlankAddressAsksForOneAndSendsNothing)
{
    ForgotPasswordController controller;
    QSignalSpy loading(&controller, &ForgotPasswordController::loadingChanged);
    awaitTask(controller.send(QStringLiteral(" \t ")));
    EXPECT_EQ(controller.messageLabel(), QStringLiteral("enterEmail"));
    // Not even a brief switch to loading: the blank address is turned down before any request
    // begins.
    EXPECT_EQ(loading.count(), 0);
    EXPECT_TRUE(server_.outbox().empty());
    EXPECT_FALSE(passwordResetStateProvider().value());
}

TEST_F(ForgotPasswordDevserverTest, WithoutAClientOrHomeserverNothingIsSentAndTheFailureShows)
{
    // First a client without a homeserver, then no client at all. The order matters, because
    // clearing the homeserver needs the client that is disposed of afterwards.
    core::MatrixService::instance().client().setHomeserver(QUrl());
    EXPECT_EQ(pressOnce(kAddress), QStringLiteral("verificationEmailFailed"));

    awaitTask(core::MatrixService::instance()._disposeCurrentClient());
    ASSERT_EQ(core::MatrixService::instance().clientOrNull(), nullptr);
    EXPECT_EQ(pressOnce(kAddress), QStringLiteral("verificationEmailFailed"));
    EXPECT_TRUE(server_.outbox().empty());
    EXPECT_FALSE(passwordResetStateProvider().value()) << "only a homeserver's answer changes the reset state";
}

} // namespace
} // namespace tessaly::features::auth
