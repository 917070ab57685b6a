/*
 * Runs the start-up steps as one coroutine, waiting for each asynchronous step except two that are
 * spawned to run alongside. Failures of the awaited services are caught, so the sequence still
 * reaches the root view, while the synchronous steps have no such guard. Trace marks separate the
 * stages.
 */
#include "app/app_startup.h"

#include "app/matrix_session_gate.h"
#include "core/services/guarded_zone.h"
#include "core/services/startup_trace.h"
#include "core/utils/debug_console.h"
#include "core/utils/with_timeout.h"

namespace tessaly::app {
namespace {

using core::debugConsole;

QString describe(const std::exception& e) { return QString::fromUtf8(e.what()); }

void traceStep(const char* step) { core::StartupTrace::mark(QLatin1String(step)); }

// The reference stays valid because runStartup awaits this task while its own copy of the steps is
// alive.
QCoro::Task<void> initializePushSteps(const StartupSteps& steps)
{
    try {
        co_await steps.initializePush();
        // A throw from initializePush skips this and the summary clean-up. The answer is ignored:
        // a refusal does not hold up start-up.
        co_await steps.requestPushPermission();
        core::spawn(steps.cancelBackgroundSummaryOnResume());
        debugConsole(QStringLiteral("✅ Push notification service initialized"));
    } catch (const std::exception& e) {
        debugConsole(QStringLiteral("⚠️ Notification service init error: ") + describe(e));
    }
}

// Takes the function by value so that the coroutine's frame owns it while suspended. A failure
// ends here as a log line, and the gate sees a task that finished normally.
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
    traceStep("initializeUiBinding");
    steps.registerFontLicenses();
    traceStep("registerFontLicenses");
    steps.installUiErrorHandler();
    traceStep("installUiErrorHandler");
    steps.installSdkLogBridge();
    traceStep("installSdkLogBridge");
    steps.limitImageCache();
    traceStep("limitImageCache");
    steps.initializeConnectivity();
    traceStep("initializeConnectivity");
    steps.registerRelativeTimeTexts();
    traceStep("registerRelativeTimeTexts");

    try {
        // The wait is bounded by the limit, 3000 ms by default, so slow settings cannot hold up
        // the steps behind them.
        co_await core::awaitWithin(steps.initializeNotificationSettings, steps.notificationSettingsLimit);
        debugConsole(QStringLiteral("✅ Notification settings initialized"));
    } catch (const std::exception& e) {
        debugConsole(QStringLiteral("⚠️ Notification settings init error: ") + describe(e));
    }
    traceStep("initializeNotificationSettings");

    co_await initializePushSteps(steps);
    traceStep("initializePush");

    try {
        co_await steps.initializeCallKit();
        debugConsole(QStringLiteral("✅ CallKit service initialized"));
    } catch (const std::exception& e) {
        debugConsole(QStringLiteral("⚠️ CallKit init error: ") + describe(e));
    }
    traceStep("initializeCallKit");

    try {
        co_await steps.startStoreOwnership();
    } catch (const std::exception& e) {
        debugConsole(QStringLiteral("⚠️ Store ownership lock error: ") + describe(e));
    }
    traceStep("startStoreOwnership");

    core::spawn(steps.purgeNotificationContexts());
    // Before any view: the update prompt only shows what the checks found.
    steps.startUpdateChecks();
    traceStep("startUpdateChecks");

    // The step is copied into the lambda, so the initialiser does not refer back to this frame.
    std::function<QCoro::Task<void>()> initialize = [init = steps.initializeMatrix] {
        return startMatrixSession(init);
    };
    // Everything below waits for the gate to finish, so the room service and the root view never
    // start ahead of it.
    co_await runMatrixSessionGate(std::move(initialize), steps.acquireSessionLease(), steps.showWaitingApp);
    traceStep("initializeMatrix");
    // It follows every session from here on and arms the reminders each one holds.
    steps.startRoomService();
    traceStep("startRoomService");

    try {
        // The value is dropped; the await makes sure that the load has ended before the root view
        // appears.
        co_await steps.loadOnboardingFlag();
    } catch (...) {
        // The redirect then treats the flag as unset.
    }
    traceStep("loadOnboardingFlag");

    steps.showRootView();
    traceStep("showRootView");
}

} // namespace tessaly::app
