/*
 * Turns away requests by rules that tests add over HTTP. Rules are tried in the order they were
 * added, and the first whose fragment and method both fit supplies the answer, so an earlier rule
 * hides a later one until it runs out. The route handlers capture this object and work on the same
 * rules, so it must outlive the router's use of them.
 */
#include "devserver/request_refusal.h"

#include "devserver/json_fields.h"
#include "devserver/router.h"

namespace tessaly::devserver {
namespace {

constexpr const char* kHooks = "/_devserver/";

} // namespace

std::optional<HttpResponse> RequestRefusal::refuse(const QByteArray& method, const QByteArray& path)
{
    // A rule whose fragment is "/" would otherwise also refuse the call that clears it.
    if (path.startsWith(kHooks))
        return std::nullopt;
    for (auto rule = rules_.begin(); rule != rules_.end(); ++rule) {
        if (!path.contains(QByteArray::fromStdString(rule->fragment)))
            continue;
        if (!rule->method.empty() && method != QByteArray::fromStdString(rule->method))
            continue;
        // Built before the erase below, which destroys the rule holding the error. With a count of
        // 2, remaining goes from 2 to 1 to 0 and the second refusal removes the rule; a count of 0
        // skips the decrement, so that rule stays.
        HttpResponse refusal = HttpResponse::error(rule->error);
        ++refused_;
        if (rule->remaining > 0 && --rule->remaining == 0)
            rules_.erase(rule);
        return refusal;
    }
    return std::nullopt;
}

void RequestRefusal::addRoutes(Router& router)
{
    router.add("POST", "/_devserver/refuse/v1/add", Access::Public, [this](RequestContext& c) {
        const Json body = c.body();
        const std::string fragment = requireString(body, "path");
        const std::string errcode = requireString(body, "errcode");
        const long long status = optInt(body, "status").value_or(400);
        const long long count = optInt(body, "count").value_or(0);
        if (fragment.empty() || status < 400 || status > 599 || count < 0)
            invalidParam("A refusal needs a path, a status from 400 to 599 and a count from 0.");
        Json extra = Json::object();
        if (const std::optional<long long> retryAfter = optInt(body, "retry_after_ms"))
            extra["retry_after_ms"] = *retryAfter;
        const std::string error = optString(body, "error").value_or("Refused by the test.");
        const std::string method = optString(body, "method").value_or("");
        rules_.push_back({fragment, method, MatrixError(int(status), errcode, error, std::move(extra)), count});
        return Reply::json({{"refusals", rules_.size()}});
    });
    router.add("POST", "/_devserver/refuse/v1/clear", Access::Public, [this](RequestContext&) {
        const std::size_t cleared = rules_.size();
        rules_.clear();
        return Reply::json({{"cleared", cleared}});
    });
    router.add("POST", "/_devserver/refuse/v1/count", Access::Public,
               [this](RequestContext&) { return Reply::json({{"refused", refused_}}); });
}

} // namespace tessaly::devserver
