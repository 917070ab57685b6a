/*
 * Checks the rule that redirects a location according to the session state, the logged-in flag and
 * whether onboarding was seen. The first tests run tables of Case rows through expectRedirects
 * against the bare rule. The SessionRouterTest tests put the same rule into a Router built by
 * appRouterConfig, where setting the state makes the router judge its current location again.
 * Flags are therefore assigned before the state is set. The last test uses the process-wide
 * session and onboarding services, so it has to put their values back.
 */
#include "app/router_provider.h"
#include "app/session_redirect.h"
#include "core/matrix/matrix_service.h"
#include "core/services/onboarding_service.h"
#include "platform/router/router.h"
#include "tests/app/fake_session.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

using tessaly::core::MatrixServiceState;
using tessaly::testing::FakeSession;
using namespace tessaly::platform;
using namespace tessaly::platform::router;

namespace {

// These short names keep the table rows readable. The state loggedIn is a different input from the
// bool of the same name in Case and FakeSession, and rows combine the two freely.
constexpr auto uninitialized = MatrixServiceState::uninitialized;
constexpr auto initializing = MatrixServiceState::initializing;
constexpr auto loggingIn = MatrixServiceState::loggingIn;
constexpr auto loggedIn = MatrixServiceState::loggedIn;
constexpr auto syncing = MatrixServiceState::syncing;
constexpr auto loggedOut = MatrixServiceState::loggedOut;
constexpr auto error = MatrixServiceState::error;

// Runs the rule once on a state that holds nothing but the parsed location, without a router. An
// empty optional means that the navigation may stay where it is.
std::optional<QString> redirectOf(FakeSession& session, const QString& location)
{
    RouterState state;
    state.location = parseLocation(location);
    return tessaly::app::sessionRedirect(session.sources())(state);
}

struct Case {
    const char* location;
    MatrixServiceState state;
    // Set independently of the state: a row may pair the state loggedOut with true, which shows
    // that the rule follows this flag once the session has settled.
    bool loggedIn;
    bool seen;
    // Compared as exact text, so the percent-encoding and the order of the parameters count too.
    const char* expected; // nullptr: no redirect
};

void expectRedirects(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        // All rows fail at the same EXPECT_EQ, so the trace is what tells which row it was.
        SCOPED_TRACE(std::string(c.location) + " state " + tessaly::core::toText(c.state).toStdString() +
                     (c.loggedIn ? " logged in" : " logged out") + (c.seen ? " seen" : " unseen"));
        // A new session for each row keeps an onboarding mark made by one row from changing the
        // target of the next.
        FakeSession session;
        session.state.set(c.state);
        session.loggedIn = c.loggedIn;
        session.seen = c.seen;
        const auto target = redirectOf(session, QString::fromUtf8(c.location));
        // A null pointer has to become nullopt rather than an empty string, as the two are
        // different results.
        EXPECT_EQ(target, c.expected ? std::optional<QString>(QString::fromUtf8(c.expected)) : std::nullopt);
    }
}

// A token may be called loginToken, login_token or token, and the callback receives it as
// loginToken. The names have a rank that beats their order in the query:
// token=late&loginToken=first yields "first", and homeserverUrl wins over an earlier homeserver.
// Values are decoded and encoded again, so a%2Bb%20c%2F%3D (a+b c/=) comes out unchanged. States
// that otherwise leave navigation alone, such as initializing, do not hold the token back.
TEST(SessionRedirectTest, ALoginTokenOfASignedOutUserGoesToTheCallbackInEveryState)
{
    // The target when the location names no homeserver: the session's default one is filled in,
    // encoded as a query value.
    const char* const defaultFunnel = "/login/sso-callback?loginToken=abc&homeserverUrl=https%3A%2F%2Fhs.example";
    expectRedirects({
        {"/feed?loginToken=abc", loggedOut, false, true, defaultFunnel},
        {"/feed?login_token=abc", loggedOut, false, true, defaultFunnel},
        {"/feed?token=abc", error, false, false, defaultFunnel},
        {"/?loginToken=abc", uninitialized, false, false, defaultFunnel},
        {"/login?loginToken=abc", initializing, false, false, defaultFunnel},
        {"/unknown?token=abc", loggingIn, false, false, defaultFunnel},
        {"/feed?loginToken=a%2Bb%20c%2F%3D&homeserver=https%3A%2F%2Fother.example%3A8448", loggedOut, false, false,
         "/login/sso-callback?loginToken=a%2Bb%20c%2F%3D&homeserverUrl=https%3A%2F%2Fother.example%3A8448"},
        {"/feed?token=t&homeserver=https://b.example&homeserverUrl=https://a.example", loggedOut, false, false,
         "/login/sso-callback?loginToken=t&homeserverUrl=https%3A%2F%2Fa.example"},
        {"/feed?token=late&loginToken=first", loggedOut, false, false,
         "/login/sso-callback?loginToken=first&homeserverUrl=https%3A%2F%2Fhs.example"},
    });
}

