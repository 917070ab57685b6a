#pragma once

#include "core/services/app_update_state.h"

#include <QCoroTask>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>

namespace tessaly::platform::http {
class HttpTransport;
}

namespace tessaly::core {

// Tells the user that a newer build exists and opens its download link.
class AppUpdateService : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    using UrlOpener = std::function<bool(const QUrl&)>;

    AppUpdateService(std::shared_ptr<platform::http::HttpTransport> http, QString updateBaseUrl, Clock clock,
                     UrlOpener openUrl);

    const AppUpdateState& state() const { return state_; }
    QCoro::Task<AppUpdateCheckResult> checkForUpdate(bool userInitiated = false);
    QCoro::Task<bool> applyUpdate();
    void snoozeCurrentUpdate();
    void restoreSnoozeFromPrefs();
    void clearSnooze();
    void dispose() { disposed_ = true; }

Q_SIGNALS:
    void changed();

private:
    void setState(AppUpdateState next);
    void finishCheck(std::optional<PlatformReleaseInfo> release, std::optional<QString> errorMessage);
    QCoro::Task<bool> installerMatches(QUrl url, QString sha256);

    std::shared_ptr<platform::http::HttpTransport> http_;
    QString updateBaseUrl_;
    Clock clock_;
    UrlOpener openUrl_;
    AppUpdateState state_;
    bool disposed_ = false;
};

} // namespace tessaly::core
