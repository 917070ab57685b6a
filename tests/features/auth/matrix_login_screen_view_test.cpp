/*
 * Drives the sign-in screen through its real view and checks texts, field errors, the snack bar
 * and navigation. Each test starts on /matrix-login with a fresh view and a local stub server that
 * stands in for the homeserver. Sign-in states are mostly set directly on the auth notifier, so
 * the screen's reaction is tested without a server. The registration check goes the whole way:
 * button, controller, stub answer, then either the register screen or a message.
 */
#include "core/matrix/matrix_auth_notifier.h"
#include "features/auth/screens/matrix_login_controller.h"
#include "tests/features/auth/registration_view_fixture.h"
#include "tests/platform/http/stub_http_server.h"

#include <gtest/gtest.h>

namespace tessaly::testing {
namespace {

using features::auth::MatrixLoginController;

class MatrixLoginScreenViewTest : public RegistrationViewFixture {
protected:
    // The base fixture has to build the view before a route can be opened. The assertion ends the
    // setup early if the screen did not load, since the tests use controller() without checking
    // it.
    void SetUp() override
    {
        RegistrationViewFixture::SetUp();
        go(QStringLiteral("/matrix-login"));
        ASSERT_NE(controller(), nullptr);
    }

    // Looked up anew on each call, because the current page changes with navigation. It is null
    // while there is no page or when another screen is on top.
    MatrixLoginController* controller() const
    {
        return page() ? page()->findChild<MatrixLoginController*>() : nullptr;
    }

    // Text of the visible snack bar, or an empty string when there is none. Checking visibility
    // keeps a message that was already dismissed from being taken for a new one.
    QString snackBar() const
    {
        auto* bar = view_.find(QStringLiteral("snackBar"));
        if (!bar || !bar->property("visible").toBool())
            return {};
        return view_.find(QStringLiteral("snackBarMessage"))->property("text").toString();
    }

