/*
 * Keeps a bounded in-memory record of incoming requests, which a test can read back as JSON.
 * note() stores method, path, a monotonic time, whether a sync position was named and the users of
 * a key query; the route lists them oldest first.
 */
#include "devserver/request_log.h"

#include "devserver/id_source.h"
#include "devserver/router.h"

#include <QUrlQuery>

namespace tessaly::devserver {
namespace {

constexpr std::size_t kKept = 10000;

// The users a key query names; none for any other request.
std::vector<std::string> queriedUsers(const HttpRequest& request)
{
    std::vector<std::string> users;
    if (request.method != "POST" || !request.path.endsWith("/keys/query"))
        return users;
    // Parsing without exceptions gives a discarded value for a broken body, which fails the
    // is_object() test, so the request is logged with no users.
    const Json body = Json::parse(request.body.toStdString(), nullptr, false);
    if (!body.is_object() || !body.contains("device_keys") || !body["device_keys"].is_object())
        return users;
    // The keys of device_keys are the user ids; the device lists are not kept.
    for (const auto& [userId, devices] : body["device_keys"].items())
        users.push_back(userId);
    return users;
}

} // namespace

void RequestLog::note(const HttpRequest& request)
{
    // Test control requests, including reads of this log, stay out of it.
    if (request.path.startsWith("/_devserver/"))
        return;
    // Only whether a position was named: the query may carry more than a test needs to see.
    const bool since = QUrlQuery(QString::fromLatin1(request.query)).hasQueryItem(QStringLiteral("since"));
    entries_.push_back({request.method, request.path, since, steadyNowMs(), queriedUsers(request)});
    // One entry is added per call, so dropping one from the front keeps the limit.
    if (entries_.size() > kKept)
        entries_.pop_front();
}

void RequestLog::addRoutes(Router& router)
{
    router.add("GET", "/_devserver/requests/v1/log", Access::Public, [this](RequestContext&) {
        Json requests = Json::array();
        for (const Entry& entry : entries_)
            requests.push_back({{"method", entry.method.toStdString()},
                                {"path", QByteArray::fromPercentEncoding(entry.path).toStdString()},
                                {"since", entry.since},
                                {"at_ms", entry.atMs},
                                {"queried", entry.queried}});
        return Reply::json({{"requests", std::move(requests)}});
    });
}

} // namespace tessaly::devserver
