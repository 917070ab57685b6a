/*
 * Decides, for a requested location, whether the session's state requires another one. The
 * redirect reads the session through the functions in its sources at each evaluation, so it
 * follows sign-in and sign-out without being rebuilt. Its checks run in a fixed order: a login
 * token first, then the callback paths and a session still settling, then the signed-in and
 * signed-out rules. An empty result leaves the location as it is.
 */
#include "app/session_redirect.h"

#include "core/matrix/matrix_service.h"
#include "core/services/guarded_zone.h"
#include "core/services/onboarding_service.h"

#include <QStringList>

namespace tessaly::app {
namespace {

using platform::router::RouterState;

const QString kLoginSsoCallback = QStringLiteral("/login/sso-callback");

bool isCallbackPath(const QString& path)
{
    // Both spellings are recognised, but redirects for a login token go to the second one.
    return path == QStringLiteral("/sso-callback") || path == kLoginSsoCallback;
}

std::optional<QString> firstQueryParameter(const RouterState& state, const QStringList& names)
{
    for (const QString& name : names) {
        // The first name that is present wins even if its value is empty, so later names are not
        // consulted as a substitute.
        if (auto value = state.queryParameter(name))
            return value;
    }
    return std::nullopt;
}

bool settling(core::MatrixServiceState state)
{
    using enum core::MatrixServiceState;
    // In these states it is not yet settled whether the user is signed in, so the redirect leaves
    // the location alone rather than send someone to the login screen too early.
    return state == uninitialized || state == initializing || state == loggingIn;
}

} // namespace

SessionRedirectSources liveSessionRedirectSources()
{
    auto& session = core::MatrixService::instance();
    // The first two functions refer to the service instance itself, not to a copy, so each call
    // reads its current state. The service must therefore outlive the redirect that holds them.
    return {
        .state = [&session] { return session.currentState(); },
        .isLoggedIn = [&session] { return session.isLoggedIn(); },
        .hasSeenOnboarding = [] { return core::OnboardingService::instance().cachedHasSeenOnboarding(); },
        .markOnboardingSeen = [] { core::spawn(core::OnboardingService::instance().setHasSeenOnboarding()); },
        .defaultHomeserverUrl = [] { return core::MatrixService::defaultHomeserverUrl(); },
    };
}

bool isPublicPath(const QString& path)
{
    static const QStringList paths{QStringLiteral("/onboarding"), QStringLiteral("/login"),
                                   QStringLiteral("/qr-login"),   QStringLiteral("/matrix-login"),
                                   QStringLiteral("/register"),   QStringLiteral("/forgot-password"),
                                   QStringLiteral("/verify")};
    // Compares whole paths: "/login" is public, but "/login/sso-callback" is not matched and
    // relies on the callback check made earlier in the redirect.
    return paths.contains(path);
}

std::optional<QString> loginTokenParameter(const RouterState& state)
{
    return firstQueryParameter(state,
                               {QStringLiteral("loginToken"), QStringLiteral("login_token"), QStringLiteral("token")});
}

QString homeserverParameter(const RouterState& state, const QString& fallback)
{
    return firstQueryParameter(state, {QStringLiteral("homeserverUrl"), QStringLiteral("homeserver")})
        .value_or(fallback);
}

platform::router::Redirect sessionRedirect(SessionRedirectSources sources)
{
    return [sources = std::move(sources)](const RouterState& state) -> std::optional<QString> {
        const core::MatrixServiceState session = sources.state();
        const bool loggedIn = sources.isLoggedIn();
        const QString& path = state.path();

        const std::optional<QString> token = loginTokenParameter(state);
        // Comes before the settling check, so a token is forwarded even while the session is
        // starting. Leaving out callback paths prevents a loop, because the target carries a
        // loginToken of its own. A signed-in user's token is ignored here.
        if (token && !token->isEmpty() && !isCallbackPath(path) && !loggedIn) {
            const QString homeserver = homeserverParameter(state, sources.defaultHomeserverUrl());
            return platform::router::locationText(kLoginSsoCallback, {{QStringLiteral("loginToken"), *token},
                                                                      {QStringLiteral("homeserverUrl"), homeserver}});
        }
        // The callback screen takes the token itself, whatever the session does.
        if (isCallbackPath(path) || settling(session))
            return std::nullopt;

        const bool isPublic = isPublicPath(path);
        if (loggedIn) {
            // Runs at each evaluation that gets this far while signed in, so the function has to
            // tolerate repeated calls.
            sources.markOnboardingSeen();
            // Signed in, "/login" leads to "/" while "/feed" stays where it is.
            return isPublic ? std::optional<QString>(QStringLiteral("/")) : std::nullopt;
        }
        if (isPublic)
            return std::nullopt;
        // Both targets are public paths, so evaluating the redirect again for them stops at the
        // check above and does not loop.
        return sources.hasSeenOnboarding() ? QStringLiteral("/login") : QStringLiteral("/onboarding");
    };
}

} // namespace tessaly::app
