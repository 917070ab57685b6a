/*
 * Reads and writes the own presence at the homeserver. readCurrent() and save() both go through
 * send(), which builds the URI, runs the request function under a time limit and returns the
 * answer whatever its status; the two callers then insist on 200. The request function is
 * replaceable, and the default one, matrixRequest(), adds the access token and turns HTTP error
 * statuses back into plain answers.
 */
#include "core/rooms/people/users/matrix_activity_status_repository.h"

#include "core/utils/with_timeout.h"
#include "platform/http/http_error.h"
#include "platform/http/http_transport.h"
#include "platform/matrix/matrix_client.h"

#include <QPointer>
#include <QStringDecoder>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

using platform::http::HttpResponse;
using Json = nlohmann::ordered_json;

std::logic_error noSession()
{
    return std::logic_error("No active Matrix session");
}

// Holds the client through a QPointer, so a client deleted before the call reads as no session.
// Nothing after the await uses the client.
QCoro::Task<HttpResponse> matrixRequest(QPointer<platform::matrix::MatrixClient> client, QByteArray method, QUrl uri,
                                        std::optional<QByteArray> body)
{
    if (!client || !client->isLogged())
        throw noSession();
    platform::http::HttpRequest request;
    request.method = method;
    request.url = uri;
    request.header("Authorization", "Bearer " + QByteArray::fromStdString(*client->accessToken()));
    if (body) {
        request.body = *body;
        request.header("Content-Type", "application/json");
    }
    const auto http = client->httpClient();
    try {
        co_return co_await http->send(std::move(request));
    } catch (const platform::http::HttpError& error) {
        // Timeouts and network errors have no answer to hand on and keep travelling as exceptions;
        // a refusal such as 403 becomes a response, so the caller judges it by status.
        if (error.kind() != platform::http::HttpError::Kind::Status)
            throw;
        co_return HttpResponse{error.status(), error.body(), error.header("Content-Type").value_or(QByteArray()),
                               error.headers()};
    }
}

// The body as text in the charset its content type names, UTF-8 by default.
QByteArray utf8Body(const HttpResponse& response)
{
    // Searched in lower case but cut from the original text. For `text/plain;
    // charset="ISO-8859-1"; x`, skipping the 8 characters of "charset=", cutting at ";" and
    // dropping the quotes leaves ISO-8859-1.
    const qsizetype at = response.contentType.toLower().indexOf("charset=");
    if (at < 0)
        return response.body;
    const QByteArray charset = response.contentType.mid(at + 8).split(';').first().trimmed().replace('"', "");
    QStringDecoder decoder(charset.constData());
    // A charset Qt cannot decode leaves the bytes as they came, and the JSON parser then decides.
    if (!decoder.isValid())
        return response.body;
    return QString(decoder(response.body)).toUtf8();
}

ActivityStatusSelection selectionFrom(const HttpResponse& response)
{
    const ActivityStatusError invalid("Invalid Matrix presence response");
    const Json answer = Json::parse(utf8Body(response).toStdString(), nullptr, false);
    // Also catches malformed text, since a discarded parse result is not an object.
    if (!answer.is_object())
        throw invalid;
    const auto presence = answer.find("presence");
    const auto value = presence != answer.end() && presence->is_string()
                           ? matrixOwnPresenceFromWire(presence->get<std::string>())
                           : std::nullopt;
    if (!value)
        throw invalid;
    std::optional<QString> message;
    // status_msg may be absent, but if present it has to be a string: an explicit null is refused.
    if (const auto status = answer.find("status_msg"); status != answer.end()) {
        if (!status->is_string())
            throw invalid;
        message = QString::fromStdString(status->get<std::string>());
    }
    return ActivityStatusSelection::fromMatrix(*value, message);
}

} // namespace

MatrixActivityStatusRepository::MatrixActivityStatusRepository(platform::matrix::MatrixClient& client, Request request)
    : client_(client), request_(std::move(request))
{
    // The default captures a QPointer instead of the reference, so a request function that
    // outlives the client finds null.
    if (!request_)
        request_ = [client = QPointer(&client)](QByteArray method, QUrl uri, std::optional<QByteArray> body) {
            return matrixRequest(client, std::move(method), std::move(uri), std::move(body));
        };
}

QUrl MatrixActivityStatusRepository::presenceUri() const
{
    const QUrl homeserver = client_.homeserver();
    const std::optional<std::string>& userId = client_.userId();
    if (homeserver.isEmpty() || !userId || userId->empty() || !client_.isLogged())
        throw noSession();
    QByteArray path = "/_matrix/client/v3/presence/";
    // The id is escaped as one path segment, "@an:ex.org" becoming "%40an%3Aex.org"; fromEncoded()
    // below takes those escapes as they are.
    path += QUrl::toPercentEncoding(QString::fromStdString(*userId));
    path += "/status";
    return homeserver.resolved(QUrl::fromEncoded(path));
}

QCoro::Task<HttpResponse> MatrixActivityStatusRepository::send(QByteArray method, std::optional<QByteArray> body)
{
    // Built before the timed work, so a missing session raises at once, also with a replaced
    // request function.
    const QUrl uri = presenceUri();
    auto response = std::make_shared<HttpResponse>();
    // The awaited work returns nothing, so the answer is passed out through the shared response,
    // which is read after the wait has succeeded.
    std::function<QCoro::Task<void>()> work = [request = request_, method, uri, body, response]() -> QCoro::Task<void> {
        *response = co_await request(method, uri, body);
    };
    co_await awaitWithin(work, requestTimeout);
    co_return *response;
}

QCoro::Task<ActivityStatusSelection> MatrixActivityStatusRepository::readCurrent()
{
    const HttpResponse response = co_await send("GET", std::nullopt);
    if (response.status != 200)
        throw ActivityStatusError("Unable to read current Matrix presence");
    co_return selectionFrom(response);
}

QCoro::Task<void> MatrixActivityStatusRepository::save(ActivityStatusSelection selection)
{
    // status_msg is sent for every kind, empty unless busy, so leaving busy also replaces its
    // message.
    const Json body{{"presence", wireName(selection.presence())},
                    {"status_msg", selection.statusMessage().toStdString()}};
    const HttpResponse response = co_await send("PUT", QByteArray::fromStdString(body.dump()));
    if (response.status != 200)
        throw ActivityStatusError("Unable to update Matrix presence");
}

} // namespace tessaly::core
