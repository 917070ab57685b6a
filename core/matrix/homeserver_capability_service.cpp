/*
 * Finds out what a homeserver supports by sending it four HTTP requests and folding their answers
 * into one HomeserverCapabilities. discover serves a call from cache_, from a probe already listed
 * in inFlight_, or from a new one that start launches. runProbe works detached from its callers:
 * it stores a cacheable result, drops its inFlight_ entry and wakes the waiters through the shared
 * PendingCapabilityProbe. Generation counters link invalidation to running probes, so an answer
 * requested before an invalidation does not enter the cache after it.
 */
#include "core/matrix/homeserver_capability_service.h"

#include "core/matrix/homeserver_capability_probes.h"
#include "core/utils/copy_of.h"
#include "core/utils/debug_console.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/http/loopback_host.h"

#include <QCoroSignal>
#include <QObject>

namespace tessaly::core {

using capability_probes::ProbeResponse;
using platform::http::HttpError;
using platform::http::HttpRequest;
using platform::http::HttpResponse;
using platform::http::HttpTransport;

// One running probe, shared by every caller of its key.
class PendingCapabilityProbe : public QObject {
    Q_OBJECT
public:
    // Tells a caller that comes after finished() not to wait for it: the signal is emitted once,
    // and a wait begun later would not end.
    bool done = false;
    std::optional<HomeserverCapabilities> result;
    // Once done is true, either result or error is set, so a reader that finds no error may
    // dereference result.
    std::exception_ptr error;

    void finish(std::optional<HomeserverCapabilities> value, std::exception_ptr failure)
    {
        // The fields are filled before the signal because a waiting discover reads them as soon as
        // it resumes.
        done = true;
        result = std::move(value);
        error = std::move(failure);
        Q_EMIT finished();
    }

Q_SIGNALS:
    void finished();
};

namespace {

QString errorTypeName(const HttpError& error)
{
    switch (error.kind()) {
    case HttpError::Kind::Network: return QStringLiteral("HttpError(Network)");
    case HttpError::Kind::TimedOut: return QStringLiteral("HttpError(TimedOut)");
    case HttpError::Kind::Cancelled: return QStringLiteral("HttpError(Cancelled)");
    case HttpError::Kind::TooLarge: return QStringLiteral("HttpError(TooLarge)");
    case HttpError::Kind::Status: break;
    }
    return QStringLiteral("HttpError(Status)");
}

ProbeResponse probeResponseOf(int status, QByteArray body, const platform::http::HttpHeaders& headers)
{
    return ProbeResponse{status, std::move(body),
                         platform::http::findHeader(headers, "content-type").value_or(QByteArray()),
                         platform::http::findHeader(headers, "retry-after")};
}

// Every failure to get an answer is only noted on the console.
QCoro::Task<std::optional<ProbeResponse>> send(HttpTransport& transport, QByteArray method, QUrl url,
                                               QString accessToken, QByteArray body,
                                               std::chrono::milliseconds timeout)
{
    HttpRequest request{method, url};
    request.header("Accept", "application/json");
    if (!body.isEmpty()) {
        request.header("Content-Type", "application/json");
        request.body = body;
    }
    if (!accessToken.isEmpty() && HomeserverCapabilityService::canSendBearerToken(url))
        request.header("Authorization", "Bearer " + accessToken.toUtf8());
    request.timeout = timeout;

    std::optional<ProbeResponse> answer;
    QString failure;
    try {
        const HttpResponse response = co_await transport.send(request);
        answer = probeResponseOf(response.status, response.body, response.headers);
    } catch (const HttpError& error) {
        // A status error carries a full reply, and such replies matter here: a Matrix server
        // answers a register request without auth data with 401 and its list of flows.
        if (error.kind() == HttpError::Kind::Status)
            answer = probeResponseOf(error.status(), error.body(), error.headers());
        else
            failure = errorTypeName(error);
    } catch (...) {
        // A failed transfer does not leave the coroutine as an exception, so one dead probe does
        // not take the other three with it.
        failure = QStringLiteral("unknown error");
    }
    if (!answer)
        debugConsole(QStringLiteral("⚠️ [HomeserverCapability] probe ") + url.path() + QStringLiteral(" thất bại: ")
                     + failure);
    co_return answer;
}

bool isCacheable(const HomeserverCapabilities& result)
{
    const bool knowsSomething = result.registrationEnabled || result.loginFlowsAvailable
        || result.changePasswordEnabled || result.authMetadataSupported;
    // A rate-limited result, one with a failed metadata probe or an empty one stays out of the
    // cache, so the next discover probes again instead of repeating it for 900 seconds.
    return !result.retryAfter && !result.authMetadataProbeFailed && knowsSomething;
}

bool endsWithRequester(const QString& key, const QString& requester)
{
    // The separator is part of the comparison: without it requester "bob" would also match a key
    // ending in "|jimbob".
    return key.endsWith(QLatin1Char('|') + requester);
}

} // namespace

HomeserverCapabilityService& HomeserverCapabilityService::instance()
{
    static HomeserverCapabilityService service;
    return service;
}

HomeserverCapabilityService::HomeserverCapabilityService()
    : HomeserverCapabilityService(std::make_unique<platform::http::HttpClient>(), &QDateTime::currentDateTimeUtc)
{
}

HomeserverCapabilityService::HomeserverCapabilityService(std::unique_ptr<HttpTransport> transport, Clock clock,
                                                         std::chrono::milliseconds probeTimeout)
    : transport_(std::move(transport)), clock_(std::move(clock)), probeTimeout_(probeTimeout)
{
}

HomeserverCapabilityService::~HomeserverCapabilityService() = default;

bool HomeserverCapabilityService::CacheEntry::isExpired(const QDateTime& now) const
{
    // 900 seconds are 900000 ms; an entry of exactly that age is still served, one of 900001 ms is
    // not.
    return storedAt.msecsTo(now) > std::chrono::milliseconds(cacheLifetime).count();
}

QUrl HomeserverCapabilityService::normalize(const QUrl& address)
{
    QUrl url = address;
    const QString scheme = address.scheme();
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) {
        QString text = address.toString();
        while (text.startsWith(QLatin1Char('/')))
            text.remove(0, 1);
        url = QUrl(QStringLiteral("https://") + text);
    }
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // The final slash matters to probeAll, which resolves relative paths against this URL: a base
    // path "/hs/" gives "/hs/_matrix/...", whereas without the slash "hs" would be replaced.
    url.setPath(path + QLatin1Char('/'), QUrl::TolerantMode);
    return url;
}

