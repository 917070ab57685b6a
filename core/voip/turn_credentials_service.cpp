/*
 * Supplies the ICE servers and relay credentials for calls. getCredentials asks the homeserver
 * each time through fetchFromMatrix, which has fromAnswer check the reply and turn it into
 * credentials. A failed request, or a reply without URIs, leads to the cached credentials if they
 * last long enough, and otherwise to a STUN-only set. The hosts come from the environment when the
 * single instance is first used, and setHosts can replace them later.
 */
#include "core/voip/turn_credentials_service.h"

#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/utils/copy_of.h"
#include "core/utils/with_timeout.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {
namespace {

const QString kTag = QStringLiteral("TURN");
constexpr qint64 kUsableMarginSeconds = 300;

QString hostSetting(const char* name, const QString& fallback)
{
    const QString value = qEnvironmentVariable(name).trimmed();
    return value.isEmpty() ? fallback : value;
}

// Throws when the field is missing or not a text. The message names only the key, not the value,
// and fetchFromMatrix turns the exception into an empty result.
QString textOf(const nlohmann::ordered_json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        throw std::invalid_argument(std::string("turnServer answer without text ") + key);
    return QString::fromStdString(it->get<std::string>());
}

// The moment a REST-style user name ("<expiry seconds>:<user>") names, if any.
std::optional<QDateTime> userNameExpiry(const QString& username)
{
    // "1700000000:alice" gives the moment 1700000000 seconds after the epoch. "alice", ":alice"
    // and "x:alice" give none, and the expiry then rests on the ttl alone.
    const qsizetype colon = username.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    bool ok = false;
    const qint64 seconds = username.left(colon).toLongLong(&ok);
    if (!ok || seconds <= 0)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// Parameters by value: the answer may land after the time-out gave up on it.
QCoro::Task<void> fetchTurnServer(std::shared_ptr<platform::matrix::MatrixApi> api,
                                  std::shared_ptr<nlohmann::ordered_json> answer)
{
    *answer = co_await api->turnServer();
}

} // namespace

// Credentials must outlast the margin, so with 300 seconds left they are no longer usable and with
// 301 they are. An expiry that was never set is invalid and counts as unusable.
bool TurnCredentials::isUsable() const
{
    return expiresAt.isValid() && QDateTime::currentDateTimeUtc().secsTo(expiresAt) > kUsableMarginSeconds;
}

nlohmann::ordered_json TurnCredentials::toIceServer() const
{
    nlohmann::ordered_json server;
    server["urls"] = nlohmann::ordered_json::array();
    for (const QString& url : urls)
        server["urls"].push_back(url.toStdString());
    // The source decides here, not whether the texts are empty, so whoever builds a STUN-only set
    // must also set its source.
    if (source != QLatin1String("stun_only")) {
        server["username"] = username.toStdString();
        server["credential"] = credential.toStdString();
    }
    return server;
}

IceHosts IceHosts::fromEnvironment()
{
    IceHosts hosts;
    // No relay unless the deployment names one: a default address that
    // nothing answers on breaks the connection's ICE sockets.
    hosts.relay = hostSetting("TESSALY_TURN_RELAY_HOST", QString());
    // Falls back to the relay, so this is empty only when neither variable names a host.
    hosts.legacyStun = hostSetting("TESSALY_STUN_LEGACY_HOST", hosts.relay);
    hosts.publicStun1 = hostSetting("TESSALY_STUN_PUBLIC_HOST_1", QStringLiteral("stun.l.google.com"));
    hosts.publicStun2 = hostSetting("TESSALY_STUN_PUBLIC_HOST_2", QStringLiteral("stun1.l.google.com"));
    hosts.publicStun3 = hostSetting("TESSALY_STUN_PUBLIC_HOST_3", QStringLiteral("stun.cloudflare.com"));
    return hosts;
}

nlohmann::ordered_json IceHosts::fixedIceServers() const
{
    const std::pair<QString, int> stun[] = {
        {relay, 3478}, {legacyStun, 3478}, {publicStun1, 19302}, {publicStun2, 19302}, {publicStun3, 3478},
    };
    nlohmann::ordered_json servers = nlohmann::ordered_json::array();
    // Empty hosts are skipped, as an entry without a host would be malformed. With neither relay
    // nor legacy host configured, the three public servers remain; with only the relay set, it
    // fills the first two entries.
    for (const auto& [host, port] : stun)
        if (!host.isEmpty())
            // The host comes from the environment: one arg() call, so a "%" in it stays as written.
            servers.push_back({{"urls", QStringLiteral("stun:%1:%2").arg(host, QString::number(port)).toStdString()}});
    return servers;
}

QStringList IceHosts::relayUris() const
{
    if (relay.isEmpty())
        return {};
    return {QStringLiteral("turn:%1:3478?transport=udp").arg(relay),
            QStringLiteral("turn:%1:3478?transport=tcp").arg(relay),
            QStringLiteral("turns:%1:5349?transport=tcp").arg(relay)};
}

QStringList IceHosts::stunOnlyUris() const
{
    return {QStringLiteral("stun:%1:19302").arg(publicStun1), QStringLiteral("stun:%1:19302").arg(publicStun2)};
}

TurnCredentialsService::TurnCredentialsService() : hosts_(IceHosts::fromEnvironment()) {}

TurnCredentialsService& TurnCredentialsService::instance()
{
    // Built on the first call, which is when the environment is read; changes to the variables
    // after that have no effect.
    static TurnCredentialsService service;
    return service;
}

std::optional<TurnCredentials> TurnCredentialsService::fromAnswer(const nlohmann::ordered_json& answer,
                                                                  const IceHosts& hosts, const QDateTime& now)
{
    if (!answer.is_object())
        throw std::invalid_argument("turnServer answer is no object");
    TurnCredentials credentials;
    const auto uris = answer.find("uris");
    if (uris == answer.end() || !uris->is_array())
        throw std::invalid_argument("turnServer answer without uris");
    for (const auto& uri : *uris)
        if (uri.is_string())
            credentials.urls.append(QString::fromStdString(uri.get<std::string>()));
    // No URIs means that the homeserver offers no relay, which is not an error. This return comes
    // before the other fields are checked, so an answer with an empty list may lack them.
    if (credentials.urls.isEmpty())
        return std::nullopt;
    // Added only when the homeserver listed something itself, because these addresses use the user
    // name and password from its answer. The comparison is by exact text.
    for (const QString& relay : hosts.relayUris())
        if (!credentials.urls.contains(relay))
            credentials.urls.append(relay);
    const auto ttl = answer.find("ttl");
    if (ttl == answer.end() || !ttl->is_number())
        throw std::invalid_argument("turnServer answer without ttl");
    credentials.username = textOf(answer, "username");
    credentials.credential = textOf(answer, "password");
    credentials.expiresAt = now.addSecs(ttl->get<qint64>());
    // The earlier moment wins. With now at 1000000 and a ttl of 86400 the expiry is 1086400, but
    // the user name "1003600:u" brings it forward to 1003600.
    if (const auto named = userNameExpiry(credentials.username); named && *named < credentials.expiresAt)
        credentials.expiresAt = *named;
    credentials.source = QStringLiteral("matrix");
    return credentials;
}

QCoro::Task<std::optional<TurnCredentials>> TurnCredentialsService::fetchFromMatrix()
{
    platform::matrix::MatrixClient* client = clientSource_ ? clientSource_() : nullptr;
    if (!client)
        co_return std::nullopt;
    try {
        auto answer = std::make_shared<nlohmann::ordered_json>();
        // The wait below holds the shared api and not the client, whose plain pointer is not used
        // again after it.
        auto api = client->api();
        std::function<QCoro::Task<void>()> fetch = [api, answer] { return fetchTurnServer(api, answer); };
        co_await awaitWithin(std::move(fetch), kRequestLimit);
        co_return fromAnswer(*answer, hosts_, QDateTime::currentDateTimeUtc());
    } catch (...) {
        // The type only: the message may quote the answer, password and all.
        AppLogService::debug(QStringLiteral("TURN request failed: ") + errorTypeName(std::current_exception()), kTag);
        co_return std::nullopt;
    }
}

QCoro::Task<TurnCredentials> TurnCredentialsService::getCredentials()
{
    if (std::optional<TurnCredentials> fetched = co_await fetchFromMatrix()) {
        cached_ = fetched;
        AppLogService::debug(QStringLiteral("TURN credentials from the homeserver: %1 URIs, valid until %2")
                                 .arg(QString::number(fetched->urls.size()), fetched->expiresAt.toString(Qt::ISODate)),
                             kTag);
        co_return *fetched;
    }
    // A cached STUN-only set is passed over even while it is still valid, so the code below builds
    // a new one with a full lifetime.
    if (cached_ && cached_->source != QLatin1String("stun_only") && cached_->isUsable()) {
        AppLogService::debug(QStringLiteral("TURN credentials from the cache, valid until ")
                                 + cached_->expiresAt.toString(Qt::ISODate),
                             kTag);
        co_return copyOf(*cached_);
    }
    TurnCredentials stunOnly;
    stunOnly.urls = hosts_.stunOnlyUris();
    stunOnly.expiresAt = QDateTime::currentDateTimeUtc().addSecs(kStunOnlyLifetime.count());
    stunOnly.source = QStringLiteral("stun_only");
    // This replaces the cached entry, which loses nothing: relay credentials that were still
    // usable would have been returned above.
    cached_ = stunOnly;
    AppLogService::debug(QStringLiteral("No TURN relay available: STUN only, calls across networks may fail"), kTag);
    co_return stunOnly;
}

} // namespace tessaly::core
