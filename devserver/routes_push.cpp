#include "devserver/identifiers.h"
#include "devserver/push_rules_defaults.h"
#include "devserver/routes.h"

namespace tessaly::devserver {
namespace {

const char* const kKinds[] = {"override", "content", "room", "sender", "underride"};

Json& rulesOf(ServerState& state, const RequestContext& c)
{
    User& user = state.accounts.require(c.userId);
    if (user.pushRules.empty())
        user.pushRules = defaultPushRules(user.id, localpartOf(user.id));
    return user.pushRules;
}

// Clients follow their rules through the m.push_rules account data of their syncs.
Reply publishRules(ServerState& state, const RequestContext& c, Reply reply)
{
    User& user = state.accounts.require(c.userId);
    user.accountData["m.push_rules"] = {{{"global", rulesOf(state, c)}}, state.advance()};
    return reply;
}

Json& kindList(ServerState& state, const RequestContext& c)
{
    const std::string& kind = c.param("kind");
    if (std::find(std::begin(kKinds), std::end(kKinds), kind) == std::end(kKinds))
        invalidParam("Unknown push rule kind.");
    return rulesOf(state, c)[kind];
}

Json::iterator findRule(Json& list, const std::string& ruleId)
{
    return std::find_if(list.begin(), list.end(), [&](const Json& r) { return r.value("rule_id", "") == ruleId; });
}

Json& existingRule(ServerState& state, const RequestContext& c)
{
    Json& list = kindList(state, c);
    const auto it = findRule(list, c.param("ruleId"));
    if (it == list.end())
        notFound("Unknown push rule.");
    return *it;
}

Reply putRule(ServerState& state, RequestContext& c)
{
    const std::string& ruleId = c.param("ruleId");
    if (ruleId.starts_with('.') || ruleId.size() > 255)
        invalidParam("Rule ids starting with '.' are reserved.");
    Json& list = kindList(state, c);
    const Json body = c.body();
    if (!body.contains("actions") || !body["actions"].is_array())
        badJson("'actions' must be a list.");
    Json newRule = {{"rule_id", ruleId}, {"default", false}, {"enabled", true}, {"actions", body["actions"]}};
    const std::string& kind = c.param("kind");
    if (kind == "content")
        newRule["pattern"] = requireString(body, "pattern");
    if (kind == "override" || kind == "underride")
        newRule["conditions"] = body.value("conditions", Json::array());
    if (const auto it = findRule(list, ruleId); it != list.end())
        list.erase(it);
    auto position = list.begin();
    while (position != list.end() && (*position).value("default", false) && kind != "underride")
        ++position;
    if (const auto before = c.queryValue("before"); before && findRule(list, *before) != list.end())
        position = findRule(list, *before);
    else if (const auto after = c.queryValue("after"); after && findRule(list, *after) != list.end())
        position = findRule(list, *after) + 1;
    list.insert(position, newRule);
    return Reply::json(Json::object());
}

Reply setRuleField(ServerState& state, RequestContext& c, const char* field)
{
    Json& target = existingRule(state, c);
    const Json body = c.body();
    if (!body.contains(field) || (std::string(field) == "enabled" ? !body[field].is_boolean() : !body[field].is_array()))
        badJson(std::string("Missing or bad '") + field + "'.");
    target[field] = body[field];
    return Reply::json(Json::object());
}

} // namespace

void addPushRoutes(Router& router, ServerState& state)
{
    router.client("GET", "pushers", Access::User, [&state](RequestContext& c) {
        return Reply::json({{"pushers", state.accounts.require(c.userId).pushers}});
    });
    router.client("POST", "pushers/set", Access::User, [&state](RequestContext& c) {
        const Json body = c.body();
        const std::string pushkey = requireString(body, "pushkey");
        const std::string appId = requireString(body, "app_id");
        auto& pushers = state.accounts.require(c.userId).pushers;
        const bool append = optBool(body, "append").value_or(false);
        std::erase_if(pushers, [&](const Json& p) {
            return p.value("pushkey", "") == pushkey && (p.value("app_id", "") == appId || !append);
        });
        if (!body.contains("kind") || body["kind"].is_null())
            return Reply::json(Json::object());
        Json pusher = body;
        pusher.erase("append");
        requireString(pusher, "kind");
        pushers.push_back(pusher);
        return Reply::json(Json::object());
    });
    for (const std::string path : {"pushrules", "pushrules/"}) {
        router.client("GET", path, Access::User,
                      [&state](RequestContext& c) { return Reply::json({{"global", rulesOf(state, c)}}); });
    }
    router.client("GET", "pushrules/global", Access::User,
                  [&state](RequestContext& c) { return Reply::json(rulesOf(state, c)); });
    const std::string rulePath = "pushrules/global/{kind}/{ruleId}";
    router.client("GET", rulePath, Access::User, [&state](RequestContext& c) { return Reply::json(existingRule(state, c)); });
    router.client("PUT", rulePath, Access::User,
                  [&state](RequestContext& c) { return publishRules(state, c, putRule(state, c)); });
    router.client("DELETE", rulePath, Access::User, [&state](RequestContext& c) {
        Json& list = kindList(state, c);
        const auto it = findRule(list, c.param("ruleId"));
        if (it == list.end())
            notFound("Unknown push rule.");
        if (it->value("default", false))
            fail(400, "M_UNKNOWN", "Default rules cannot be deleted.");
        list.erase(it);
        return publishRules(state, c, Reply::json(Json::object()));
    });
    for (const char* field : {"enabled", "actions"}) {
        router.client("GET", rulePath + "/" + field, Access::User, [&state, field](RequestContext& c) {
            return Reply::json({{field, existingRule(state, c)[field]}});
        });
        router.client("PUT", rulePath + "/" + field, Access::User,
                      [&state, field](RequestContext& c) { return publishRules(state, c, setRuleField(state, c, field)); });
    }
}

} // namespace tessaly::devserver
