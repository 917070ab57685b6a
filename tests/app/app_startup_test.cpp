/*
 * Drives the start-up sequence with steps that write their names into a list, then compares that
 * list and the captured console lines with what is expected. Single steps are swapped before run()
 * to make them late or failing. One test calls two steps of a real AppContext instead, and the
 * last three check the session lease and its gate alone: granted, waiting and failed. awaitTask
 * carries each coroutine to its end before the results are checked.
 */
#include "app/app_context.h"
#include "app/app_startup.h"
#include "app/matrix_session_gate.h"
#include "core/matrix/matrix_session_lease.h"
#include "core/providers/app_update_provider.h"
#include "core/rooms/matrix_room_service.h"
#include "core/utils/debug_console.h"
#include "platform/plugins/app_embedding.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using tessaly::app::StartupSteps;
using tessaly::core::DebugConsoleCapture;
using tessaly::core::MatrixSessionLeaseAttempt;

namespace {

// Start-up steps that only record that they ran, in order.
struct RecordingStartup {
    QStringList calls;
    // Handed out by reference from acquireSessionLease, so it has to live as long as the run.
    MatrixSessionLeaseAttempt lease;
    StartupSteps steps;

    // The steps capture this, so the object must stay where it was built: the steps of a copy
    // would still write into the first object's list.
    RecordingStartup()
    {
        // Granted before a step runs, so start-up has nothing to wait for. That is why
        // "waitingApp" has a recorder but is missing from the expected order.
        lease.grant();
        auto sync = [this](const char* name) { return [this, name] { calls << QString::fromLatin1(name); }; };
        // The inner lambda is a coroutine whose captures live in the lambda object, not in the
        // coroutine frame. Storing it in steps keeps them alive until the task has ended.
        auto async = [this](const char* name) {
            return [this, name]() -> QCoro::Task<void> {
                calls << QString::fromLatin1(name);
                co_return;
            };
        };
        auto asyncBool = [this](const char* name) {
            return [this, name]() -> QCoro::Task<bool> {
                calls << QString::fromLatin1(name);
                co_return true;
            };
        };
        steps = {
            .initializeUiBinding = sync("uiBinding"),
            .registerFontLicenses = sync("fontLicenses"),
            .installUiErrorHandler = sync("uiErrors"),
            .installSdkLogBridge = sync("sdkLog"),
            .limitImageCache = sync("imageCache"),
            .initializeConnectivity = sync("connectivity"),
            .registerRelativeTimeTexts = sync("relativeTime"),
            .initializeNotificationSettings = async("notificationSettings"),
            .initializePush = async("push"),
            .requestPushPermission = asyncBool("pushPermission"),
            .cancelBackgroundSummaryOnResume = async("cancelSummary"),
            .initializeCallKit = async("callKit"),
            .startStoreOwnership = async("storeOwnership"),
            .purgeNotificationContexts = async("purgeContexts"),
            .startUpdateChecks = sync("updateChecks"),
            .acquireSessionLease = [this]() -> MatrixSessionLeaseAttempt& {
                calls << QStringLiteral("lease");
                return lease;
            },
            .initializeMatrix = async("matrix"),
            .startRoomService = sync("roomService"),
            .loadOnboardingFlag = asyncBool("onboarding"),
            .showWaitingApp = sync("waitingApp"),
            .showRootView = sync("rootView"),
        };
    }

    void run() { tessaly::testing::awaitTask(tessaly::app::runStartup(steps)); }
};

// The co_return is never reached, but it makes this function a coroutine. The exception is
// therefore kept in the task and raised where the task is awaited, not at the call.
QCoro::Task<void> failWith(const char* what)
{
    throw std::runtime_error(what);
    co_return;
}

} // namespace

// The whole list is compared, so a step that is missing, repeated or moved fails the test just as
// a wrong name does.
TEST(AppStartupTest, RunsEveryStepInOrderAndShowsRootViewLast)
{
    DebugConsoleCapture console;
    RecordingStartup startup;
    startup.run();

    EXPECT_EQ(startup.calls,
              (QStringList{"uiBinding", "fontLicenses", "uiErrors", "sdkLog", "imageCache", "connectivity",
                           "relativeTime", "notificationSettings", "push", "pushPermission", "cancelSummary",
                           "callKit", "storeOwnership", "purgeContexts", "updateChecks", "lease", "matrix",
                           "roomService", "onboarding", "rootView"}));
    EXPECT_EQ(console.lines(),
              (QStringList{"✅ Notification settings initialized", "✅ Push notification service initialized",
                           "✅ CallKit service initialized", "🔐 Initializing Matrix service...",
                           "✅ Matrix service initialized"}));
}

