/*
 * Drives the browser sign-in controller through its phases with a simulated browser and sign-in,
 * covering success, account confirmation, errors, a time-out and the ways of leaving. For each
 * attempt the factory supplies a real DesktopSsoLoopback; the fake browser may call its callback
 * with a login token, which the controller hands to the fake sign-in, and the outcome arrives
 * through closed. The fixture's lists record what happened. Tests set the browser, time-out, error
 * or account before start() or retry(), and often have to let the event loop run before they
 * check.
 */
#include "features/auth/logic/desktop_sso_controller.h"

#include "core/services/guarded_zone.h"
#include "core/matrix/organisation_settings.h"
#include "tests/core/run_until.h"
#include "tests/features/auth/loopback_probe.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tessaly::features::auth {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;

enum class Browser { refuses, staysOpen, signsIn };

// Attempts whose browser is simulated: it refuses, stays open without
// coming back, or comes back to the callback with a login token.
class DesktopSsoControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Called anew for each attempt, so timeout_ is read at that moment; a test can change it
        // between start() and retry().
        controller_.setLoopbackFactory([this] {
            auto loopback = std::make_shared<DesktopSsoLoopback>(
                [](const QUrl& callback) { return callback; },
                [this](QUrl url) -> QCoro::Task<bool> {
                    // The URL builder above returns the callback unchanged, so what the browser is
                    // asked to open is the callback itself, with its port and state.
                    callbacks_.append(url);
                    if (browser_ == Browser::signsIn) {
                        QUrl back = url;
                        // Keeps the state already in the query and adds the token. %20tok has to
                        // arrive as " tok": decoded once, with its leading blank kept.
                        back.setQuery(url.query() + QStringLiteral("&loginToken=%20tok"));
                        // Not awaited, so the browser counts as opened without waiting for the
                        // callback's answer. The URL is a parameter and not a capture: a coroutine
                        // keeps its parameters, while captures would die with the temporary
                        // lambda.
                        core::spawn([](QUrl target) -> QCoro::Task<void> { co_await testing::probe(target); }(back));
                    }
                    co_return browser_ != Browser::refuses;
                },
                timeout_);
            loopbacks_.append(loopback);
            return loopback;
        });
        controller_.setSignIn([this](QString token, core::SsoAccountConfirmation confirm)
                                  -> QCoro::Task<std::optional<QString>> {
            tokens_.append(token);
            // As the session core does: the exchanged token's account is asked about before it is kept.
            if (tokenAccount_) {
                // Suspends the sign-in until the user answers; cancelling counts as a no.
                const bool kept = co_await confirm(*tokenAccount_, QStringLiteral("https://hs.example"));
                answers_.append(kept);
                if (!kept)
                    co_return QStringLiteral("declined");
            }
            // An empty optional means signed in; a text is the error to show.
            co_return std::optional<QString>(signInError_);
        });
        QObject::connect(&controller_, &DesktopSsoController::closed, [this](const QVariant& result) {
            results_.append(result);
        });
        // Records changes only, so the waiting phase of a first attempt does not appear in the
        // list.
        QObject::connect(&controller_, &DesktopSsoController::phaseChanged,
                         [this] { phases_.append(controller_.phaseName()); });
    }

    QString awaitPhase(DesktopSsoController::Phase phase)
    {
        // The condition is passed along with the signal, because a change may lead to a different
        // phase from the one awaited.
        testing::waitUntil(&controller_, &DesktopSsoController::phaseChanged,
                           [&] { return controller_.phase() == phase; });
        return controller_.phaseName();
    }

    DesktopSsoController controller_;
    Browser browser_ = Browser::staysOpen;
    // Long enough not to run out in tests about something else.
    std::chrono::milliseconds timeout_ = 300s;
    std::optional<QString> signInError_;
    std::optional<QString> tokenAccount_;
    QList<bool> answers_;
    QList<std::weak_ptr<DesktopSsoLoopback>> loopbacks_;
    QList<QUrl> callbacks_;
    QStringList tokens_;
    QVariantList results_;
    QStringList phases_;
};

TEST_F(DesktopSsoControllerTest, TheTitleNamesTheOrganisationOnlyOnItsOwnDomain)
{
    controller_.setBaseUrl(QStringLiteral("https://") + core::OrganisationSettings::domain());
    EXPECT_EQ(controller_.title(), QStringLiteral("Đăng nhập Orvex SSO"));
    controller_.setBaseUrl(QStringLiteral("https://matrix.example"));
    EXPECT_EQ(controller_.title(), QStringLiteral("Đăng nhập Matrix SSO"));
}

