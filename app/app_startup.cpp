#include "app/app_startup.h"

#include "app/matrix_session_gate.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/with_timeout.h"

namespace tessaly::app {
namespace {

using core::debugConsole;

QString describe(const std::exception& e) { return QString::fromUtf8(e.what()); }

QCoro::Task<void> initializePushSteps(const StartupSteps& steps)
{
    try {
        co_await steps.initializePush();
        co_await steps.requestPushPermission();
        core::spawn(steps.cancelBackgroundSummaryOnResume());
        debugConsole(QStringLiteral("✅ Push notification service initialized"));
    } catch (const std::exception& e) {
        debugConsole(QStringLiteral("⚠️ Notification service init error: ") + describe(e));
    }
}

QCoro::Task<void> startMatrixSession(std::function<QCoro::Task<void>()> initializeMatrix)
{
    debugConsole(QStringLiteral("🔐 Initializing Matrix service..."));
    try {
        co_await initializeMatrix();
        debugConsole(QStringLiteral("✅ Matrix service initialized"));
    } catch (const std::exception& e) {
        debugConsole(QStringLiteral("⚠️ Matrix init failed: ") + describe(e) +
                     QStringLiteral(" - will retry on login"));
    }
}

} // namespace

QCoro::Task<void> runStartup(StartupSteps steps)
{
    // Steps 1-8 have no failure path: an error there is the zone's.
    steps.initializeUiBinding();
    steps.registerFontLicenses();
    steps.installUiErrorHandler();
    steps.installSdkLogBridge();
    steps.limitImageCache();
    steps.initializeConnectivity();
    steps.registerRelativeTimeTexts();

    try {
        co_await core::awaitWithin(steps.initializeNotificationSettings, steps.notificationSettingsLimit);
        debugConsole(QStringLiteral("✅ Notification settings initialized"));
    } catch (const std::exception& e) {
        debugConsole(QStringLiteral("⚠️ Notification settings init error: ") + describe(e));
    }

    co_await initializePushSteps(steps);

    try {
        co_await steps.initializeCallKit();
        debugConsole(QStringLiteral("✅ CallKit service initialized"));
    } catch (const std::exception& e) {
        debugConsole(QStringLiteral("⚠️ CallKit init error: ") + describe(e));
    }

    try {
        co_await steps.startStoreOwnership();
    } catch (const std::exception& e) {
        debugConsole(QStringLiteral("⚠️ Store ownership lock error: ") + describe(e));
    }

    core::spawn(steps.purgeNotificationContexts());
    // Before any view: the update prompt only shows what the checks found.
    steps.startUpdateChecks();

    co_await runMatrixSessionGate([init = steps.initializeMatrix] { return startMatrixSession(init); },
                                  steps.acquireSessionLease(), steps.showWaitingApp);
    // It follows every session from here on and arms the reminders each one holds.
    steps.startRoomService();

    try {
        co_await steps.loadOnboardingFlag();
    } catch (...) {
        // The redirect then treats the flag as unset.
    }

    steps.showRootView();
}

} // namespace tessaly::app
