#pragma once

#include "core/services/app_update_state.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

namespace tessaly::platform {
enum class AppLifecycleState;
}
namespace tessaly::platform::http {
class HttpTransport;
}

namespace tessaly::core {

// When the automatic checks run once monitoring has started.
struct AppUpdateSchedule {
    std::chrono::milliseconds firstCheck{5000};
    std::chrono::milliseconds period{900000};
};

// Tells the user that a newer build exists and opens its download link; an
// installer with a checksum is downloaded, checked and opened as that very file.
// The manifest comes only from an https address (or plain http on this machine).
class AppUpdateService : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    using UrlOpener = std::function<QCoro::Task<bool>(QUrl)>;

    using Schedule = AppUpdateSchedule;

    // The largest installer fetched to compare with the manifest's checksum.
    static constexpr qint64 kMaxCheckedInstallerBytes = 256LL * 1024 * 1024;

    AppUpdateService(std::shared_ptr<platform::http::HttpTransport> http, QString updateBaseUrl, Clock clock,
                     UrlOpener openUrl, Schedule schedule = {},
                     qint64 maxCheckedInstallerBytes = kMaxCheckedInstallerBytes);

    const AppUpdateState& state() const { return state_; }
    // The moment the service judges snoozes by.
    QDateTime now() const { return clock_(); }
    // Automatic checks share the one in flight; a user's check always starts anew.
    QCoro::Task<AppUpdateCheckResult> checkForUpdate(bool userInitiated = false);
    QCoro::Task<bool> applyUpdate();
    void snoozeCurrentUpdate();
    void restoreSnoozeFromPrefs();
    void clearSnooze();
    // Checks a little after start-up, then periodically and on returning to
    // the foreground. Once per service.
    void startLifecycleMonitoring();
    void onLifecycleStateChanged(platform::AppLifecycleState state);
    void dispose();

Q_SIGNALS:
    void changed();

private:
    struct InFlightCheck;

    void setState(AppUpdateState next);
    QCoro::Task<AppUpdateCheckResult> performCheck(bool userInitiated);
    void finishCheck(std::optional<PlatformReleaseInfo> release, bool succeeded, std::optional<QString> errorMessage);
    // The downloaded installer as a local file when its checksum matches.
    QCoro::Task<std::optional<QUrl>> verifiedInstaller(QUrl url, QString sha256);
    void runAutomaticCheck();
    bool isServed() const { return !updateBaseUrl_.isEmpty(); }

    std::shared_ptr<platform::http::HttpTransport> http_;
    QString updateBaseUrl_;
    Clock clock_;
    UrlOpener openUrl_;
    Schedule schedule_;
    qint64 maxCheckedInstallerBytes_;
    AppUpdateState state_;
    std::shared_ptr<InFlightCheck> inFlight_;
    QTimer firstCheckTimer_;
    QTimer periodicTimer_;
    QMetaObject::Connection lifecycleConnection_;
    bool monitoring_ = false;
    bool disposed_ = false;
};

} // namespace tessaly::core