QString HomeserverCapabilityService::cacheKey(const QUrl& address, const QString& requester)
{
    return normalize(address).toString() + QLatin1Char('|') + requester;
}

bool HomeserverCapabilityService::canSendBearerToken(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    return scheme == QStringLiteral("https")
        || (scheme == QStringLiteral("http") && platform::http::isLoopbackHost(address));
}

QCoro::Task<HomeserverCapabilities> HomeserverCapabilityService::discover(QUrl homeserver, QString requester,
                                                                          bool forceRefresh,
                                                                          std::optional<QString> accessToken)
{
    const QString key = cacheKey(homeserver, requester);
    // forceRefresh skips the cache but still joins a probe that is already running for the key; a
    // joining caller's accessToken goes unused.
    if (!forceRefresh) {
        const auto cached = cache_.find(key);
        if (cached != cache_.end() && !cached->second.isExpired(clock_()))
            co_return copyOf(cached->second.capabilities);
    }
    std::shared_ptr<PendingCapabilityProbe> probe;
    if (const auto running = inFlight_.find(key); running != inFlight_.end())
        probe = running->second;
    else
        probe = start(key, normalize(homeserver), accessToken.value_or(QString()));
    // The probe can be over before start returns if no request had to suspend. The local
    // shared_ptr keeps it alive although runProbe drops it from inFlight_ before finishing.
    if (!probe->done)
        co_await qCoro(probe.get(), &PendingCapabilityProbe::finished);
    if (probe->error)
        std::rethrow_exception(probe->error);
    co_return copyOf(*probe->result);
}

void HomeserverCapabilityService::invalidate(const QString& requester)
{
    std::erase_if(cache_, [&requester](const auto& entry) { return endsWithRequester(entry.first, requester); });
    std::erase_if(inFlight_, [this, &requester](const auto& entry) {
        if (!endsWithRequester(entry.first, requester))
            return false;
        // The raised count makes the running probe fail its check before caching. With its entry
        // gone the next discover starts afresh, while callers already waiting still get their
        // answer.
        ++keyGenerations_[entry.first];
        return true;
    });
}

