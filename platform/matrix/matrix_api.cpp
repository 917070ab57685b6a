/*
 * Builds client-server requests for one homeserver, sends them and turns the answers into checked
 * JSON or typed results. Most calls form a URL with endpoint() and go through call(), which adds
 * the request time-out and parses the answer, and then send(), which adds the access token and
 * translates errors. sync() uses send() directly, while logout() and discover() talk to the
 * transport themselves. Logging in or registering stores the token that later requests carry, and
 * logout() clears it.
 */
#include "platform/matrix/matrix_api.h"

#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/matrix/crypto/bounded_json.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_ids.h"

namespace tessaly::platform::matrix {
namespace {

// QUrlQuery leaves '&', '=' and '+' alone; tokens and filters may hold them.
QString queryValue(const std::string& value)
{
    // For example, "a+b&c" becomes "a%2Bb%26c", so it stays one value and the plus is not read as
    // a space.
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(value)));
}

} // namespace

Json parseAnswer(const QByteArray& body)
{
    // One too deep event in a list is dropped; the rest of the answer holds.
    return crypto::parseBoundedJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())),
                                    crypto::TooDeep::dropListItem);
}

Json parseObject(const QByteArray& body)
{
    Json json = parseAnswer(body);
    // Broken JSON arrives here as a discarded value and not as an exception. Valid JSON of another
    // kind, such as a list, fails the next test, so callers can look up keys straight away.
    if (json.is_discarded())
        throw MatrixError::malformed("not JSON");
    if (!json.is_object())
        throw MatrixError::malformed("not a JSON object");
    return json;
}

std::string requireString(const Json& object, const char* key)
{
    const auto it = object.find(key);
    // A missing key and a value of another type fail alike; an empty string passes.
    if (it == object.end() || !it->is_string())
        throw MatrixError::malformed(std::string("missing string '") + key + "'");
    return it->get<std::string>();
}

std::string requireRoomIdFrom(const Json& object)
{
    std::string id = requireString(object, "room_id");
    if (!isValidRoomId(id))
        throw MatrixError::malformed("invalid room id in answer");
    return id;
}

std::string requireEventIdFrom(const Json& object)
{
    std::string id = requireString(object, "event_id");
    if (!isValidEventId(id))
        throw MatrixError::malformed("invalid event id in answer");
    return id;
}

MatrixApi::MatrixApi(http::HttpTransport& http, QUrl homeserver) : http_(http), homeserver_(std::move(homeserver))
{
    // The checks read the member because the parameter has already been moved from.
    if (!homeserver_.isValid() || (homeserver_.scheme() != "https" && homeserver_.scheme() != "http")
        || homeserver_.host().isEmpty())
        throw MatrixError::invalidArgument("invalid homeserver URL: " + homeserver_.toString().toStdString());
}

// The homeserver's own path is kept in front. With a base path of "/hs/", the prefix
// "/_matrix/client/v3" and the segments "account" and "whoami", the result is
// "/hs/_matrix/client/v3/account/whoami".
QUrl MatrixApi::buildUrl(std::string_view prefix, const QUrlQuery& query,
                         std::span<const std::string_view> segments) const
{
    QByteArray path = homeserver_.path(QUrl::FullyEncoded).toUtf8();
    // The prefix brings its own leading slash, so those at the end of the base path go first.
    while (path.endsWith('/'))
        path.chop(1);
    path += QByteArray(prefix.data(), static_cast<qsizetype>(prefix.size()));
    // A slash inside a segment becomes %2F, so an id that contains one cannot split into two
    // segments.
    for (std::string_view segment : segments)
        path += '/' + QUrl::toPercentEncoding(QString::fromUtf8(segment.data(), static_cast<qsizetype>(segment.size())));
    QUrl url = homeserver_;
    // The path is percent-encoded already. The default mode of setPath() takes a decoded path and
    // would turn each % into %25.
    url.setPath(QString::fromUtf8(path), QUrl::StrictMode);
    url.setQuery(query);
    return url;
}

