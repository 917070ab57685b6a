/*
 * Finds out where a homeserver lives and what it offers, and builds the address that opens single
 * sign-on in the browser. Discovery reads the well-known document and settles for the server name
 * itself when that fails. Single sign-on works through shared state: the homeserver remembered
 * here is compared in loginWithToken, and the login method stored there is read back here.
 */
#include "core/matrix/matrix_service.h"

#include "core/matrix/homeserver_capability_service.h"
#include "core/matrix/local_http_interceptor.h"
#include "core/matrix/matrix_secure_store.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/http/loopback_host.h"
#include "platform/matrix/crypto/bounded_json.h"
#include "platform/matrix/matrix_client.h"

#include <QUrl>

namespace tessaly::core {
namespace {

// Returns a reference, so the setter changes the one value that later calls see. The environment
// variable is read at the first call only.
QString& defaultHomeserver()
{
    static QString url = qEnvironmentVariable("TESSALY_HOMESERVER_URL", QStringLiteral("https://matrix.org"));
    return url;
}

} // namespace

QString MatrixService::defaultHomeserverUrl()
{
    return defaultHomeserver();
}

void MatrixService::setDefaultHomeserverUrl(const QString& url)
{
    defaultHomeserver() = url;
}

// A missing key gives a default-built result, while a key of the wrong type throws, which
// discoverHomeserver answers with its fallback.
HomeserverInfo HomeserverInfo::fromWellKnown(const nlohmann::ordered_json& document)
{
    const auto homeserver = document.find("m.homeserver");
    if (homeserver == document.end())
        return HomeserverInfo{};
    if (!homeserver->is_object())
        throw std::invalid_argument("m.homeserver is not an object");
    const auto base = homeserver->find("base_url");
    if (base == homeserver->end())
        return HomeserverInfo{};
    if (!base->is_string())
        throw std::invalid_argument("base_url is not a text");
    return HomeserverInfo{QString::fromStdString(base->get<std::string>())};
}

QCoro::Task<HomeserverInfo> MatrixService::discoverHomeserver(QString serverName)
{
    // Plain http only for this machine itself, decided on the host.
    const QUrl probe(QStringLiteral("http://") + serverName);
    const QString scheme =
        probe.isValid() && platform::http::isLoopbackHost(probe) ? QStringLiteral("http") : QStringLiteral("https");
    const HomeserverInfo fallback{scheme + QStringLiteral("://") + serverName};
    std::shared_ptr<platform::http::HttpTransport> transport;
    // A borrowed transport belongs to the running client and must stay open; only the one made
    // here is closed at the end.
    const bool temporary = !client_;
    if (client_)
        transport = client_->httpClient();
    else
        transport = std::make_shared<LocalHttpInterceptor>(std::make_shared<platform::http::HttpClient>());
    HomeserverInfo info = fallback;
    try {
        platform::http::HttpRequest request{"GET", QUrl(scheme + QStringLiteral("://") + serverName
                                                         + QStringLiteral("/.well-known/matrix/client"))};
        const auto response = co_await transport->send(std::move(request));
        const auto document = platform::matrix::crypto::parseBoundedJson(response.body.toStdString());
        // find() on a JSON array or number just reports nothing found, so without this test such a
        // document would bypass the fallback.
        if (!document.is_object())
            throw std::invalid_argument("well-known document is not an object");
        info = HomeserverInfo::fromWellKnown(document);
    } catch (const std::exception&) {
        // Network errors and unusable documents end here, so the caller gets the server name under
        // the chosen scheme instead of an exception.
        info = fallback;
    }
    if (temporary)
        transport->close();
    co_return info;
}

QString MatrixService::getSsoRedirectUrl(const QString& redirectUrl, const QString& homeserver,
                                         const std::optional<QString>& identityProviderId)
{
    QString base = homeserver;
    while (base.endsWith('/'))
        base.chop(1);
    // Kept as typed, without trailing slashes, because loginWithToken trims and compares the typed
    // form, not the reachable address.
    pendingSsoHomeserver_ = base;
    // The browser goes where the app itself would: a local homeserver serves plain http.
    const QUrl typed(base);
    const QUrl reachable = platform::http::reachableAddress(typed);
    QString url = (reachable == typed ? base : reachable.toString())
        + QStringLiteral("/_matrix/client/v3/login/sso/redirect");
    if (identityProviderId && !identityProviderId->isEmpty())
        url += QLatin1Char('/') + QString::fromUtf8(QUrl::toPercentEncoding(*identityProviderId));
    // Encoding keeps a ? or & inside the redirect target from being read as part of this address.
    return url + QStringLiteral("?redirectUrl=") + QString::fromUtf8(QUrl::toPercentEncoding(redirectUrl));
}

QCoro::Task<bool> MatrixService::isSsoSession(std::optional<QString> userId)
{
    const QString id = userId && !userId->isEmpty() ? *userId : this->userId().value_or(QString());
    if (id.isEmpty())
        co_return false;
    const auto method = co_await MatrixSecureStore::shared().get(loginMethodKey(id));
    // An account with no stored method counts as not single sign-on.
    co_return method == QStringLiteral("sso");
}

QCoro::Task<HomeserverCapabilities> MatrixService::discoverActiveHomeserverCapabilities()
{
    const auto own = userId();
    if (!client_ || !own || own->isEmpty() || client_->homeserver().isEmpty())
        throw MatrixServiceError(QStringLiteral("Không có phiên Matrix đang hoạt động."));
    co_return co_await HomeserverCapabilityService::instance().discover(
        client_->homeserver(), *own, false, QString::fromStdString(client_->accessToken().value_or(std::string())));
}

} // namespace tessaly::core