// Without a funnel the ordinary rules apply: a signed-in user stays on /feed but leaves /login for
// "/", and an empty token counts as a plain visit. Both callback paths are exempt in all the
// states tried here. The funnel's own target is /login/sso-callback with a loginToken, so this
// exemption is also what ends the redirect there.
TEST(SessionRedirectTest, NoFunnelForSignedInUsersEmptyTokensOrTheCallbacks)
{
    expectRedirects({
        {"/feed?loginToken=abc", loggedIn, true, true, nullptr},
        {"/login?loginToken=abc", syncing, true, true, "/"},
        // The first token given is empty, so there is none.
        {"/feed?loginToken=&token=abc", loggedOut, false, true, "/login"},
        {"/feed?token=", loggedOut, false, false, "/onboarding"},
        {"/sso-callback?loginToken=abc", loggedOut, false, false, nullptr},
        {"/sso-callback?loginToken=abc", uninitialized, false, false, nullptr},
        {"/sso-callback?loginToken=abc", syncing, true, true, nullptr},
        {"/login/sso-callback?loginToken=abc", error, false, false, nullptr},
        {"/login/sso-callback", loggedIn, true, true, nullptr},
        {"/sso-callback", loggedOut, false, false, nullptr},
    });
}

TEST(SessionRedirectTest, NavigationIsLeftAloneWhileTheSessionSettles)
{
    std::vector<Case> cases;
    // In these three states neither the flag nor the kind of screen matters: even a logged-in user
    // stays on /login. The 3 states, 4 locations and 2 flag settings give 24 rows.
    for (const auto state : {uninitialized, initializing, loggingIn}) {
        for (const char* location : {"/feed", "/login", "/register", "/nowhere"}) {
            cases.push_back({location, state, false, false, nullptr});
            cases.push_back({location, state, true, true, nullptr});
        }
    }
    expectRedirects(cases);
}

TEST(SessionRedirectTest, SignedInUsersLeaveThePublicScreensOnly)
{
    std::vector<Case> cases;
    // The states loggedOut and error are included although the flag is true, since only the flag
    // may decide here.
    for (const auto state : {loggedIn, syncing, loggedOut, error}) {
        for (const char* location : {"/onboarding", "/login", "/qr-login", "/matrix-login", "/register",
                                     "/forgot-password", "/verify", "/register?homeserver=x"})
            cases.push_back({location, state, true, true, "/"});
        // Public paths are compared exactly, so "/Login" and "/login/" count as private and a
        // signed-in user stays on them. "/nowhere" is kept too, which leaves the error view to the
        // router.
        for (const char* location : {"/", "/feed", "/e2ee-setup", "/qr-scanner", "/Login", "/login/", "/nowhere"})
            cases.push_back({location, state, true, false, nullptr});
    }
    expectRedirects(cases);
}

TEST(SessionRedirectTest, SignedOutUsersStayOnPublicScreensAndGoToLoginOrOnboardingFromOthers)
{
    std::vector<Case> cases;
    for (const auto state : {loggedIn, syncing, loggedOut, error}) {
        for (const char* location : {"/onboarding", "/login", "/qr-login", "/matrix-login", "/register",
                                     "/forgot-password", "/verify?code=1"}) {
            // Public screens stay open whether or not onboarding was seen, and a query such as
            // ?code=1 does not make them private.
            cases.push_back({location, state, false, false, nullptr});
            cases.push_back({location, state, false, true, nullptr});
        }
        for (const char* location : {"/", "/settings", "/e2ee-setup", "/qr-scanner", "/Login", "/nowhere"}) {
            // From a private or unknown path the seen flag alone picks the target: /login when
            // true, /onboarding when false.
            cases.push_back({location, state, false, true, "/login"});
            cases.push_back({location, state, false, false, "/onboarding"});
        }
    }
    expectRedirects(cases);
}

