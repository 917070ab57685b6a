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

QCoro::Task<Json> MatrixApi::joinedMembers(const std::string& roomId)
{
    co_return co_await call("GET", endpoint("rooms", requireRoomId(roomId), "joined_members"));
}

QCoro::Task<void> MatrixApi::sendToDevice(const std::string& eventType, const std::string& txnId, Json body)
{
    if (eventType.empty() || txnId.empty())
        throw MatrixError::invalidArgument("event type and transaction id must not be empty");
    co_await call("PUT", endpoint("sendToDevice", eventType, txnId), std::move(body));
}

} // namespace tessaly::platform::matrix