// The common way out for authenticated requests. An unset timeout is passed on unset, and the
// token is added whenever one is held, so a login sent while a token is set carries it too.
QCoro::Task<http::HttpResponse> MatrixApi::send(const char* method, QUrl url, std::optional<RawBody> body,
                                                std::optional<std::chrono::milliseconds> timeout,
                                                std::shared_ptr<http::CancelToken> cancel)
{
    http::HttpRequest request{method, std::move(url)};
    request.timeout = timeout;
    request.cancel = std::move(cancel);
    if (!accessToken_.empty())
        request.header("Authorization", "Bearer " + QByteArray::fromStdString(accessToken_));
    if (body) {
        request.header("Content-Type", body->contentType.isEmpty() ? "application/octet-stream" : body->contentType);
        request.body = std::move(body->data);
    }
    std::exception_ptr failure;
    try {
        co_return co_await http_.send(std::move(request));
    } catch (const http::HttpError& error) {
        // An HTTP error status becomes a MatrixError made from the status and the body; other
        // transport errors, such as a time-out or a cancel, stay HttpError.
        failure = error.kind() == http::HttpError::Kind::Status
            ? std::make_exception_ptr(MatrixError::fromResponse(error.status(), error.body()))
            : std::current_exception();
    }
    std::rethrow_exception(failure);
}

QCoro::Task<Json> MatrixApi::call(const char* method, QUrl url, std::optional<Json> body)
{
    std::optional<RawBody> raw;
    // Without a body the request gets no Content-Type either, as for the GET calls.
    if (body)
        raw = RawBody{QByteArray::fromStdString(body->dump()), "application/json"};
    const http::HttpResponse response = co_await send(method, std::move(url), std::move(raw),
                                                      requestTimeout_);
    co_return parseObject(response.body);
}

QCoro::Task<void> MatrixApi::callVoid(const char* method, QUrl url, Json body)
{
    // The answer is dropped but still parsed: an empty body fails as malformed, while "{}" is
    // enough.
    co_await call(method, std::move(url), std::move(body));
}

QCoro::Task<QUrl> MatrixApi::discover(http::HttpTransport& http, QUrl serverUrl)
{
    // Replaces whatever path serverUrl had. No MatrixApi is needed yet, so no token is sent, and
    // an error status reaches the caller as HttpError.
    serverUrl.setPath("/.well-known/matrix/client");
    http::HttpRequest request{"GET", serverUrl};
    const http::HttpResponse response = co_await http.send(std::move(request));
    const Json json = parseObject(response.body);
    const auto server = json.find("m.homeserver");
    if (server == json.end() || !server->is_object())
        throw MatrixError::malformed("well-known without m.homeserver");
    const QUrl base(QString::fromStdString(requireString(*server, "base_url")));
    // The same test as in the constructor, so a URL returned from here is accepted there.
    if (!base.isValid() || (base.scheme() != "https" && base.scheme() != "http") || base.host().isEmpty())
        throw MatrixError::malformed("well-known base_url is not a URL");
    co_return base;
}

QCoro::Task<Json> MatrixApi::versions()
{
    // This endpoint has no version in its path, so the prefix leaves out the v3 that endpoint()
    // adds.
    return call("GET", endpointAt("/_matrix/client", {}, "versions"));
}

QCoro::Task<Json> MatrixApi::loginFlows()
{
    return call("GET", endpoint("login"));
}

QCoro::Task<LoginResult> MatrixApi::login(Json body)
{
    const Json json = co_await call("POST", endpoint("login"), std::move(body));
    LoginResult result{requireString(json, "user_id"), requireString(json, "access_token"),
                       requireString(json, "device_id"), std::nullopt};
    // The operator[] of a const Json needs an existing key, hence contains() first. A refresh
    // token of the wrong type is ignored and does not fail the login.
    if (json.contains("refresh_token") && json["refresh_token"].is_string())
        result.refreshToken = json["refresh_token"].get<std::string>();
    if (!isValidUserId(result.userId))
        throw MatrixError::malformed("login answered an invalid user id");
    // Set only after the checks, so a malformed answer leaves the former token in place.
    accessToken_ = result.accessToken;
    co_return result;
}

