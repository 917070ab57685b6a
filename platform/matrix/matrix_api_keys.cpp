#include "platform/matrix/matrix_api.h"

#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_ids.h"


namespace tessaly::platform::matrix {

QCoro::Task<Json> MatrixApi::uploadKeys(Json body)
{
    co_return co_await call("POST", endpoint("keys", "upload"), std::move(body));
}

QCoro::Task<Json> MatrixApi::queryKeys(Json body)
{
    co_return co_await call("POST", endpoint("keys", "query"), std::move(body));
}

QCoro::Task<Json> MatrixApi::claimKeys(Json body)
{
    co_return co_await call("POST", endpoint("keys", "claim"), std::move(body));
}

QCoro::Task<Json> MatrixApi::uploadSignatures(Json body)
{
    co_return co_await call("POST", endpoint("keys", "signatures", "upload"), std::move(body));
}

QCoro::Task<void> MatrixApi::uploadCrossSigningKeys(Json body, std::optional<Json> auth)
{
    if (auth)
        body["auth"] = std::move(*auth);
    co_await call("POST", endpoint("keys", "device_signing", "upload"), std::move(body));
}

QCoro::Task<Json> MatrixApi::members(const std::string& roomId)
{
    QUrlQuery query;
    query.addQueryItem("not_membership", "leave");
    co_return co_await call("GET", endpointAt("/_matrix/client/v3", query, "rooms", requireRoomId(roomId), "members"));
}

QCoro::Task<void> MatrixApi::sendToDevice(const std::string& eventType, const std::string& txnId, Json body)
{
    if (eventType.empty() || txnId.empty())
        throw MatrixError::invalidArgument("event type and transaction id must not be empty");
    co_await call("PUT", endpoint("sendToDevice", eventType, txnId), std::move(body));
}

namespace {

QUrlQuery versionQuery(const std::string& version)
{
    if (version.empty())
        throw MatrixError::invalidArgument("backup version must not be empty");
    QUrlQuery query;
    query.addQueryItem("version", QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(version))));
    return query;
}

} // namespace

QCoro::Task<Json> MatrixApi::createBackupVersion(Json body)
{
    co_return co_await call("POST", endpoint("room_keys", "version"), std::move(body));
}

QCoro::Task<Json> MatrixApi::getBackupVersion(const std::optional<std::string>& version)
{
    const QUrl url = version ? endpoint("room_keys", "version", *version) : endpoint("room_keys", "version");
    co_return co_await call("GET", url);
}

QCoro::Task<Json> MatrixApi::putBackupKeys(const std::string& version, Json body)
{
    const QUrl url = endpointAt("/_matrix/client/v3", versionQuery(version), "room_keys", "keys");
    co_return co_await call("PUT", url, std::move(body));
}

QCoro::Task<Json> MatrixApi::getBackupKeys(const std::string& version, const std::optional<std::string>& roomId,
                                           const std::optional<std::string>& sessionId)
{
    const QUrlQuery query = versionQuery(version);
    QUrl url = endpointAt("/_matrix/client/v3", query, "room_keys", "keys");
    if (roomId && sessionId)
        url = endpointAt("/_matrix/client/v3", query, "room_keys", "keys", requireRoomId(*roomId), *sessionId);
    else if (roomId)
        url = endpointAt("/_matrix/client/v3", query, "room_keys", "keys", requireRoomId(*roomId));
    co_return co_await call("GET", url);
}

} // namespace tessaly::platform::matrix
