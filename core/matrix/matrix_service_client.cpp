/*
 * Builds the Matrix client for a session and ties it to its database and HTTP transport. Preparing
 * a session disposes the old client, opens the database chosen by name or user id, and then wraps
 * the new client's transport in an interceptor that can tell whether its client is still the
 * current one. databaseName_ keeps the open name for the later login steps.
 */
#include "core/matrix/matrix_service.h"

#include "core/matrix/local_http_interceptor.h"
#include "core/matrix/matrix_database_helper.h"
#include "core/matrix/matrix_secure_store.h"
#include "core/services/first_list_gate.h"
#include "core/utils/debug_console.h"
#include "core/utils/secret_redactor.h"
#include "platform/http/fixed_timeout_transport.h"
#include "platform/http/http_client.h"
#include "platform/matrix/matrix_client.h"

#include <QPointer>
#include <QRegularExpression>

namespace tessaly::core {

// Example: @alice with the homeserver host matrix.org becomes alice:matrix.org and then
// veska_matrix_db_alice_matrix_org, the same as for the full id @alice:matrix.org. The
// homeserver's scheme and port do not enter the name. Changing these rules would cut saved
// accounts off from their databases.
QString MatrixService::dbNameForUser(const std::optional<QString>& userId, const std::optional<QString>& homeserverUrl)
{
    if (!userId || userId->isEmpty())
        return QStringLiteral("veska_matrix_db");
    QString id = userId->trimmed();
    if (!id.contains(':') && homeserverUrl && !homeserverUrl->isEmpty()) {
        const QString address = homeserverUrl->startsWith(QStringLiteral("http")) ? *homeserverUrl
                                                                                  : QStringLiteral("https://") + *homeserverUrl;
        const QUrl url(address, QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty())
            id += QLatin1Char(':') + url.host();
    }
    while (id.startsWith('@'))
        id.remove(0, 1);
    static const QRegularExpression unsafe(QStringLiteral("[^a-zA-Z0-9_]"));
    return QStringLiteral("veska_matrix_db_") + id.replace(unsafe, QStringLiteral("_"));
}

namespace {

// The client library asks for it when a session starts; the key is created on first use.
QCoro::Task<std::string> accountPickleKey(std::string userId)
{
    const QString key = co_await MatrixSecureStore::shared().getOrCreatePickleKey(QString::fromStdString(userId));
    co_return key.toStdString();
}

} // namespace

std::unique_ptr<platform::matrix::MatrixClient> MatrixService::createClient(
    std::shared_ptr<platform::matrix::MatrixStore> database)
{
    platform::matrix::ClientOptions options;
    options.clientName = config_.clientName.toStdString();
    options.database = std::move(database);
    options.importantStateEvents = chatImportantStateEvents();
    options.verificationMethods = {"numbers", "emoji", "showQrCode", "scanQrCode", "reciprocate"};
    options.supportedLoginTypes = {"m.login.password", "m.login.sso"};
    options.shareKeysWithAllDevices = true;
    options.pickleKeySource = accountPickleKey;
    // Both logins hold this same gate before they build a client, and failLogin releases it.
    options.requestHold = [] { return FirstListGate::instance().passed(); };
    // _prepareClientForNewSession later wraps this transport, so the time limit still applies
    // beneath the interceptor.
    options.http = std::make_shared<platform::http::FixedTimeoutTransport>(
        std::make_shared<platform::http::HttpClient>(), std::chrono::seconds(35));
    return std::make_unique<platform::matrix::MatrixClient>(std::move(options));
}

std::shared_ptr<platform::http::HttpTransport> MatrixService::_sessionHttpInterceptor(
    platform::matrix::MatrixClient& client)
{
    const int generation = sessionGeneration_;
    QPointer<platform::matrix::MatrixClient> owner(&client);
    return std::make_shared<LocalHttpInterceptor>(
        client.httpClient(),
        [this, owner, generation] { return owner && client_.get() == owner && sessionGeneration_ == generation; },
        [owner]() -> std::optional<QUrl> {
            if (!owner || owner->homeserver().isEmpty())
                return std::nullopt;
            return owner->homeserver();
        });
}

QCoro::Task<void> MatrixService::_prepareClientForNewSession(QString homeserverUrl, std::optional<QString> databaseName,
                                                             std::optional<QString> targetUserId)
{
    debugConsole(QStringLiteral("🔄 Preparing fresh Client instance for new account login (target: ")
                 + targetUserId.value_or(QStringLiteral("null")) + QStringLiteral(", hs: ") + redactUrl(homeserverUrl)
                 + QStringLiteral(")..."));
    resetPerSessionState();
    // Disposed first, as the new client may open the same database, for example when a user logs
    // in again.
    co_await _disposeCurrentClient();
    // An explicit name wins; single sign-on passes one because it does not know the user yet.
    const QString name = databaseName ? *databaseName : dbNameForUser(targetUserId, homeserverUrl);
    databaseName_ = name;
    auto database = MatrixDatabaseHelper::createDatabase(name);
    client_ = createClient(std::move(database));
    client_->setHttpClient(_sessionHttpInterceptor(*client_));
}

} // namespace tessaly::core
