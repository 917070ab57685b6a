#include "platform/matrix/matrix_api.h"

#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_ids.h"

namespace tessaly::platform::matrix {
namespace {

const std::string& requireAlias(const std::string& alias)
{
    if (!isValidRoomAlias(alias))
        throw MatrixError::invalidArgument("invalid room alias: '" + alias + "'");
    return alias;
}

} // namespace

QCoro::Task<void> MatrixApi::setPushRuleEnabled(const std::string& kind, const std::string& ruleId, bool enabled)
{
    return callVoid("PUT", endpoint("pushrules", "global", kind, ruleId, "enabled"), Json{{"enabled", enabled}});
}

QCoro::Task<void> MatrixApi::setRoomAlias(const std::string& alias, const std::string& roomId)
{
    return callVoid("PUT", endpoint("directory", "room", requireAlias(alias)), Json{{"room_id", requireRoomId(roomId)}});
}

QCoro::Task<void> MatrixApi::deleteRoomAlias(const std::string& alias)
{
    co_await call("DELETE", endpoint("directory", "room", requireAlias(alias)), std::nullopt);
}

QCoro::Task<Json> MatrixApi::resolveRoomAlias(const std::string& alias)
{
    return call("GET", endpoint("directory", "room", requireAlias(alias)));
}

QCoro::Task<Json> MatrixApi::publicRooms(const std::string& searchTerm)
{
    Json body = Json::object();
    if (!searchTerm.empty())
        body["filter"] = Json{{"generic_search_term", searchTerm}};
    return call("POST", endpoint("publicRooms"), std::move(body));
}

QCoro::Task<Json> MatrixApi::profileField(const std::string& userId, const std::string& field)
{
    return call("GET", endpoint("profile", requireUserId(userId), field));
}

QCoro::Task<void> MatrixApi::setProfileField(const std::string& userId, const std::string& field, Json value)
{
    return callVoid("PUT", endpoint("profile", requireUserId(userId), field), Json{{field, std::move(value)}});
}

QCoro::Task<Json> MatrixApi::roomState(const std::string& roomId)
{
    // The one answer of the API that is a list, not an object.
    const http::HttpResponse response =
        co_await send("GET", endpoint("rooms", requireRoomId(roomId), "state"), std::nullopt, requestTimeout_);
    Json events = parseAnswer(response.body);
    if (!events.is_array())
        throw MatrixError::malformed("room state is not a JSON list");
    co_return events;
}

QCoro::Task<Json> MatrixApi::threePids()
{
    return call("GET", endpoint("account", "3pid"));
}

} // namespace tessaly::platform::matrix