QCoro::Task<LoginResult> MatrixApi::loginWithPassword(const std::string& user, const std::string& password,
                                                      const std::string& deviceName)
{
    // The body is complete before this returns, so the caller's strings need not outlive the call.
    Json body{{"type", "m.login.password"},
              {"identifier", {{"type", "m.id.user"}, {"user", user}}},
              {"password", password}};
    if (!deviceName.empty())
        body["initial_device_display_name"] = deviceName;
    return login(std::move(body));
}

QCoro::Task<LoginResult> MatrixApi::loginWithToken(const std::string& token, const std::string& deviceName)
{
    Json body{{"type", "m.login.token"}, {"token", token}};
    if (!deviceName.empty())
        body["initial_device_display_name"] = deviceName;
    return login(std::move(body));
}

// An answer that asks for more authentication is a result here and not a failure: the caller gets
// auth set and session empty, and can call again with the auth filled in. Other errors are thrown.
QCoro::Task<RegisterOutcome> MatrixApi::registerAccount(Json body)
{
    std::optional<UiaState> auth;
    std::exception_ptr failure;
    try {
        const Json json = co_await call("POST", endpoint("register"), std::move(body));
        // Only the user id is required. A server may register an account without logging it in;
        // the session then has an empty token, and the token held here stays as it was.
        LoginResult session{requireString(json, "user_id"), json.value("access_token", std::string()),
                            json.value("device_id", std::string()), std::nullopt};
        if (json.contains("refresh_token") && json["refresh_token"].is_string())
            session.refreshToken = json["refresh_token"].get<std::string>();
        if (!session.accessToken.empty())
            accessToken_ = session.accessToken;
        co_return RegisterOutcome{std::move(session), std::nullopt};
    } catch (const MatrixError& error) {
        auth = error.authChallenge();
        if (!auth)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return RegisterOutcome{std::nullopt, std::move(auth)};
}

QCoro::Task<void> MatrixApi::logout()
{
    // The token is gone from memory even when the server cannot be told.
    const std::string token = std::exchange(accessToken_, {});
    http::HttpRequest request{"POST", endpoint("logout")};
    request.timeout = requestTimeout_;
    request.header("Authorization", "Bearer " + QByteArray::fromStdString(token));
    request.header("Content-Type", "application/json");
    request.body = "{}";
    co_await http_.send(std::move(request));
}

QCoro::Task<std::string> MatrixApi::whoami()
{
    const Json json = co_await call("GET", endpoint("account", "whoami"));
    co_return requireString(json, "user_id");
}

QCoro::Task<Json> MatrixApi::capabilities()
{
    return call("GET", endpoint("capabilities"));
}

QCoro::Task<Json> MatrixApi::turnServer()
{
    return call("GET", endpoint("voip", "turnServer"));
}

QCoro::Task<Json> MatrixApi::sync(SyncParams params)
{
    QUrlQuery query;
    if (params.since)
        query.addQueryItem("since", queryValue(*params.since));
    query.addQueryItem("timeout", QString::number(params.timeout.count()));
    if (params.filter)
        query.addQueryItem("filter", queryValue(params.filter->dump()));
    if (params.setPresence)
        query.addQueryItem("set_presence", QString::fromStdString(*params.setPresence));
    // The server holds the poll for up to its timeout; allow that plus a margin.
    const std::chrono::milliseconds wait =
        params.timeout + params.margin.value_or(requestTimeout_.value_or(http::HttpClient::defaultTimeout));
    // call() would apply the plain request time-out, which could end a poll the server is still
    // holding, and it takes no cancel token.
    const http::HttpResponse response = co_await send("GET", endpointAt("/_matrix/client/v3", query, "sync"), std::nullopt,
                                                      wait, params.cancel);
    co_return parseObject(response.body);
}

} // namespace tessaly::platform::matrix