// Notification settings that finish late are awaited, ones that never finish
// only until the limit. Timers fire in the order of their deadlines, so one of
// half the limit started first always fires before the limit's own.
TEST(AppStartupTest, SlowNotificationSettingsHoldStartUpForAtMostTheLimit)
{
    struct Case {
        const char* name;
        bool finishes;
        QString line;
    };
    const Case cases[] = {
        {"finishes on a later turn", true, QStringLiteral("✅ Notification settings initialized")},
        {"never finishes", false, QStringLiteral("⚠️ Notification settings init error: TimeoutException after 3000 ms")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DebugConsoleCapture console;
        RecordingStartup startup;
        // Shared with the step, which may outlive the test when it never finishes.
        auto release = std::make_shared<tessaly::testing::OnceGate>();
        // The replaced step doesn't record itself in calls, so this flag is what tells whether it
        // got past its wait.
        auto finished = std::make_shared<bool>(false);
        startup.steps.initializeNotificationSettings = [release, finished]() -> QCoro::Task<void> {
            co_await release->opens();
            *finished = true;
        };
        // Receiver of the timer below. When start-up ends before half the limit, destroying it
        // cancels the timer, whose lambda would otherwise write to locals that are gone.
        QObject context;
        QStringList callsAtHalfLimit;
        // With the 3000 ms named in the expected line, this copy of the calls is taken at 1500 ms,
        // while a step that never finishes is still being awaited.
        QTimer::singleShot(startup.steps.notificationSettingsLimit / 2, &context,
                           [&] { callsAtHalfLimit = startup.calls; });
        // A zero timer fires only once the event loop turns, so the step really suspends before
        // the gate opens.
        if (c.finishes)
            QTimer::singleShot(0, release.get(), &tessaly::testing::OnceGate::open);
        startup.run();

        EXPECT_EQ(*finished, c.finishes);
        EXPECT_TRUE(startup.calls.endsWith(QStringLiteral("rootView")));
        EXPECT_TRUE(console.contains(c.line)) << console.lines().join(u'\n').toStdString();
        // The finishing case is normally over before half the limit, which leaves its copy empty,
        // so only the other case can be judged by it.
        if (!c.finishes) {
            EXPECT_FALSE(callsAtHalfLimit.isEmpty()) << "start-up had begun at half the limit";
            EXPECT_FALSE(callsAtHalfLimit.contains(QStringLiteral("push"))) << "and was still held there";
        }
    }
}

// Each failing service leaves its console line and start-up still ends with the root view.
TEST(AppStartupTest, FailingServicesAreLoggedAndStartUpGoesOn)
{
    // An empty line or skipped means that there is nothing to check for that case. Every case must
    // still end with the root view.
    struct Case {
        const char* name;
        std::function<void(StartupSteps&)> breakIt;
        QString line;
        QString skipped; // a later call of the same step that must not run
    };
    // In the push case initializePush throws "no bus": its console line must appear and
    // "pushPermission" must not, because permission is asked for only after push has started. The
    // other cases name no call that has to be missing.
    const std::vector<Case> cases{
        {"settings", [](StartupSteps& s) { s.initializeNotificationSettings = [] { return failWith("disk"); }; },
         "⚠️ Notification settings init error: disk", {}},
        {"push", [](StartupSteps& s) { s.initializePush = [] { return failWith("no bus"); }; },
         "⚠️ Notification service init error: no bus", "pushPermission"},
        {"callkit", [](StartupSteps& s) { s.initializeCallKit = [] { return failWith("busy"); }; },
         "⚠️ CallKit init error: busy", {}},
        {"store", [](StartupSteps& s) { s.startStoreOwnership = [] { return failWith("locked"); }; },
         "⚠️ Store ownership lock error: locked", {}},
        {"matrix", [](StartupSteps& s) { s.initializeMatrix = [] { return failWith("unreadable store"); }; },
         "⚠️ Matrix init failed: unreadable store - will retry on login", {}},
        {"onboarding", [](StartupSteps& s) {
             // Expects no console line, only that the root view still comes. As in failWith, the
             // unreachable co_return is what makes the lambda a coroutine.
             s.loadOnboardingFlag = []() -> QCoro::Task<bool> { throw std::runtime_error("prefs"); co_return false; };
         }, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DebugConsoleCapture console;
        RecordingStartup startup;
        c.breakIt(startup.steps);
        startup.run();
        EXPECT_EQ(startup.calls.last(), QStringLiteral("rootView"));
        if (!c.line.isEmpty()) {
            EXPECT_TRUE(console.contains(c.line)) << console.lines().join(u'\n').toStdString();
        }
        if (!c.skipped.isEmpty()) {
            EXPECT_FALSE(startup.calls.contains(c.skipped));
        }
    }
}

// The app's own steps start the update checks and the room service that arms reminders.
TEST(AppStartupTest, TheAppsStepsStartTheUpdateChecksAndTheRoomService)
{
    tessaly::testing::TemporaryPreferences prefs;
    // A snooze of build 130 that ends an hour from now, so it is still running when the update
    // checks read it. It has to be stored before startUpdateChecks is called.
    prefs.store().setInt(QStringLiteral("app_update_snoozed_build_code"), 130);
    prefs.store().setInt(QStringLiteral("app_update_snoozed_until_ms"),
                         QDateTime::currentDateTime().addSecs(3600).toMSecsSinceEpoch());
    // Declared before the context, which is given pointers to both, so that they are destroyed
    // after it.
    QQmlEngine engine;
    QQuickWindow window;
    const tessaly::plugins::AppEmbedding embedding{&engine, &window};
    tessaly::app::AppContext context(embedding);
    const StartupSteps steps = context.startupSteps();

    auto& updates = tessaly::app::AppRoot::instance()->providers().read(tessaly::core::appUpdateProvider);
    // Shows that building the context restores nothing. The 130 seen below can then only come from
    // startUpdateChecks.
    ASSERT_FALSE(updates.value().snoozedBuildCode);
    steps.startUpdateChecks();
    EXPECT_EQ(updates.value().snoozedBuildCode, 130) << "monitoring restores the stored snooze first";

    // An earlier test of the process may have started it: then the step keeps that one.
    tessaly::core::MatrixRoomService* const before = tessaly::core::MatrixRoomService::existing();
    steps.startRoomService();
    ASSERT_TRUE(tessaly::core::MatrixRoomService::existing());
    // With no earlier service there is nothing to compare, and the check above that one now exists
    // is enough.
    if (before) {
        EXPECT_EQ(tessaly::core::MatrixRoomService::existing(), before);
    }
}

// The addresses are compared, not the values: both calls must return the very same attempt. The
// gate then has to run its step without ever calling the waiting callback.
TEST(MatrixSessionLeaseTest, DesktopLeaseIsOneAttemptGrantedAtOnce)
{
    auto& first = tessaly::core::acquireMatrixSessionLease();
    auto& second = tessaly::core::acquireMatrixSessionLease();
    EXPECT_EQ(&first, &second);
    EXPECT_FALSE(first.waiting());

    bool ran = false;
    bool waitingShown = false;
    tessaly::testing::awaitTask(tessaly::app::runMatrixSessionGate(
        [&]() -> QCoro::Task<void> { ran = true; co_return; }, first, [&] { waitingShown = true; }));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(waitingShown);
}

TEST(MatrixSessionGateTest, ShowsTheWaitingAppOnceWhileTheLeaseIsHeldElsewhere)
{
    MatrixSessionLeaseAttempt attempt;
    // Set before the gate starts, so the gate finds the lease already waiting and must show the
    // waiting app without seeing a change first.
    attempt.setWaiting(true);
    int waitingShown = 0;
    bool ran = false;
    // Fires from the event loop while the gate is waiting. The state is set to true again, to
    // false and back to true, so a gate that showed the waiting app at each change would count
    // more than the single time expected below. The grant comes last and lets the step run.
    QTimer::singleShot(20, &attempt, [&] {
        attempt.setWaiting(true);
        attempt.setWaiting(false);
        attempt.setWaiting(true);
        EXPECT_FALSE(ran); // the step waits for the lease
        attempt.grant();
    });
    tessaly::testing::awaitTask(tessaly::app::runMatrixSessionGate(
        [&]() -> QCoro::Task<void> { ran = true; co_return; }, attempt, [&] { ++waitingShown; }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(waitingShown, 1);
}

// The attempt has failed before the gate looks at it. The stored exception must come out through
// the awaited task with its type intact, and the step must not have run.
TEST(MatrixSessionGateTest, AFailedLeaseIsRaisedAndTheStepNeverRuns)
{
    MatrixSessionLeaseAttempt attempt;
    attempt.fail(std::make_exception_ptr(std::runtime_error("lease lost")));
    bool ran = false;
    EXPECT_THROW(tessaly::testing::awaitTask(tessaly::app::runMatrixSessionGate(
                     [&]() -> QCoro::Task<void> { ran = true; co_return; }, attempt, [] {})),
                 std::runtime_error);
    EXPECT_FALSE(ran);
}
