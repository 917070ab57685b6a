/*
 * Runs the registration and advanced login screens against a development homeserver process,
 * started per test with flags that choose its behaviour. Input goes through the screens' fields
 * and buttons, and the outcome is read from the location, the Matrix service and the shared
 * providers. A test starts the server first, because its address is needed for the route or the
 * homeserver field. Since requests really travel, the tests wait for a location or a state change
 * before they judge the result.
 */
#include "core/matrix/matrix_auth_notifier.h"
#include "core/providers/web_frame_providers.h"
#include "features/auth/screens/matrix_login_controller.h"
#include "features/auth/screens/register_controller.h"
#include "tests/features/auth/registration_view_fixture.h"
#include "tests/platform/matrix/devserver_process.h"

#include <gtest/gtest.h>

namespace tessaly::testing {
namespace {

using features::auth::MatrixLoginController;
using features::auth::RegisterController;

// The screens against the development homeserver started with the given flags.
class RegistrationDevserverTest : public RegistrationViewFixture {
protected:
    // An empty URL means the process did not come up, and its error text is then printed. The
    // address is kept as a string, the form in which routes and fields take it.
    void startServer(const QStringList& flags)
    {
        server_ = std::make_unique<DevserverProcess>(flags);
        ASSERT_FALSE(server_->url().isEmpty()) << server_->error().toStdString();
        homeserver_ = server_->url().toString();
    }

    // The login and registration pages own different controller types, so the caller names the one
    // it expects. Null if no page is open or the page has no child of that type.
    template <class Controller>
    Controller* controller() const
    {
        return page() ? page()->findChild<Controller*>() : nullptr;
    }

    void openRegistrationAndCheck()
    {
        go(QStringLiteral("/register?homeserver=") + QString::fromLatin1(QUrl::toPercentEncoding(homeserver_)));
        // The trailing underscore is needed because register is a reserved word in C++. The
        // pointer belongs to the page, so it is used just while this page stays open.
        auto* register_ = controller<RegisterController>();
        ASSERT_NE(register_, nullptr);
        press(QStringLiteral("checkServerButton"));
        // Waiting for the decision matters for the callers: they read the form, the hint or the
        // refusal right afterwards.
        ASSERT_TRUE(waitUntil(register_, &RegisterController::checkChanged, [register_] { return register_->hasDecision() && !register_->checking(); }));
    }

    // The password is typed into both fields, so the confirmation matches. The form must already
    // be shown.
    void fillRegistration(const QString& name, const QString& password)
    {
        type(QStringLiteral("usernameFieldInput"), name);
        type(QStringLiteral("passwordFieldInput"), password);
        type(QStringLiteral("confirmationFieldInput"), password);
    }

    // The desktop frame as a signed-in user may have left it.
    void leaveTheFrameElsewhere()
    {
        // Leaves a room and a section behind that a sign-in has to clear. The room id is the one
        // expectSignedInAtHome looks for, so both places must change together.
        providers_.read(core::webSelectedRoomProvider).set(QStringLiteral("!old:localhost"));
        providers_.read(core::webActiveSectionProvider).set(core::WebNavSection::settings);
    }

    // Expects that the caller has already waited for "/". The checks on room and section prove a
    // reset just where leaveTheFrameElsewhere ran before the sign-in.
    void expectSignedInAtHome(const QString& userId)
    {
        EXPECT_EQ(location(), QStringLiteral("/"));
        EXPECT_TRUE(service().isLoggedIn());
        EXPECT_EQ(service().userId(), userId);
        // The old room is gone; the home frame may since have picked one of the new account's rooms.
        EXPECT_NE(providers_.read(core::webSelectedRoomProvider).value(),
                  std::optional<QString>(QStringLiteral("!old:localhost")));
        EXPECT_EQ(providers_.read(core::webActiveSectionProvider).value(), core::WebNavSection::allChats);
    }

