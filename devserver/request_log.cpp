#include "devserver/request_log.h"

#include "devserver/id_source.h"
#include "devserver/router.h"

#include <QUrlQuery>

namespace tessaly::devserver {
namespace {

constexpr std::size_t kKept = 10000;

} // namespace

void RequestLog::note(const HttpRequest& request)
{
    if (request.path.startsWith("/_devserver/"))
        return;
    // Only whether a position was named: the query may carry more than a test needs to see.
    const bool since = QUrlQuery(QString::fromLatin1(request.query)).hasQueryItem(QStringLiteral("since"));
    entries_.push_back({request.method, request.path, since, steadyNowMs()});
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
                                {"at_ms", entry.atMs}});
        return Reply::json({{"requests", std::move(requests)}});
    });
}

} // namespace tessaly::devserver
