#pragma once

#include "core/matrix/homeserver_capabilities.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tessaly::platform::http {
class HttpTransport;
}

namespace tessaly::core {

class PendingCapabilityProbe;

// Asks a homeserver what it supports (registration, login flows, account
// capabilities, auth metadata) with four best-effort probes at once, keeps
// the merged answer per homeserver and requester for 15 minutes and lets
// concurrent callers share one running probe. UI thread only.
class HomeserverCapabilityService {
public:
    using Clock = std::function<QDateTime()>;

    static constexpr std::chrono::seconds cacheLifetime{900};
    static constexpr std::chrono::milliseconds defaultProbeTimeout{10000};

    static HomeserverCapabilityService& instance();

    HomeserverCapabilityService();
    HomeserverCapabilityService(std::unique_ptr<platform::http::HttpTransport> transport, Clock clock,
                                std::chrono::milliseconds probeTimeout = defaultProbeTimeout);
    ~HomeserverCapabilityService();
    HomeserverCapabilityService(const HomeserverCapabilityService&) = delete;
    HomeserverCapabilityService& operator=(const HomeserverCapabilityService&) = delete;

    // Requester is the user id, or "anonymous". Raises only when an answer
    // cannot be decoded in the charset it declares.
    QCoro::Task<HomeserverCapabilities> discover(QUrl homeserver, QString requester, bool forceRefresh,
                                                 std::optional<QString> accessToken = std::nullopt);
    // Forgets the requester's results; its running probes finish uncached.
    void invalidate(const QString& requester);
    void invalidateAll();

    // https unless http(s) is given; the path ends in exactly one "/".
    static QUrl normalize(const QUrl& address);
    static QString cacheKey(const QUrl& address, const QString& requester);
    // Only https, or http to a loopback host.
    static bool canSendBearerToken(const QUrl& address);

private:
    struct CacheEntry {
        HomeserverCapabilities capabilities;
        QDateTime storedAt;

        bool isExpired(const QDateTime& now) const;
    };

    std::shared_ptr<PendingCapabilityProbe> start(const QString& key, const QUrl& base, const QString& accessToken);
    QCoro::Task<void> runProbe(std::shared_ptr<PendingCapabilityProbe> probe, QString key, QUrl base,
                               QString accessToken);
    QCoro::Task<HomeserverCapabilities> probeAll(QUrl base, QString accessToken);
    bool generationsUnchanged(const QString& key, int keyGeneration, int globalGeneration) const;

    std::unique_ptr<platform::http::HttpTransport> transport_;
    Clock clock_;
    std::chrono::milliseconds probeTimeout_;
    std::map<QString, CacheEntry> cache_;
    std::map<QString, int> keyGenerations_;
    int globalGeneration_ = 0;
    std::map<QString, std::shared_ptr<PendingCapabilityProbe>> inFlight_;
};

} // namespace tessaly::core