TEST_F(DesktopSsoControllerTest, AValidCallbackSignsInWithItsTokenAndClosesWithTrue)
{
    browser_ = Browser::signsIn;
    controller_.start();
    EXPECT_EQ(awaitPhase(DesktopSsoController::Phase::signingIn), QStringLiteral("signingIn"));
    // The result may already have come while the phase was awaited; waiting for another emission
    // would then wait for one that never comes.
    if (results_.isEmpty())
        awaitTask(testing::nextEmission(&controller_, &DesktopSsoController::closed));
    EXPECT_EQ(tokens_, QStringList{QStringLiteral(" tok")});
    EXPECT_EQ(results_, QVariantList{true});
}

TEST_F(DesktopSsoControllerTest, TheTokensAccountIsShownAndKeptOnlyWhenTheUserContinues)
{
    browser_ = Browser::signsIn;
    tokenAccount_ = QStringLiteral("@an:hs.example");
    controller_.start();
    EXPECT_EQ(awaitPhase(DesktopSsoController::Phase::confirming), QStringLiteral("confirming"));
    EXPECT_EQ(controller_.account()->userId(), *tokenAccount_);
    EXPECT_EQ(controller_.account()->server(), QStringLiteral("https://hs.example"));
    // Having the token is not enough: no result is given while the question is open.
    EXPECT_TRUE(results_.isEmpty());

    controller_.account()->answer(true);
    if (results_.isEmpty())
        awaitTask(testing::nextEmission(&controller_, &DesktopSsoController::closed));
    EXPECT_EQ(answers_, QList<bool>{true});
    EXPECT_EQ(results_, QVariantList{true});
    // After the yes the phase returns to signingIn, since the sign-in was only paused for the
    // question.
    EXPECT_EQ(phases_, (QStringList{QStringLiteral("signingIn"), QStringLiteral("confirming"),
                                    QStringLiteral("signingIn")}));
}

TEST_F(DesktopSsoControllerTest, DecliningTheAccountFailsTheAttemptAndCancellingWhileAskedClosesIt)
{
    browser_ = Browser::signsIn;
    tokenAccount_ = QStringLiteral("@mallory:hs.example");
    controller_.start();
    awaitPhase(DesktopSsoController::Phase::confirming);
    controller_.account()->answer(false);
    EXPECT_EQ(awaitPhase(DesktopSsoController::Phase::failed), QStringLiteral("failed"));
    EXPECT_EQ(controller_.errorText(), QStringLiteral("declined"));
    // A no fails the attempt but leaves the screen open, so the user can retry.
    EXPECT_TRUE(results_.isEmpty());

    controller_.retry();
    EXPECT_EQ(awaitPhase(DesktopSsoController::Phase::confirming), QStringLiteral("confirming"));
    // Cancelling while asked both closes with false and answers the pending question with no, so
    // the sign-in does not stay suspended.
    controller_.cancel();
    // The sign-in hears the answer once the event loop runs on.
    EXPECT_TRUE(testing::runUntil([&] { return answers_.size() == 2; }));
    EXPECT_EQ(answers_, (QList<bool>{false, false}));
    EXPECT_EQ(results_, QVariantList{false});
    EXPECT_FALSE(controller_.account()->asking());
}

TEST_F(DesktopSsoControllerTest, ASignInErrorIsShownWordForWord)
{
    browser_ = Browser::signsIn;
    signInError_ = QStringLiteral("M_FORBIDDEN: Invalid or expired login token.");
    controller_.start();
    EXPECT_EQ(awaitPhase(DesktopSsoController::Phase::failed), QStringLiteral("failed"));
    EXPECT_EQ(phases_, (QStringList{QStringLiteral("signingIn"), QStringLiteral("failed")}));
    EXPECT_EQ(controller_.errorText(), *signInError_);
    EXPECT_TRUE(results_.isEmpty());
}

