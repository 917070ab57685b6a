#include "platform/matrix/matrix_api.h"

#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_ids.h"

namespace tessaly::platform::matrix {

QCoro::Task<std::string> MatrixApi::createRoom(Json body)
{
    const Json json = co_await call("POST", endpoint("createRoom"), std::move(body));
    co_return requireRoomIdFrom(json);
}

QCoro::Task<std::string> MatrixApi::join(const std::string& roomIdOrAlias)
{
    const Json json = co_await call("POST", endpoint("join", requireRoomIdOrAlias(roomIdOrAlias)),
                                    Json::object());
    co_return requireRoomIdFrom(json);
}

QCoro::Task<void> MatrixApi::membership(const std::string& roomId, const char* action, Json body)
{
    return callVoid("POST", endpoint("rooms", requireRoomId(roomId), action), std::move(body));
}

QCoro::Task<void> MatrixApi::invite(const std::string& roomId, const std::string& userId)
{
    return membership(roomId, "invite", Json{{"user_id", requireUserId(userId)}});
}

QCoro::Task<void> MatrixApi::leave(const std::string& roomId)
{
    return membership(roomId, "leave", Json::object());
}

QCoro::Task<void> MatrixApi::forget(const std::string& roomId)
{
    return membership(roomId, "forget", Json::object());
}

QCoro::Task<void> MatrixApi::kick(const std::string& roomId, const std::string& userId, const std::string& reason)
{
    Json body{{"user_id", requireUserId(userId)}};
    if (!reason.empty())
        body["reason"] = reason;
    return membership(roomId, "kick", std::move(body));
}

QCoro::Task<void> MatrixApi::ban(const std::string& roomId, const std::string& userId, const std::string& reason)
{
    Json body{{"user_id", requireUserId(userId)}};
    if (!reason.empty())
        body["reason"] = reason;
    return membership(roomId, "ban", std::move(body));
}

QCoro::Task<void> MatrixApi::unban(const std::string& roomId, const std::string& userId)
{
    return membership(roomId, "unban", Json{{"user_id", requireUserId(userId)}});
}

QCoro::Task<std::string> MatrixApi::sendMessageEvent(const std::string& roomId, const std::string& type,
                                                     const std::string& txnId, Json content)
{
    if (type.empty() || txnId.empty())
        throw MatrixError::invalidArgument("event type and transaction id must not be empty");
    const Json json = co_await call("PUT", endpoint("rooms", requireRoomId(roomId), "send", type, txnId),
                                    std::move(content));
    co_return requireEventIdFrom(json);
}

QCoro::Task<std::string> MatrixApi::sendStateEvent(const std::string& roomId, const std::string& type,
                                                   const std::string& stateKey, Json content)
{
    if (type.empty())
        throw MatrixError::invalidArgument("state event type must not be empty");
    // An empty state key is a real (empty) last path segment.
    const Json json = co_await call("PUT", endpoint("rooms", requireRoomId(roomId), "state", type, stateKey),
                                    std::move(content));
    co_return requireEventIdFrom(json);
}

QCoro::Task<std::string> MatrixApi::redact(const std::string& roomId, const std::string& eventId,
                                           const std::string& txnId, const std::string& reason)
{
    Json body = Json::object();
    if (!reason.empty())
        body["reason"] = reason;
    const Json json = co_await call(
        "PUT", endpoint("rooms", requireRoomId(roomId), "redact", requireEventId(eventId), txnId), std::move(body));
    co_return requireEventIdFrom(json);
}

QCoro::Task<void> MatrixApi::reportEvent(const std::string& roomId, const std::string& eventId,
                                          const std::string& reason)
{
    Json body = Json::object();
    if (!reason.empty())
        body["reason"] = reason;
    co_await call("POST", endpoint("rooms", requireRoomId(roomId), "report", requireEventId(eventId)), std::move(body));
}

QCoro::Task<void> MatrixApi::sendReceipt(const std::string& roomId, const std::string& receiptType,
                                          const std::string& eventId, const std::optional<std::string>& threadId)
{
    if (receiptType.empty())
        throw MatrixError::invalidArgument("receipt type must not be empty");
    Json body = Json::object();
    if (threadId)
        body["thread_id"] = *threadId;
    return callVoid("POST", endpoint("rooms", requireRoomId(roomId), "receipt", receiptType, requireEventId(eventId)),
                    std::move(body));
}

QCoro::Task<void> MatrixApi::setTyping(const std::string& roomId, const std::string& userId, bool typing,
                                        int timeoutMs)
{
    Json body = {{"typing", typing}};
    if (typing)
        body["timeout"] = timeoutMs;
    return callVoid("PUT", endpoint("rooms", requireRoomId(roomId), "typing", requireUserId(userId)), std::move(body));
}

QCoro::Task<void> MatrixApi::setReadMarkers(const std::string& roomId, const std::string& fullyReadEventId,
                                             const std::optional<std::string>& receiptEventId, bool sendPublic)
{
    Json body{{"m.fully_read", requireEventId(fullyReadEventId)}};
    if (receiptEventId) {
        requireEventId(*receiptEventId);
        if (sendPublic)
            body["m.read"] = *receiptEventId;
        body["m.read.private"] = *receiptEventId;
    }
    return callVoid("POST", endpoint("rooms", requireRoomId(roomId), "read_markers"), std::move(body));
}

QCoro::Task<Json> MatrixApi::messages(const std::string& roomId, const std::optional<std::string>& from,
                                      Direction dir, int limit, const std::optional<Json>& filter)
{
    QUrlQuery query;
    if (from)
        query.addQueryItem("from", QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(*from))));
    query.addQueryItem("dir", dir == Direction::Backward ? "b" : "f");
    query.addQueryItem("limit", QString::number(limit));
    if (filter)
        query.addQueryItem("filter", QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(filter->dump()))));
    const Json json = co_await call("GET", endpointAt("/_matrix/client/v3", query, "rooms", requireRoomId(roomId), "messages"));
    if (!json.contains("chunk") || !json["chunk"].is_array())
        throw MatrixError::malformed("messages without chunk");
    co_return json;
}

QCoro::Task<Json> MatrixApi::context(const std::string& roomId, const std::string& eventId, int limit)
{
    QUrlQuery query;
    query.addQueryItem("limit", QString::number(limit));
    return call("GET", endpointAt("/_matrix/client/v3", query, "rooms", requireRoomId(roomId), "context", requireEventId(eventId)));
}

QCoro::Task<Json> MatrixApi::event(const std::string& roomId, const std::string& eventId)
{
    return call("GET", endpoint("rooms", requireRoomId(roomId), "event", requireEventId(eventId)));
}

QCoro::Task<Json> MatrixApi::relations(const std::string& roomId, const std::string& eventId,
                                       const std::string& relType, const std::string& eventType)
{
    return call("GET", endpointAt("/_matrix/client/v1", {}, "rooms", requireRoomId(roomId), "relations",
                                  requireEventId(eventId), relType, eventType));
}

} // namespace tessaly::platform::matrix