    // Created by startServer rather than with the fixture, because the flags differ from test to
    // test. Replacing or destroying it ends the ownership of the process object.
    std::unique_ptr<DevserverProcess> server_;
    QString homeserver_;
};

// Without flags the server offers registration without an extra step, so there is a form but no
// hint.
TEST_F(RegistrationDevserverTest, RegistersThroughTheDummyStageAndLandsSignedInAtHome)
{
    startServer({});
    openRegistrationAndCheck();
    ASSERT_TRUE(shown(QStringLiteral("registrationForm")));
    EXPECT_FALSE(shown(QStringLiteral("decisionContactAdmin")));
    EXPECT_FALSE(shown(QStringLiteral("uiaHint")));
    leaveTheFrameElsewhere();
    // The blanks around the name are dropped on the way: "  lan  " ends as @lan:localhost.
    fillRegistration(QStringLiteral("  lan  "), QStringLiteral("pw-lan-123"));
    press(QStringLiteral("registerButton"));
    ASSERT_TRUE(waitForLocation(QStringLiteral("/"))) << location().toStdString();
    expectSignedInAtHome(QStringLiteral("@lan:localhost"));
    EXPECT_TRUE(providers_.read(core::matrixAuthProvider).value().isSuccess);
}

// Here the server asks for the password stage, which the app answers with the password from the
// form, so no further input is needed.
TEST_F(RegistrationDevserverTest, RegistersThroughThePasswordStage)
{
    startServer({QStringLiteral("--registration-stage"), QStringLiteral("m.login.password")});
    openRegistrationAndCheck();
    ASSERT_TRUE(shown(QStringLiteral("registrationForm")));
    // The password has blanks inside and at its end. Trimming it during registration would store
    // another password, and the later sign-in with the full text would fail.
    fillRegistration(QStringLiteral("mai"), QStringLiteral("pw mai 456 "));
    press(QStringLiteral("registerButton"));
    ASSERT_TRUE(waitForLocation(QStringLiteral("/"))) << location().toStdString();
    expectSignedInAtHome(QStringLiteral("@mai:localhost"));

    // The account signs in again with the password as typed, trailing blank included.
    awaitTask(service().logout());
    const QString name = QStringLiteral("mai");
    const QString password = QStringLiteral("pw mai 456 ");
    EXPECT_TRUE(awaitTask(providers_.read(core::matrixAuthProvider).loginWithPassword(homeserver_, name, password)));
}

TEST_F(RegistrationDevserverTest, AHomeserverThatRefusesRegistrationShowsItsReasonAndNoForm)
{
    startServer({QStringLiteral("--registration-disabled")});
    openRegistrationAndCheck();
    // The text is the server's own reason, passed through to the card, which is why it is English
    // among Vietnamese labels.
    EXPECT_EQ(text(QStringLiteral("decisionMessage")), QStringLiteral("Registration has been disabled"));
    EXPECT_TRUE(shown(QStringLiteral("decisionContactAdmin")));
    EXPECT_FALSE(shown(QStringLiteral("registrationForm")));
}

TEST_F(RegistrationDevserverTest, AStageTheAppCannotAnswerEndsInTheErrorLine)
{
    // With this flag registration demands a token, for which the form has no answer. The check
    // still opens the form and warns through the hint; the failure comes on submitting.
    startServer({QStringLiteral("--registration-token"), QStringLiteral("secret-token")});
    openRegistrationAndCheck();
    EXPECT_EQ(text(QStringLiteral("uiaHint")), QStringLiteral("Máy chủ yêu cầu mã đăng ký do quản trị viên cấp."));
    fillRegistration(QStringLiteral("tuan"), QStringLiteral("pw-tuan-123"));
    press(QStringLiteral("registerButton"));
    auto& auth = providers_.read(core::matrixAuthProvider);
    ASSERT_TRUE(waitUntil(&auth, &platform::Observable::changed, [&auth] { return auth.value().error.has_value(); }));
    EXPECT_EQ(text(QStringLiteral("registerError")), *auth.value().error);
    // Compared by its ending, as other text may precede the message. The ending names the stage
    // that could not be answered.
    EXPECT_TRUE(text(QStringLiteral("registerError"))
                    .endsWith(QStringLiteral("Máy chủ yêu cầu bước xác thực chưa được hỗ trợ khi đăng ký: "
                                             "m.login.registration_token")))
        << text(QStringLiteral("registerError")).toStdString();
    // "/register" has nine characters, so the comparison ignores the homeserver query that follows
    // it.
    EXPECT_EQ(location().left(9), QStringLiteral("/register"));
    EXPECT_FALSE(service().isLoggedIn());
    EXPECT_EQ(text(QStringLiteral("usernameFieldInput")), QStringLiteral("tuan")) << "the fields keep their content";
}

TEST_F(RegistrationDevserverTest, TheAdvancedLoginSignsInToTheDiscoveredHomeserver)
{
    startServer({QStringLiteral("--demo")});
    go(QStringLiteral("/matrix-login"));
    auto* login = controller<MatrixLoginController>();
    ASSERT_NE(login, nullptr);
    // The authority is host and port without a scheme, such as localhost:8008. Discovery has to
    // complete it to the full base URL, which is compared below.
    type(QStringLiteral("homeserverFieldInput"), server_->url().authority());
    press(QStringLiteral("discoverButton"));
    ASSERT_TRUE(waitUntil(login, &MatrixLoginController::busyChanged, [login] { return !login->busy(); }));
    ASSERT_TRUE(shown(QStringLiteral("discoveredCard")));
    EXPECT_EQ(text(QStringLiteral("discoveredBaseUrl")), homeserver_);

    // The discovered homeserver goes on counting after the field is edited.
    type(QStringLiteral("homeserverFieldInput"), QStringLiteral("nowhere.invalid"));
    leaveTheFrameElsewhere();
    // The name is trimmed here as well: " an " signs in as @an:localhost, an account that the demo
    // server knows.
    type(QStringLiteral("usernameFieldInput"), QStringLiteral(" an "));
    type(QStringLiteral("passwordFieldInput"), QStringLiteral("demo-password"));
    press(QStringLiteral("loginButton"));
    ASSERT_TRUE(waitForLocation(QStringLiteral("/"))) << location().toStdString();
    expectSignedInAtHome(QStringLiteral("@an:localhost"));
}

TEST_F(RegistrationDevserverTest, AWrongPasswordShowsTheErrorCardAndKeepsTheFields)
{
    startServer({QStringLiteral("--demo")});
    go(QStringLiteral("/matrix-login"));
    // The full URL is typed and discovery is skipped, so this sign-in uses the address from the
    // field.
    type(QStringLiteral("homeserverFieldInput"), homeserver_);
    type(QStringLiteral("usernameFieldInput"), QStringLiteral("an"));
    type(QStringLiteral("passwordFieldInput"), QStringLiteral("wrong-password"));
    press(QStringLiteral("loginButton"));
    auto& auth = providers_.read(core::matrixAuthProvider);
    // The answer arrives later than the press, so the test waits for the notifier's error before
    // it looks at the card.
    ASSERT_TRUE(waitUntil(&auth, &platform::Observable::changed, [&auth] { return auth.value().error.has_value(); }));
    EXPECT_TRUE(shown(QStringLiteral("authErrorCard")));
    EXPECT_EQ(text(QStringLiteral("authErrorText")), *auth.value().error);
    EXPECT_EQ(text(QStringLiteral("authErrorText")), QStringLiteral("Invalid username or password."));
    EXPECT_EQ(location(), QStringLiteral("/matrix-login"));
    EXPECT_EQ(text(QStringLiteral("passwordFieldInput")), QStringLiteral("wrong-password"));
}

TEST_F(RegistrationDevserverTest, TheAdvancedLoginOpensRegistrationOnAHomeserverThatAllowsIt)
{
    startServer({});
    go(QStringLiteral("/matrix-login"));
    type(QStringLiteral("homeserverFieldInput"), homeserver_);
    press(QStringLiteral("openRegistrationButton"));
    // The whole location is compared, so the address must arrive encoded exactly once; the field
    // check below shows that it is decoded again.
    ASSERT_TRUE(waitForLocation(QStringLiteral("/register?homeserver=")
                                + QString::fromLatin1(QUrl::toPercentEncoding(homeserver_))))
        << location().toStdString();
    EXPECT_EQ(text(QStringLiteral("homeserverFieldInput")), homeserver_);
}

} // namespace
} // namespace tessaly::testing
