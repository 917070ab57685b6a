#pragma once

#include "core/matrix/backup_request_limiter.h"
#include "core/matrix/key_upload_cooldown.h"
#include "platform/http/http_transport.h"

#include <QElapsedTimer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tessaly::core {

// A key-backup download for a session that has been closed or replaced.
class BackupOwnerInactive : public std::logic_error {
public:
    BackupOwnerInactive() : std::logic_error("Backup request owner is no longer active") { }
};

// The transport every request of a Matrix client goes through: a time-out
// per endpoint, plain http for loopback development servers, the
// encryption core's guards on key uploads, key-backup downloads and
// verification messages, and one log line per request.
class LocalHttpInterceptor : public platform::http::HttpTransport {
public:
    using SessionCheck = std::function<bool()>;
    using TrustedHomeserver = KeyUploadCooldown::TrustedHomeserver;

    // Without isCurrentSession the owner always counts as current; without
    // trustedHomeserver no request counts as a key upload. The clock times
    // the cooldown and the backup download slots.
    explicit LocalHttpInterceptor(std::shared_ptr<platform::http::HttpTransport> inner,
                                  SessionCheck isCurrentSession = {}, TrustedHomeserver trustedHomeserver = {},
                                  std::shared_ptr<GuardClock> clock = GuardClock::system());
    LocalHttpInterceptor(const LocalHttpInterceptor&) = delete;
    LocalHttpInterceptor& operator=(const LocalHttpInterceptor&) = delete;

    QCoro::Task<platform::http::HttpResponse> send(platform::http::HttpRequest request) override;
    void close() override;

    static std::chrono::milliseconds resolveRequestTimeout(const QUrl& url, const QByteArray& method);
    static bool isExpectedDiscoveryProbe(const QUrl& url);
    // A failure of the connection rather than an answer of the server.
    static bool isTransientNetworkFailure(const std::exception& error);
    // A request its caller gave up on (a client switch, a sign-out): neither
    // an outage nor an error.
    static bool isCancelledByCaller(const std::exception& error);
    static bool isTransientNetworkFailure(const QString& errorText);

private:
    struct Call;

    QCoro::Task<platform::http::HttpResponse> dispatch(platform::http::HttpRequest request, bool ownedBackup);
    QCoro::Task<platform::http::HttpResponse> dispatchOwned(platform::http::HttpRequest request);
    void requireActiveOwner() const;
    void answered(const Call& call, int status, const QByteArray& body);
    void failed(const Call& call, const std::exception_ptr& error);
    bool takesBackupLogLine();

    std::shared_ptr<platform::http::HttpTransport> inner_;
    SessionCheck isCurrentSession_;
    KeyUploadCooldown cooldown_;
    BackupRequestLimiter limiter_;
    bool closed_ = false;
    QElapsedTimer backupLogWindow_;
    int backupLogCount_ = 0;
};

} // namespace tessaly::core
