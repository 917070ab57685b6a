#pragma once

#include <QCoroTask>
#include <chrono>
#include <functional>

namespace tessaly::core {
class MatrixSessionLeaseAttempt;
}

namespace tessaly::app {

// The start-up steps, in the order they run. Each is a seam so that tests can
// watch the order and make a step slow or failing.
struct StartupSteps {
    std::function<void()> initializeUiBinding;
    std::function<void()> registerFontLicenses;
    std::function<void()> installUiErrorHandler;
    std::function<void()> installSdkLogBridge;
    std::function<void()> limitImageCache;
    std::function<void()> initializeConnectivity;
    std::function<void()> registerRelativeTimeTexts;
    std::function<QCoro::Task<void>()> initializeNotificationSettings;
    std::function<QCoro::Task<void>()> initializePush;
    std::function<QCoro::Task<bool>()> requestPushPermission;
    std::function<QCoro::Task<void>()> cancelBackgroundSummaryOnResume;
    std::function<QCoro::Task<void>()> initializeCallKit;
    std::function<QCoro::Task<void>()> startStoreOwnership;
    std::function<QCoro::Task<void>()> purgeNotificationContexts;
    std::function<void()> startUpdateChecks;
    std::function<core::MatrixSessionLeaseAttempt&()> acquireSessionLease;
    std::function<QCoro::Task<void>()> initializeMatrix;
    std::function<void()> startRoomService;
    std::function<QCoro::Task<bool>()> loadOnboardingFlag;
    std::function<void()> showWaitingApp;
    std::function<void()> showRootView;

    std::chrono::milliseconds notificationSettingsLimit{3000};
};

// Runs every step; no service failure stops it, and the root view is shown last.
QCoro::Task<void> runStartup(StartupSteps steps);

} // namespace tessaly::app
