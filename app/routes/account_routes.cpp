/*
 * Builds the routes for sign-in, registration, device verification and key recovery. Screens with
 * constant or path parameters are declared in place with screenRoute(), while routes that depend
 * on the query or the extra name one of the page functions here through builderRoute(). Such a
 * function turns the router state into a parameter map for a screen, and in one case also chooses
 * the screen. Several screens can be reached by more than one path, not always with the same
 * parameters.
 */
#include "app/routes/app_routes.h"
#include "app/routes/route_pages.h"
#include "app/session_redirect.h"
#include "core/matrix/matrix_service.h"
#include "core/security/verification_coordinator.h"

#include <memory>

namespace tessaly::app::routes {
namespace {

using namespace Qt::StringLiterals;
using Coordinator = std::shared_ptr<core::VerificationCoordinator>;

Page ssoCallbackPage(const RouterState& state, const ViewContext&)
{
    QVariantMap parameters{
        {u"homeserverUrl"_s, homeserverParameter(state, core::MatrixService::defaultHomeserverUrl())}};
    insertIfPresent(parameters, u"loginToken"_s, loginTokenParameter(state));
    return screenPage(state, u"SsoCallbackScreen"_s, parameters);
}

// A coordinator or a device id from the extra; nothing for any other extra.
QVariantMap verificationParameters(const QVariant& extra)
{
    // The pointer is tested as well as the type, so an extra holding a null coordinator does not
    // count as one. The extra is passed on as it came, and the copy in the map shares ownership of
    // the coordinator.
    if (const auto coordinator = extraAs<Coordinator>(extra); coordinator && *coordinator)
        return {{u"coordinator"_s, extra}};
    if (const auto deviceId = extraAs<QString>(extra))
        return {{u"deviceId"_s, *deviceId}};
    return {};
}

Page deviceVerificationPage(const RouterState& state, const ViewContext&)
{
    const QVariantMap parameters = verificationParameters(state.extra);
    // An empty map means that the extra named neither a coordinator nor a device, so the general
    // screen opens; with either of them the emoji screen opens directly.
    if (parameters.isEmpty())
        return screenPage(state, u"DeviceVerificationScreen"_s);
    return screenPage(state, u"DeviceVerificationEmojiScreen"_s, parameters);
}

Page verifyQrPage(const RouterState& state, const ViewContext&)
{
    // Unlike deviceVerificationPage(), this opens the same screen with or without a usable extra;
    // the map is then simply empty.
    return screenPage(state, u"DeviceVerificationQrScreen"_s, verificationParameters(state.extra));
}

int restoreTab(const std::optional<QString>& tab)
{
    // An empty optional equals no string, so a missing tab ends at 0, as does an unknown or
    // differently cased one: "devices" and "2" give 2, "Devices" gives 0.
    if (tab == u"devices"_s || tab == u"2"_s)
        return 2;
    if (tab == u"passphrase"_s || tab == u"1"_s)
        return 1;
    return 0;
}

Page recoveryKeyRestorePage(const RouterState& state, const ViewContext&)
{
    return screenPage(state, u"RecoveryKeyRestoreScreen"_s,
                      {{u"initialTabIndex"_s, restoreTab(state.queryParameter(u"tab"_s))}});
}

Page registerPage(const RouterState& state, const ViewContext&)
{
    QVariantMap parameters;
    insertIfPresent(parameters, u"homeserver"_s, state.queryParameter(u"homeserver"_s));
    return screenPage(state, u"RegisterScreen"_s, parameters);
}

} // namespace

RouteList accountRoutes()
{
    // Two of the /security paths ignore what their counterparts read.
    // /security/device-verification opens the general screen whatever the extra holds, and
    // /security/recovery-key-restore starts on tab 0, where /recovery-key-restore?tab=passphrase
    // starts on tab 1. /login and /add-account share a screen and differ in the addAccount value,
    // so a change to that screen affects both.
    RouteList routes{
        builderRoute(u"/sso-callback"_s, u"sso-callback"_s, ssoCallbackPage),
        builderRoute(u"/login/sso-callback"_s, u"login-sso-callback"_s, ssoCallbackPage),
        screenRoute(u"/onboarding"_s, u"OnboardingScreen"_s, {.name = u"onboarding"_s}),
        screenRoute(u"/login"_s, u"LoginScreen"_s, {.name = u"login"_s, .parameters = {{u"addAccount"_s, false}}}),
        // Signing in a further account while one is signed in; pushed by the account switcher.
        screenRoute(u"/add-account"_s, u"LoginScreen"_s, {.name = u"add-account"_s, .parameters = {{u"addAccount"_s, true}}}),
        screenRoute(u"/qr-login"_s, u"QrLoginScreen"_s, {.name = u"qr-login"_s}),
        screenRoute(u"/qr-scanner"_s, u"QrScannerScreen"_s, {.name = u"qr-scanner"_s}),
        builderRoute(u"/register"_s, u"register"_s, registerPage),
        screenRoute(u"/forgot-password"_s, u"ForgotPasswordScreen"_s, {.name = u"forgot-password"_s}),
        screenRoute(u"/verify"_s, u"VerifyAccountScreen"_s, {.name = u"verify"_s}),
        screenRoute(u"/matrix-login"_s, u"MatrixLoginScreen"_s, {.name = u"matrix-login"_s}),

        screenRoute(u"/e2ee-setup"_s, u"E2EESetupScreen"_s, {.name = u"e2ee-setup"_s}),
        screenRoute(u"/security/e2ee-setup"_s, u"E2EESetupScreen"_s),
        builderRoute(u"/device-verification"_s, u"device-verification"_s, deviceVerificationPage),
        screenRoute(u"/security/device-verification"_s, u"DeviceVerificationScreen"_s),
        screenRoute(u"/verify-device/:deviceId"_s, u"DeviceVerificationEmojiScreen"_s,
                    {.name = u"verify-device"_s, .fromPath = {{u"deviceId"_s, u"deviceId"_s}}}),
        builderRoute(u"/security/verify-qr"_s, {}, verifyQrPage),
        screenRoute(u"/recovery-key-setup"_s, u"RecoveryKeySetupScreen"_s, {.name = u"recovery-key-setup"_s}),
        screenRoute(u"/security/recovery-key-setup"_s, u"RecoveryKeySetupScreen"_s),
        builderRoute(u"/recovery-key-restore"_s, u"recovery-key-restore"_s, recoveryKeyRestorePage),
        screenRoute(u"/security/recovery-key-restore"_s, u"RecoveryKeyRestoreScreen"_s,
                    {.parameters = {{u"initialTabIndex"_s, 0}}}),
        screenRoute(u"/security/recovery-key-display"_s, u"RecoveryKeyDisplayScreen"_s,
                    {.parameters = {{u"flag"_s, false}}}),
        screenRoute(u"/security/cross-signing"_s, u"BootstrapCrossSigningScreen"_s),
        screenRoute(u"/profile/settings/bootstrap-cross-signing"_s, u"BootstrapCrossSigningScreen"_s),
    };
    // These paths are aliases of one screen and carry neither a name nor parameters; a further
    // alias needs only an entry in this list.
    for (const QString& path : {u"/settings/sessions"_s, u"/security/session-management"_s, u"/sessions"_s,
                                u"/devices"_s, u"/settings/devices"_s})
        routes << screenRoute(path, u"SessionManagementScreen"_s);
    return routes;
}

} // namespace tessaly::app::routes
