/*
 * Sends JSON requests to the homeserver on behalf of a session snapshot and reads back JSON
 * objects. `current` takes the address and credentials from the running client, `requestFor` turns
 * them into a request, and `adminGet` or `adminPut` sends it over the given transport or a newly
 * made one. Reads fold failures into the answer, whereas writes let exceptions through.
 */
#include "core/rooms/people/admin/admin_requests.h"

#include "core/matrix/matrix_service.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/matrix/matrix_client.h"

#include <QJsonDocument>
#include <QUrl>

namespace tessaly::core {
namespace {

platform::http::HttpRequest requestFor(const AdminRequestSession& session, QByteArray method, const QString& path,
                                       std::chrono::milliseconds timeout)
{
    platform::http::HttpRequest request;
    request.method = std::move(method);
    // Plain concatenation: the base has no trailing slash, so `path` must begin with one, and its
    // variable parts should already have gone through `adminPathComponent`.
    request.url = QUrl(session.baseUrl + path);
    request.timeout = timeout;
    request.header("Content-Type", "application/json");
    // Without a token the header is left out altogether, not sent with an empty bearer value.
    if (session.hasToken())
        request.header("Authorization", "Bearer " + session.accessToken.toUtf8());
    return request;
}

// The session's own transport is not used: it imposes its own time-outs per endpoint.
std::shared_ptr<platform::http::HttpTransport> orOwnClient(std::shared_ptr<platform::http::HttpTransport> transport)
{
    if (transport)
        return transport;
    return std::shared_ptr<platform::http::HttpTransport>(platform::http::makeOwnHttpClient());
}

std::optional<QJsonObject> objectOf(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Malformed JSON and valid JSON of another shape, such as an array, both give no object.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString trimmedBase(QString url)
{
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

} // namespace

AdminRequestSession AdminRequestSession::current()
{
    auto* client = MatrixService::instance().clientOrNull();
    if (!client)
        return {trimmedBase(MatrixService::defaultHomeserverUrl()), {}, {}};
    // A client may exist without credentials; the empty strings then make `hasToken` false.
    return {trimmedBase(client->homeserver().toString()),
            QString::fromStdString(client->accessToken().value_or(std::string())),
            QString::fromStdString(client->userId().value_or(std::string()))};
}

QString adminPathComponent(const QString& text)
{
    // Encodes separators as well, so an id cannot split the path: "@a:b/c" becomes "%40a%3Ab%2Fc".
    // The result is pure ASCII, which makes the Latin-1 conversion lossless.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QCoro::Task<AdminAnswer> adminGet(std::shared_ptr<platform::http::HttpTransport> transport,
                                  AdminRequestSession session, QString path, std::chrono::milliseconds timeout)
{
    const auto http = orOwnClient(std::move(transport));
    platform::http::HttpRequest request = requestFor(session, "GET", path, timeout);
    AdminAnswer answer;
    try {
        const platform::http::HttpResponse response = co_await http->send(std::move(request));
        answer.status = response.status;
        answer.object = objectOf(response.body);
    } catch (const platform::http::HttpError& error) {
        // An HTTP error keeps its status, while other exceptions leave it at 0; in both cases
        // `object` stays empty and `usable()` gives nothing.
        answer.status = error.status();
    } catch (const std::exception&) {
    }
    co_return answer;
}

QCoro::Task<void> adminPut(std::shared_ptr<platform::http::HttpTransport> transport, AdminRequestSession session,
                           QString path, QJsonObject body, std::chrono::milliseconds timeout)
{
    const auto http = orOwnClient(std::move(transport));
    platform::http::HttpRequest request = requestFor(session, "PUT", path, timeout);
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // The response is discarded, so a caller learns of a failure only through an exception from
    // this await.
    co_await http->send(std::move(request));
}

} // namespace tessaly::core