void HomeserverCapabilityService::invalidateAll()
{
    cache_.clear();
    ++globalGeneration_;
    inFlight_.clear();
}

std::shared_ptr<PendingCapabilityProbe> HomeserverCapabilityService::start(const QString& key, const QUrl& base,
                                                                           const QString& accessToken)
{
    auto probe = std::make_shared<PendingCapabilityProbe>();
    // Registered before runProbe is called, since a QCoro task runs at once up to its first
    // suspension and might already remove the entry; added later, a finished probe would stay
    // listed.
    inFlight_[key] = probe;
    // Frees itself when done; the service lives as long as the process.
    runProbe(probe, key, base, accessToken);
    return probe;
}

QCoro::Task<void> HomeserverCapabilityService::runProbe(std::shared_ptr<PendingCapabilityProbe> probe, QString key,
                                                        QUrl base, QString accessToken)
{
    // Both counters are read before the first co_await, so an invalidation during the probe shows
    // as a difference: an absent count is 0, invalidate makes it 1, and the result is not cached.
    const auto knownGeneration = keyGenerations_.find(key);
    const int keyGeneration = knownGeneration == keyGenerations_.end() ? 0 : knownGeneration->second;
    const int globalGeneration = globalGeneration_;

    std::optional<HomeserverCapabilities> result;
    std::exception_ptr failure;
    try {
        HomeserverCapabilities value = co_await probeAll(base, accessToken);
        result = std::move(value);
    } catch (...) {
        // Nobody awaits this task, so the exception has to travel to the callers through finish.
        failure = std::current_exception();
    }
    if (result && isCacheable(*result) && generationsUnchanged(key, keyGeneration, globalGeneration))
        cache_.insert_or_assign(key, CacheEntry{*result, clock_()});
    // After an invalidation the key may already belong to a newer probe; comparing the pointers
    // leaves that one in place.
    if (const auto running = inFlight_.find(key); running != inFlight_.end() && running->second == probe)
        inFlight_.erase(running);
    probe->finish(std::move(result), failure);
}

bool HomeserverCapabilityService::generationsUnchanged(const QString& key, int keyGeneration,
                                                       int globalGeneration) const
{
    const auto current = keyGenerations_.find(key);
    return (current == keyGenerations_.end() ? 0 : current->second) == keyGeneration
        && globalGeneration_ == globalGeneration;
}

QCoro::Task<HomeserverCapabilities> HomeserverCapabilityService::probeAll(QUrl base, QString accessToken)
{
    namespace probes = capability_probes;
    HttpTransport& transport = *transport_;
    const auto at = [&base](const char* path) { return base.resolved(QUrl(QString::fromLatin1(path))); };
    const QString noToken;
    const QByteArray noBody;
    const QByteArray get("GET");
    const QByteArray post("POST");
    const QByteArray emptyObject("{}");

    // All four run at once; the answers are read once all have ended.
    auto registration = send(transport, post, at("_matrix/client/v3/register"), noToken, emptyObject, probeTimeout_);
    auto login = send(transport, get, at("_matrix/client/v3/login"), noToken, noBody, probeTimeout_);
    auto account = send(transport, get, at("_matrix/client/v3/capabilities"), accessToken, noBody, probeTimeout_);
    auto metadata = send(transport, get, at("_matrix/client/v1/auth_metadata"), noToken, noBody, probeTimeout_);
    // The tasks are already running, so awaiting them in turn takes as long as the slowest, not
    // the sum: with the default time-out about 10 seconds at worst, not 40.
    const std::optional<ProbeResponse> registrationAnswer = co_await std::move(registration);
    const std::optional<ProbeResponse> loginAnswer = co_await std::move(login);
    const std::optional<ProbeResponse> accountAnswer = co_await std::move(account);
    const std::optional<ProbeResponse> metadataAnswer = co_await std::move(metadata);

    // The order follows merged: the registration fields survive from the base, and the metadata
    // failure flag is taken from the later argument, so metadata has to come last.
    HomeserverCapabilities result = probes::registration(registrationAnswer);
    result = probes::merged(std::move(result), probes::loginFlows(loginAnswer));
    result = probes::merged(std::move(result), probes::accountCapabilities(accountAnswer));
    result = probes::merged(std::move(result), probes::authMetadata(metadataAnswer));
    co_return result;
}

} // namespace tessaly::core

#include "homeserver_capability_service.moc"
