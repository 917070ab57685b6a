/*
 * Runs the login screen against a development homeserver with demo accounts, from typed input to
 * the page the router ends on. Most tests type and press through the fixture and then check three
 * things together: the location, the session in the service and the providers that hold the
 * selected room, the active section and the auth state. Two tests sign in through the service
 * first, to cover adding a second account and restoring a saved session. The server has to be
 * running before the base SetUp(), because its address is the screen's default homeserver.
 */
#include "core/matrix/matrix_auth_notifier.h"
#include "core/providers/web_frame_providers.h"
#include "tests/features/auth/login_view_fixture.h"
#include "tests/platform/matrix/devserver_process.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly::testing {
namespace {

using features::auth::LoginController;

// The login screen against the development homeserver with its demo
// accounts, which is also the default homeserver the screen starts with.
class LoginDevserverTest : public LoginViewFixture {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        LoginViewFixture::SetUp();
    }

    // Read from the running process, because the address is known only once the server has
    // started.
    QString defaultHomeserver() const override { return server_.url().toString(); }
    // Builds the full Matrix id from the local part: "an" gives "@an:localhost".
    QString userId(const QString& local) const { return u'@' + local + QStringLiteral(":localhost"); }

    void signIn(const QString& name, const QString& password)
    {
        type(QStringLiteral("userNameFieldInput"), name);
        type(QStringLiteral("passwordFieldInput"), password);
        press(QStringLiteral("loginButton"));
    }

    DevserverProcess server_{{QStringLiteral("--demo")}};
};

TEST_F(LoginDevserverTest, APasswordSignInOnTheScreenLandsOnTheSignedInRoot)
{
    openLogin();
    // Left over from an imagined earlier session. Both values differ from what a fresh sign-in
    // should leave, so the checks below show that they were really reset.
    providers_.read(core::webSelectedRoomProvider).set(QStringLiteral("!old:localhost"));
    providers_.read(core::webActiveSectionProvider).set(core::WebNavSection::settings);
    // The user name goes trimmed; the password exactly as typed.
    signIn(QStringLiteral("  an "), QStringLiteral("demo-password"));
    ASSERT_TRUE(waitForLocation(QStringLiteral("/"))) << location().toStdString();
    EXPECT_TRUE(service().isLoggedIn());
    EXPECT_EQ(service().userId(), userId(QStringLiteral("an")));
    EXPECT_NE(page()->objectName(), QStringLiteral("loginScreen"));
    // The old room is gone; the home frame may since have picked one of the new account's rooms.
    EXPECT_NE(providers_.read(core::webSelectedRoomProvider).value(),
              std::optional<QString>(QStringLiteral("!old:localhost")));
    EXPECT_EQ(providers_.read(core::webActiveSectionProvider).value(), core::WebNavSection::allChats);
    // The auth state was built again for the new session.
    EXPECT_EQ(providers_.read(core::matrixAuthProvider).value(), core::MatrixAuthState{});
}

TEST_F(LoginDevserverTest, ARefusedSignInShowsTheServersWordsInRedAndKeepsTheForm)
{
    openLogin();
    signIn(QStringLiteral("an"), QStringLiteral("wrong-password"));
    ASSERT_TRUE(waitUntil(snackBars(), &widgets::SnackBarMessenger::currentChanged, [&] { return snackBars()->showing(); }));
    EXPECT_EQ(snackText(), providers_.read(core::matrixAuthProvider).value().error.value_or(QString()));
    // Needed beside the comparison above: without an error value_or() gives an empty string, which
    // would equal an empty snack bar.
    EXPECT_FALSE(snackText().isEmpty());
    EXPECT_TRUE(snackBars()->error());
    EXPECT_EQ(location(), QStringLiteral("/login"));
    EXPECT_FALSE(service().isLoggedIn());
    // The button works again and the user name is still there, so the user can correct the
    // password and retry at once.
    EXPECT_TRUE(item<QQuickItem>(QStringLiteral("loginButton"))->isEnabled());
    EXPECT_EQ(text(QStringLiteral("userNameFieldInput")), QStringLiteral("an"));
}

TEST_F(LoginDevserverTest, TheRegisterTabCreatesTheAccountAndLandsSignedIn)
{
    openLogin();
    press(QStringLiteral("registerTab"));
    // The register tab uses the same two fields and the same button, so the sign-in helper serves
    // here too.
    signIn(QStringLiteral("lan"), QStringLiteral("pw-lan-123"));
    ASSERT_TRUE(waitForLocation(QStringLiteral("/"))) << location().toStdString();
    EXPECT_EQ(service().userId(), userId(QStringLiteral("lan")));
}