TEST_F(DesktopSsoControllerTest, ATimeOutFailsAndRetryListensAnewWithANewState)
{
    // Short enough to run out at once, as the browser stays open without calling back.
    timeout_ = 30ms;
    controller_.start();
    EXPECT_EQ(awaitPhase(DesktopSsoController::Phase::failed), QStringLiteral("failed"));
    EXPECT_EQ(controller_.errorText(),
              QStringLiteral("Hết thời gian chờ đăng nhập. Bấm Thử lại để mở trình duyệt lần nữa."));
    ASSERT_EQ(callbacks_.size(), 1);
    const QUrl old = callbacks_[0];

    timeout_ = 300s;
    controller_.retry();
    EXPECT_EQ(controller_.phaseName(), QStringLiteral("waiting"));
    EXPECT_TRUE(controller_.errorText().isEmpty());
    ASSERT_EQ(callbacks_.size(), 2);
    // A retry is a whole new attempt: its own listener and its own state, so a callback meant for
    // the first attempt fits neither.
    EXPECT_NE(callbacks_[1].port(), old.port());
    EXPECT_NE(QUrlQuery(callbacks_[1]).queryItemValue(QStringLiteral("state")),
              QUrlQuery(old).queryItemValue(QStringLiteral("state")));
    EXPECT_TRUE(testing::connectionRefused(quint16(old.port()))) << "the old callback is no longer answered";
    controller_.cancel();
}

TEST_F(DesktopSsoControllerTest, ABrowserThatCannotOpenFails)
{
    browser_ = Browser::refuses;
    controller_.start();
    // No wait is needed: a refusing browser coroutine never suspends, so the failure is known when
    // start() returns.
    EXPECT_EQ(controller_.phaseName(), QStringLiteral("failed"));
    EXPECT_EQ(controller_.errorText(),
              QStringLiteral("Không mở được trình duyệt. Hãy thử lại hoặc đăng nhập bằng tài khoản và mật khẩu."));
    controller_.cancel();
    EXPECT_EQ(results_, QVariantList{false});
}

TEST_F(DesktopSsoControllerTest, CancelClosesWithFalseAndTheListener)
{
    controller_.start();
    // Read before cancelling, so the same port can be probed afterwards to show that nothing
    // listens there.
    const auto port = quint16(callbacks_.value(0).port());
    // Reopening stays within the current attempt, and the browser is simply asked a second time.
    controller_.reopenBrowser();
    EXPECT_EQ(callbacks_.size(), 2) << "the same URL opened again";
    controller_.cancel();
    EXPECT_EQ(results_, QVariantList{false});
    EXPECT_TRUE(testing::connectionRefused(port));
}

TEST_F(DesktopSsoControllerTest, LeavingOtherwiseCancelsTheLoopbackAndGivesNoResult)
{
    controller_.start();
    const auto port = quint16(callbacks_.value(0).port());
    controller_.leave();
    ASSERT_EQ(results_.size(), 1);
    // An invalid QVariant tells leaving apart from an explicit cancel, which gives false.
    EXPECT_FALSE(results_[0].isValid());
    EXPECT_TRUE(testing::connectionRefused(port));
}

TEST(DesktopSsoControllerLifetimeTest, DestroyingTheScreenWhileItWaitsCancelsTheLoopback)
{
    // Declared outside the block because they are checked after the controller is destroyed. The
    // pointer is weak so that the test does not keep the loopback alive itself.
    std::weak_ptr<DesktopSsoLoopback> kept;
    quint16 port = 0;
    bool closed = false;
    {
        DesktopSsoController controller;
        controller.setLoopbackFactory([&] {
            auto loopback = std::make_shared<DesktopSsoLoopback>(
                [&port](const QUrl& callback) {
                    // The URL builder is the place where this test learns the port.
                    port = quint16(callback.port());
                    return callback;
                },
                [](QUrl) -> QCoro::Task<bool> { co_return true; }, 300s);
            kept = loopback;
            return loopback;
        });
        controller.setSignIn([](QString, core::SsoAccountConfirmation) -> QCoro::Task<std::optional<QString>> {
            co_return std::nullopt;
        });
        QObject::connect(&controller, &DesktopSsoController::closed, [&] { closed = true; });
        controller.start();
        // Proves the loopback was listening before the controller goes away; otherwise a refused
        // connection afterwards would show nothing.
        ASSERT_GT(port, 0);
    }
    // Destruction cancels the attempt silently, without the result that cancel() or leave() would
    // report.
    EXPECT_FALSE(closed);
    EXPECT_TRUE(testing::connectionRefused(port));
    // The ended attempt lets go of its loopback once it resumes.
    if (QObject* loopback = kept.lock().get())
        awaitTask(testing::nextEmission(loopback, &QObject::destroyed));
    EXPECT_TRUE(kept.expired());
}

} // namespace
} // namespace tessaly::features::auth
