#include "platform/matrix/matrix_api.h"

#include "platform/http/http_error.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_ids.h"

namespace tessaly::platform::matrix {
namespace {

struct MxcUri {
    std::string server;
    std::string mediaId;
};

MxcUri parseMxc(const std::string& uri)
{
    constexpr std::string_view scheme = "mxc://";
    const std::size_t slash = uri.find('/', scheme.size());
    if (uri.rfind(scheme, 0) != 0 || slash == std::string::npos || slash == scheme.size()
        || slash + 1 >= uri.size() || uri.find('/', slash + 1) != std::string::npos)
        throw MatrixError::invalidArgument("invalid mxc URI: '" + uri + "'");
    return {uri.substr(scheme.size(), slash - scheme.size()), uri.substr(slash + 1)};
}

} // namespace

QCoro::Task<Json> MatrixApi::profile(const std::string& userId)
{
    return call("GET", endpoint("profile", requireUserId(userId)));
}

QCoro::Task<Json> MatrixApi::presence(const std::string& userId)
{
    return call("GET", endpoint("presence", requireUserId(userId), "status"));
}

QCoro::Task<void> MatrixApi::setDisplayName(const std::string& userId, const std::string& name)
{
    return callVoid("PUT", endpoint("profile", requireUserId(userId), "displayname"), Json{{"displayname", name}});
}

QCoro::Task<void> MatrixApi::setAvatarUrl(const std::string& userId, const std::string& mxcUrl)
{
    parseMxc(mxcUrl);
    return callVoid("PUT", endpoint("profile", requireUserId(userId), "avatar_url"), Json{{"avatar_url", mxcUrl}});
}

QCoro::Task<Json> MatrixApi::searchUsers(const std::string& term, std::optional<int> limit)
{
    Json body{{"search_term", term}};
    if (limit)
        body["limit"] = *limit;
    return call("POST", endpoint("user_directory", "search"), std::move(body));
}

QCoro::Task<Json> MatrixApi::devices()
{
    return call("GET", endpoint("devices"));
}

QCoro::Task<void> MatrixApi::setDeviceDisplayName(const std::string& deviceId, const std::string& name)
{
    if (deviceId.empty())
        throw MatrixError::invalidArgument("empty device id");
    return callVoid("PUT", endpoint("devices", deviceId), Json{{"display_name", name}});
}

QCoro::Task<void> MatrixApi::deleteDevices(const std::vector<std::string>& deviceIds, std::optional<Json> auth)
{
    Json body{{"devices", deviceIds}};
    if (auth)
        body["auth"] = std::move(*auth);
    return callVoid("POST", endpoint("delete_devices"), std::move(body));
}

QCoro::Task<Json> MatrixApi::accountData(const std::string& userId, const std::string& type,
                                         const std::optional<std::string>& roomId)
{
    if (roomId)
        return call("GET", endpoint("user", requireUserId(userId), "rooms", requireRoomId(*roomId), "account_data",
                                     type));
    return call("GET", endpoint("user", requireUserId(userId), "account_data", type));
}

QCoro::Task<void> MatrixApi::setAccountData(const std::string& userId, const std::string& type, Json content,
                                            const std::optional<std::string>& roomId)
{
    const QUrl url = roomId ? endpoint("user", requireUserId(userId), "rooms", requireRoomId(*roomId),
                                        "account_data", type)
                            : endpoint("user", requireUserId(userId), "account_data", type);
    return callVoid("PUT", url, std::move(content));
}

QCoro::Task<void> MatrixApi::setRoomTag(const std::string& userId, const std::string& roomId, const std::string& tag,
                                        Json content)
{
    const QUrl url = endpoint("user", requireUserId(userId), "rooms", requireRoomId(roomId), "tags", tag);
    return callVoid("PUT", url, std::move(content));
}

QCoro::Task<void> MatrixApi::deleteRoomTag(const std::string& userId, const std::string& roomId,
                                           const std::string& tag)
{
    const QUrl url = endpoint("user", requireUserId(userId), "rooms", requireRoomId(roomId), "tags", tag);
    co_await call("DELETE", url, std::nullopt);
}

QCoro::Task<void> MatrixApi::setPushRule(const std::string& kind, const std::string& ruleId, Json rule)
{
    return callVoid("PUT", endpoint("pushrules", "global", kind, ruleId), std::move(rule));
}

QCoro::Task<void> MatrixApi::deletePushRule(const std::string& kind, const std::string& ruleId)
{
    co_await call("DELETE", endpoint("pushrules", "global", kind, ruleId), std::nullopt);
}

QCoro::Task<std::string> MatrixApi::uploadMedia(QByteArray data, QByteArray contentType, const std::string& fileName)
{
    QUrlQuery query;
    if (!fileName.empty())
        query.addQueryItem("filename", QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(fileName))));
    std::optional<RawBody> body = RawBody{std::move(data), std::move(contentType)};
    const http::HttpResponse response = co_await send("POST", endpointAt("/_matrix/media/v3", query, "upload"),
                                                      std::move(body), requestTimeout_);
    const std::string uri = requireString(parseObject(response.body), "content_uri");
    parseMxc(uri);
    co_return uri;
}

QCoro::Task<QByteArray> MatrixApi::downloadMedia(const std::string& mxcUri)
{
    return fetchMedia(mxcUri, "download", {});
}

QCoro::Task<QByteArray> MatrixApi::thumbnailMedia(const std::string& mxcUri, int width, int height)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("width"), QString::number(width));
    query.addQueryItem(QStringLiteral("height"), QString::number(height));
    query.addQueryItem(QStringLiteral("method"), QStringLiteral("scale"));
    return fetchMedia(mxcUri, "thumbnail", query);
}

QCoro::Task<QByteArray> MatrixApi::fetchMedia(std::string mxcUri, const char* kind, QUrlQuery query)
{
    const MxcUri mxc = parseMxc(mxcUri);
    std::exception_ptr failure;
    try {
        const http::HttpResponse response = co_await send(
            "GET", endpointAt("/_matrix/client/v1", query, "media", kind, mxc.server, mxc.mediaId), std::nullopt,
            requestTimeout_);
        co_return response.body;
    } catch (const MatrixError& error) {
        // Servers without authenticated media answer 404 or M_UNRECOGNIZED.
        if (error.httpStatus() != 404 && error.errcode() != "M_UNRECOGNIZED")
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    const http::HttpResponse response = co_await send(
        "GET", endpointAt("/_matrix/media/v3", query, kind, mxc.server, mxc.mediaId), std::nullopt, requestTimeout_);
    co_return response.body;
}

QCoro::Task<Json> MatrixApi::mediaConfig()
{
    return call("GET", endpointAt("/_matrix/client/v1", {}, "media", "config"));
}

} // namespace tessaly::platform::matrix
