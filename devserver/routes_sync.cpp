#include "devserver/room_params.h"
#include "devserver/routes.h"
#include "devserver/sync_builder.h"

#include <algorithm>

namespace tessaly::devserver {
namespace {

constexpr long long kMaxTimeoutMs = 300000;

SyncFilter resolveFilter(ServerState& state, const RequestContext& c)
{
    const auto text = c.queryValue("filter");
    if (!text || text->empty())
        return {};
    if (text->front() == '{') {
        const Json filter = Json::parse(*text, nullptr, false);
        if (filter.is_discarded())
            fail(400, "M_NOT_JSON", "Filter is not JSON.");
        return parseSyncFilter(filter);
    }
    const auto& filters = state.accounts.require(c.userId).filters;
    const auto it = filters.find(*text);
    if (it == filters.end())
        notFound("Unknown filter.");
    return parseSyncFilter(it->second);
}

Reply sync(ServerState& state, RequestContext& c)
{
    SyncRequest request{c.userId, c.deviceId};
    if (const auto since = c.queryValue("since")) {
        const auto pos = parseStreamToken(*since);
        if (!pos)
            invalidParam("Invalid since token.");
        request.since = std::min(*pos, state.streamPos);
    }
    long long timeout = 0;
    if (const auto text = c.queryValue("timeout")) {
        try {
            timeout = std::stoll(*text);
        } catch (const std::exception&) {
            invalidParam("Invalid timeout.");
        }
    }
    request.fullState = c.queryValue("full_state").value_or("false") == "true";
    request.filter = resolveFilter(state, c);
    if (const auto presence = c.queryValue("set_presence"); presence && *presence != "offline") {
        User& user = state.accounts.require(c.userId);
        user.lastActiveTs = state.ids.nowMs();
        if (user.presence != *presence && (*presence == "online" || *presence == "unavailable")) {
            user.presence = *presence;
            user.presencePos = state.advance();
        }
    }
    SyncResult first = buildSync(state, request);
    if (first.hasUpdates || request.since < 0 || request.fullState || timeout <= 0)
        return Reply::json(first.body);
    Reply reply = Reply::json(first.body);
    reply.waitMs = static_cast<int>(std::min(timeout, kMaxTimeoutMs));
    reply.poll = [&state, request](bool timedOut) -> std::optional<HttpResponse> {
        if (!state.accounts.find(request.userId))
            notFound("User is gone.");
        SyncResult next = buildSync(state, request);
        if (next.hasUpdates || timedOut)
            return HttpResponse::json(200, next.body);
        return std::nullopt;
    };
    return reply;
}

} // namespace

void addSyncRoutes(Router& router, ServerState& state)
{
    router.client("GET", "sync", Access::User, [&state](RequestContext& c) { return sync(state, c); });
    router.client("POST", "user/{userId}/filter", Access::User, [&state](RequestContext& c) {
        const std::string& userId = ownUserParam(c);
        const Json filter = c.body();
        parseSyncFilter(filter);
        User& user = state.accounts.require(userId);
        const std::string id = std::to_string(user.filters.size() + 1);
        user.filters[id] = filter;
        return Reply::json({{"filter_id", id}});
    });
    router.client("GET", "user/{userId}/filter/{filterId}", Access::User, [&state](RequestContext& c) {
        const auto& filters = state.accounts.require(ownUserParam(c)).filters;
        const auto it = filters.find(c.param("filterId"));
        if (it == filters.end())
            notFound("Unknown filter.");
        return Reply::json(it->second);
    });
}

} // namespace tessaly::devserver