    // Registration is allowed or refused as told; other probes get 404.
    StubResponse registerAnswer{401, R"({"session":"s","flows":[{"stages":["m.login.dummy"]}]})"};
    // The handler reads registerAnswer at each request, so a test can change the answer before it
    // presses the button. That member is declared first and therefore exists before the server and
    // outlives it.
    StubHttpServer server_{[this](const StubRequest& request) -> std::optional<StubResponse> {
        // The query is cut off first, so a target such as "/x/register?kind=user" still matches.
        if (request.target.split('?').front().endsWith("/register"))
            return registerAnswer;
        return StubResponse{404, R"({"errcode":"M_UNRECOGNIZED"})"};
    }};
};

TEST_F(MatrixLoginScreenViewTest, ShowsItsFixedTextsAndThePublicHomeserver)
{
    EXPECT_EQ(page()->objectName(), QStringLiteral("matrixLoginScreen"));
    EXPECT_EQ(text(QStringLiteral("matrixLoginTitle")), QStringLiteral("Tessaly@Orvex"));
    EXPECT_EQ(text(QStringLiteral("matrixLoginSubtitle")), QStringLiteral("Đăng nhập với Matrix"));
    // The homeserver field starts filled in, which is why later tests empty it explicitly to
    // provoke its error.
    EXPECT_EQ(text(QStringLiteral("homeserverFieldInput")), QStringLiteral("https://matrix.org"));
    EXPECT_EQ(text(QStringLiteral("homeserverFieldLabel")), QStringLiteral("Homeserver"));
    EXPECT_EQ(text(QStringLiteral("usernameFieldLabel")), QStringLiteral("Tên đăng nhập"));
    EXPECT_EQ(item(QStringLiteral("usernameFieldInput"))->property("placeholderText").toString(),
              QStringLiteral("@user:matrix.org hoặc user"));
    EXPECT_EQ(text(QStringLiteral("passwordFieldLabel")), QStringLiteral("Mật khẩu"));
    EXPECT_EQ(text(QStringLiteral("loginButton")), QStringLiteral("Đăng nhập"));
    EXPECT_EQ(text(QStringLiteral("openRegistrationButton")), QStringLiteral("Chưa có tài khoản? Đăng ký"));
    EXPECT_TRUE(shown(QStringLiteral("discoverButton")));
    EXPECT_FALSE(shown(QStringLiteral("discoveredCard")));
    EXPECT_FALSE(shown(QStringLiteral("authErrorCard")));
}

TEST_F(MatrixLoginScreenViewTest, SigningInValidatesEveryFieldWithoutTrimming)
{
    // No error is shown before the first attempt to sign in.
    EXPECT_FALSE(shown(QStringLiteral("usernameFieldError")));
    type(QStringLiteral("homeserverFieldInput"), QString());
    press(QStringLiteral("loginButton"));
    EXPECT_EQ(text(QStringLiteral("homeserverFieldError")), QStringLiteral("Vui lòng nhập homeserver"));
    EXPECT_EQ(text(QStringLiteral("usernameFieldError")), QStringLiteral("Vui lòng nhập tên đăng nhập"));
    EXPECT_EQ(text(QStringLiteral("passwordFieldError")), QStringLiteral("Vui lòng nhập mật khẩu"));

    // Blanks pass the validators; the sign-in then goes out (and fails).
    type(QStringLiteral("homeserverFieldInput"), QStringLiteral("  "));
    // One space is enough for the name field, which shows that the values are not trimmed before
    // the check.
    type(QStringLiteral("usernameFieldInput"), QStringLiteral(" "));
    press(QStringLiteral("loginButton"));
    EXPECT_FALSE(shown(QStringLiteral("homeserverFieldError")));
    EXPECT_FALSE(shown(QStringLiteral("usernameFieldError")));
    // The password was left empty on purpose. Its error alone holds the sign-in back, so the
    // notifier never enters its loading state.
    EXPECT_TRUE(shown(QStringLiteral("passwordFieldError")));
    EXPECT_FALSE(providers_.read(core::matrixAuthProvider).value().isLoading) << "nothing was sent";
}

TEST_F(MatrixLoginScreenViewTest, ThePasswordEyeShowsAndHidesThePassword)
{
    auto* input = item(QStringLiteral("passwordFieldInput"));
    EXPECT_EQ(input->property("echoMode").toInt(), 2); // TextInput.Password
    press(QStringLiteral("passwordVisibilityButton"));
    EXPECT_EQ(input->property("echoMode").toInt(), 0); // TextInput.Normal
    press(QStringLiteral("passwordVisibilityButton"));
    // The second press has to return to the hidden mode, so the button is a toggle and not a
    // one-way switch.
    EXPECT_EQ(input->property("echoMode").toInt(), 2);
}

TEST_F(MatrixLoginScreenViewTest, TheButtonAndErrorCardFollowTheAuthState)
{
    auto& auth = providers_.read(core::matrixAuthProvider);
    // Publishing the state by hand holds the screen in the loading phase for as long as the checks
    // need.
    auth.set({.isLoading = true});
    EXPECT_FALSE(item<QQuickItem>(QStringLiteral("loginButton"))->isEnabled());
    EXPECT_TRUE(shown(QStringLiteral("loginSpinner")));
    // The button loses its label while the spinner is shown in its place.
    EXPECT_EQ(text(QStringLiteral("loginButton")), QString());
    // One state both ends the loading and brings the error, so button and card must follow from
    // the same change.
    auth.set({.isLoading = false, .error = QStringLiteral("Invalid username or password.")});
    EXPECT_TRUE(item<QQuickItem>(QStringLiteral("loginButton"))->isEnabled());
    EXPECT_TRUE(shown(QStringLiteral("authErrorCard")));
    EXPECT_EQ(text(QStringLiteral("authErrorText")), QStringLiteral("Invalid username or password."));
}

TEST_F(MatrixLoginScreenViewTest, TheKeyboardSubmitIsIgnoredWhileASignInRuns)
{
    type(QStringLiteral("usernameFieldInput"), QStringLiteral("an"));
    type(QStringLiteral("passwordFieldInput"), QStringLiteral("demo-password"));
    auto& auth = providers_.read(core::matrixAuthProvider);
    // Unlike the state a new sign-in publishes, so a second one would show.
    const core::MatrixAuthState running{.isLoading = true, .needsRecoveryDecision = true};
    auth.set(running);
    bool changed = false;
    // Connected after the running state was set, so that change is not counted. From here on, a
    // change can only come from the key press.
    QObject::connect(&auth, &platform::Observable::changed, [&changed] { changed = true; });
    view_.sendKey(Qt::Key_Return);
    EXPECT_FALSE(changed) << "no second sign-in started";
    // Also compares the whole state, flags included, in case something replaced it.
    EXPECT_EQ(auth.value(), running);

    // Once it has ended, the same key signs in (here against nothing that answers).
    auth.set({});
    changed = false;
    // With the homeserver empty, a submit that gets through shows itself as a field error, and no
    // request is needed to see it.
    type(QStringLiteral("homeserverFieldInput"), QString());
    // Typing into the homeserver field may have moved the focus; the Return key has to reach the
    // password field.
    item<QQuickItem>(QStringLiteral("passwordFieldInput"))->forceActiveFocus();
    view_.sendKey(Qt::Key_Return);
    EXPECT_EQ(text(QStringLiteral("homeserverFieldError")), QStringLiteral("Vui lòng nhập homeserver"));
}

TEST_F(MatrixLoginScreenViewTest, TheRegistrationCheckNeedsAUsableHomeserver)
{
    // The registration check treats blanks as a missing homeserver, unlike the sign-in, which
    // accepts them.
    type(QStringLiteral("homeserverFieldInput"), QStringLiteral("   "));
    press(QStringLiteral("openRegistrationButton"));
    EXPECT_EQ(snackBar(), QStringLiteral("Vui lòng nhập homeserver trước."));
    // Removes the first message so the next reading can only find the second one.
    QMetaObject::invokeMethod(view_.find(QStringLiteral("snackBarHost")), "hideCurrent");
    // A scheme without a host is not empty, so it passes the first check and is refused as an
    // invalid address.
    type(QStringLiteral("homeserverFieldInput"), QStringLiteral("https://"));
    press(QStringLiteral("openRegistrationButton"));
    EXPECT_EQ(snackBar(), QStringLiteral("Homeserver không hợp lệ."));
    // Both inputs were rejected before anything started: the controller is idle and the stub saw
    // no request.
    EXPECT_FALSE(controller()->busy());
    EXPECT_TRUE(server_.requests().isEmpty());
}

TEST_F(MatrixLoginScreenViewTest, AnAllowedRegistrationOpensTheRegisterScreenAndStaysBusyUntilItCloses)
{
    const QString homeserver = server_.url().toString();
    type(QStringLiteral("homeserverFieldInput"), homeserver);
    press(QStringLiteral("openRegistrationButton"));
    // Busy is already set when the press returns, before the event loop can deliver the stub's
    // answer.
    EXPECT_TRUE(controller()->busy());
    const QString expected = QStringLiteral("/register?homeserver=") + QString::fromLatin1(QUrl::toPercentEncoding(homeserver));
    ASSERT_TRUE(waitForLocation(expected)) << location().toStdString();
    // The register screen was pushed on top of the login screen, which stays alive below it and
    // keeps its busy state.
    EXPECT_EQ(router().stack().size(), 2);
    EXPECT_EQ(page()->objectName(), QStringLiteral("registerScreen"));
    // Now read from the register screen, which took the address from the route's query.
    EXPECT_EQ(text(QStringLiteral("homeserverFieldInput")), homeserver);
    EXPECT_FALSE(shown(QStringLiteral("registrationForm"))) << "no form before its own check";

    // Closing the register screen is what ends the busy state, so the button can be used again.
    router().pop();
    ASSERT_EQ(page()->objectName(), QStringLiteral("matrixLoginScreen"));
    EXPECT_FALSE(controller()->busy());
    EXPECT_TRUE(item<QQuickItem>(QStringLiteral("openRegistrationButton"))->isEnabled());
}

TEST_F(MatrixLoginScreenViewTest, ARefusedRegistrationShowsTheDecisionMessage)
{
    // Set before the press, as the stub copies the answer when the request arrives.
    registerAnswer = {403, R"({"errcode":"M_FORBIDDEN","error":"Registration has been disabled"})"};
    type(QStringLiteral("homeserverFieldInput"), server_.url().toString());
    press(QStringLiteral("openRegistrationButton"));
    // A refusal opens no screen, so the end of busy is the signal that the answer has been
    // handled.
    ASSERT_TRUE(waitUntil(controller(), &MatrixLoginController::busyChanged, [this] { return !controller()->busy(); }));
    // This is the error field of the stub's body, shown unchanged.
    EXPECT_EQ(snackBar(), QStringLiteral("Registration has been disabled"));
    EXPECT_EQ(location(), QStringLiteral("/matrix-login"));
}

} // namespace
} // namespace tessaly::testing