TEST_F(LoginDevserverTest, DiscoveryOfThePrefilledHomeserverShowsTheFoundAddressUntilTheFieldChanges)
{
    openLogin();
    press(QStringLiteral("advancedSettingsToggle"));
    auto* homeserver = controller()->homeserver();
    press(QStringLiteral("homeserverDiscoverButton"));
    // Discovery runs in the background, and the flag falling back to false marks its end whether
    // or not a server was found.
    ASSERT_TRUE(waitUntil(homeserver, &features::auth::LoginHomeserverChoice::discoveringChanged,
                          [&] { return !homeserver->discovering(); }));
    const QString found = homeserver->discoveredBaseUrl();
    EXPECT_EQ(QUrl(found).port(), server_.url().port());
    EXPECT_EQ(text(QStringLiteral("discoveredHomeserverUrl")), found);
    EXPECT_EQ(snackText(), QStringLiteral("Đã tìm thấy server: ") + found);
    EXPECT_EQ(snackColor(), QColor(controller()->property("successColor").value<QColor>()));

    // A found address belongs to the text it was looked up for, so one edit has to drop it;
    // otherwise a sign-in could go to the old server.
    type(QStringLiteral("homeserverFieldInput"), QStringLiteral("elsewhere.example"));
    EXPECT_TRUE(homeserver->discoveredBaseUrl().isEmpty());
    EXPECT_FALSE(shown(QStringLiteral("discoveredHomeserver")));
}

TEST_F(LoginDevserverTest, AnAccountAddedBesideASessionClosesTheScreenWithTheNotice)
{
    awaitTask(service().initialize());
    awaitTask(service().loginWithPassword(server_.url().toString(), QStringLiteral("an"), QStringLiteral("demo-password")));
    ASSERT_TRUE(service().isLoggedIn());
    // Opened by the account switcher over a signed-in frame, not by the route.
    LoginController added;
    added.setView(view_.find<QQuickItem>(QStringLiteral("rootNavigator")));
    // In this mode success closes the screen through popRequested instead of navigating to the
    // root, so the signal is what the test waits to see.
    added.setAddAccountMode(true);
    added.setProperty("canPop", true);
    providers_.read(core::webSelectedRoomProvider).set(QStringLiteral("!old:localhost"));
    QSignalSpy pops(&added, &LoginController::popRequested);
    awaitTask(added.loginPressed(QStringLiteral("binh"), QStringLiteral("demo-password")));
    ASSERT_EQ(pops.count(), 1);
    // Exactly one close, with an empty value: the caller learns of the new account from the
    // service and not from a result.
    EXPECT_EQ(pops.at(0).at(0), QVariant());
    EXPECT_EQ(service().userId(), userId(QStringLiteral("binh")));
    EXPECT_EQ(snackText(), QStringLiteral("Đã thêm tài khoản mới thành công!"));
    // The selected room is kept here, unlike after an ordinary sign-in, where the first test sees
    // it cleared.
    EXPECT_EQ(providers_.read(core::webSelectedRoomProvider).value(), QStringLiteral("!old:localhost"));
}

TEST_F(LoginDevserverTest, OpeningTheScreenOverASavedSessionRestoresItAndLeadsHome)
{
    awaitTask(service().initialize());
    // This sign-in leaves the saved session that the screen has to find again after the simulated
    // restart.
    awaitTask(service().loginWithPassword(server_.url().toString(), QStringLiteral("chi"), QStringLiteral("demo-password")));
    ASSERT_TRUE(service().isLoggedIn());
    // A restart: no client, nothing initialised; the screen starts the session core.
    awaitTask(service()._disposeCurrentClient());
    // Set after the client is gone; in any other state the screen could take the service as
    // already started and not restore the session.
    service()._setState(core::MatrixServiceState::uninitialized);
    // Only the route is opened, since the screen moves on to the root by itself as soon as the
    // session is restored.
    go(QStringLiteral("/login"));
    ASSERT_TRUE(waitForLocation(QStringLiteral("/"))) << location().toStdString();
    EXPECT_TRUE(service().isLoggedIn());
    // The same account is back although no name or password was typed on the screen.
    EXPECT_EQ(service().userId(), userId(QStringLiteral("chi")));
}

} // namespace
} // namespace tessaly::testing