TEST(SessionRedirectTest, OnboardingIsMarkedSeenOnEveryEvaluationWhileSignedInOnly)
{
    const struct {
        MatrixServiceState state;
        bool loggedIn;
        const char* location;
        // Marks expected from one evaluation. A signed-in visit to /login counts although it is
        // redirected, while a settling state or a callback path gives 0.
        int marks;
    } cases[] = {
        {loggedIn, true, "/feed", 1},        {syncing, true, "/login", 1},   {error, true, "/nowhere", 1},
        {initializing, true, "/feed", 0},    {loggedOut, false, "/feed", 0}, {syncing, true, "/sso-callback", 0},
        {loggedOut, false, "/x?token=t", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        FakeSession session;
        session.state.set(c.state);
        session.loggedIn = c.loggedIn;
        const auto redirect = tessaly::app::sessionRedirect(session.sources());
        RouterState state;
        state.location = parseLocation(QString::fromUtf8(c.location));
        // The same function is called twice because the rule does not remember an earlier mark:
        // /feed in the state loggedIn must give 2, not 1.
        redirect(state);
        redirect(state);
        EXPECT_EQ(session.marked, 2 * c.marks);
    }
}

class SessionRouterTest : public ::testing::Test {
  protected:
    // The router config gets the address of this session's state. As a fixture member the session
    // outlives the Router, which is a local of each test.
    FakeSession session_;
};

TEST_F(SessionRouterTest, ASettlingSessionKeepsTheUserAndTheRefreshMovesThemOnce)
{
    // Set before the router exists, so that the first navigation is already judged as settling and
    // /feed is kept.
    session_.state.set(initializing);
    Router router(tessaly::app::appRouterConfig(session_.sources(), &session_.state));
    router.go(QStringLiteral("/feed"));
    EXPECT_EQ(router.current().name, QStringLiteral("feed"));

    // No go() follows: the state change alone re-evaluates /feed and moves the user.
    session_.state.set(loggedOut);
    EXPECT_EQ(router.current().location.text, QStringLiteral("/onboarding"));

    // The flag comes first because set() re-evaluates at once. In the other order the rule would
    // still see a signed-out user on /onboarding, a public screen, and leave them there.
    session_.loggedIn = true;
    session_.state.set(loggedIn);
    EXPECT_EQ(router.current().location.text, QStringLiteral("/"));
    EXPECT_EQ(router.current().name, QStringLiteral("home"));

    // A logout sends a private screen to the login, onboarding being seen now.
    router.go(QStringLiteral("/settings"));
    // Again flag before state, or /settings would be judged as a signed-in visit and kept. The
    // test never sets seen itself; the evaluations made while logged in did that.
    session_.loggedIn = false;
    session_.state.set(loggedOut);
    EXPECT_EQ(router.current().location.text, QStringLiteral("/login"));
}

TEST_F(SessionRouterTest, UnknownPathsOfSignedOutUsersRedirectFirstAndSignedInUsersSeeTheErrorView)
{
    session_.state.set(error);
    Router router(tessaly::app::appRouterConfig(session_.sources(), &session_.state));
    EXPECT_EQ(router.resolve(QStringLiteral("/settings")).location.text, QStringLiteral("/onboarding"));
    // The redirect runs before the path is matched, so a signed-out user gets no error for an
    // unknown page.
    EXPECT_EQ(router.resolve(QStringLiteral("/no/such/page")).location.text, QStringLiteral("/onboarding"));
    // No state change is needed here, as resolve evaluates the rule afresh.
    session_.seen = true;
    EXPECT_EQ(router.resolve(QStringLiteral("/settings")).location.text, QStringLiteral("/login"));

    session_.loggedIn = true;
    session_.state.set(syncing);
    // The rule lets a signed-in user through, so matching fails and the error is kept in the
    // state. The message built from it shows the whole location, query included.
    const RouterState unknown = router.resolve(QStringLiteral("/no/such/page?x=1"));
    ASSERT_TRUE(unknown.error.has_value());
    EXPECT_EQ(router.build(unknown, {}).properties.value(QStringLiteral("message")).toString(),
              QStringLiteral("Page not found: /no/such/page?x=1"));

    // Matching ignores case, the public-path test does not.
    const RouterState login = router.resolve(QStringLiteral("/Login"));
    // The route is found whatever the case, but the location text stays as it was typed.
    EXPECT_EQ(login.name, QStringLiteral("login"));
    EXPECT_EQ(login.location.text, QStringLiteral("/Login"));
    session_.loggedIn = false;
    session_.state.set(loggedOut);
    // The rule takes "/Login" for a private path and sends it to "/login", which is public and
    // ends the redirect.
    EXPECT_EQ(router.resolve(QStringLiteral("/Login")).location.text, QStringLiteral("/login"));
}

TEST_F(SessionRouterTest, AFunnelledTokenReachesTheCallbackScreen)
{
    session_.state.set(loggedOut);
    Router router(tessaly::app::appRouterConfig(session_.sources(), &session_.state));
    // The token passes through two queries: t%2B1 is read as t+1, encoded again for the callback
    // location and decoded once more for the screen.
    const RouterState state = router.resolve(QStringLiteral("/feed?token=t%2B1&homeserver=https%3A%2F%2Fh.example"));

    EXPECT_EQ(state.name, QStringLiteral("login-sso-callback"));
    // The callback screen exists, so it is given its parameters as its own properties.
    const QVariantMap parameters = router.build(state, {}).properties;
    EXPECT_EQ(parameters.value(QStringLiteral("loginToken")).toString(), QStringLiteral("t+1"));
    EXPECT_EQ(parameters.value(QStringLiteral("homeserverUrl")).toString(), QStringLiteral("https://h.example"));
}

// The live wiring: the session service's state notifier refreshes the router
// of the provider, and the onboarding service's cache decides the target.
TEST(LiveSessionRedirectTest, TheProvidedRouterFollowsTheSessionServiceAndTheOnboardingFlag)
{
    // Declared first and so destroyed last, after the provider container.
    tessaly::testing::TemporaryPreferences prefs;
    auto& session = tessaly::core::MatrixService::instance();
    auto& onboarding = tessaly::core::OnboardingService::instance();
    onboarding.reset();
    // A settling state, so that /settings is kept below until the state changes.
    session._setState(initializing);

    ProviderContainer providers;
    Router& router = providers.read(tessaly::app::routerProvider);
    // Repeated reads must give the same router, or callers would navigate different ones.
    EXPECT_EQ(&router, &providers.read(tessaly::app::routerProvider));
    router.go(QStringLiteral("/settings"));
    EXPECT_EQ(router.current().name, QStringLiteral("settings"));

    session._setState(loggedOut);
    EXPECT_EQ(router.current().location.text, QStringLiteral("/onboarding"));

    // Awaited so that the flag is in place before go() evaluates the rule.
    tessaly::testing::awaitTask(onboarding.setHasSeenOnboarding());
    router.go(QStringLiteral("/settings"));
    EXPECT_EQ(router.current().location.text, QStringLiteral("/login"));

    // The default homeserver is static and shared by the whole process, so it is saved here and
    // restored after the check.
    const QString previous = tessaly::core::MatrixService::defaultHomeserverUrl();
    tessaly::core::MatrixService::setDefaultHomeserverUrl(QStringLiteral("https://default.example"));
    EXPECT_EQ(router.resolve(QStringLiteral("/?loginToken=x")).location.text,
              QStringLiteral("/login/sso-callback?loginToken=x&homeserverUrl=https%3A%2F%2Fdefault.example"));
    tessaly::core::MatrixService::setDefaultHomeserverUrl(previous);

    // The services outlive this test, so state and flag are reset for later ones. The router still
    // exists at this point, but uninitialized is a state in which it stays put.
    session._setState(uninitialized);
    onboarding.reset();
}

} // namespace
