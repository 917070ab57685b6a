/*
 * Fetches one page of a room's thread roots, or of the events in one thread. Both methods build
 * the query with pageQuery, await a GET and pass the answer through requireChunk, so the caller
 * gets JSON whose chunk is an array, or an exception.
 */
#include "platform/matrix/matrix_api.h"

#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_ids.h"

namespace tessaly::platform::matrix {

namespace {

QUrlQuery pageQuery(const std::optional<std::string>& from, int limit)
{
    QUrlQuery query;
    // QUrlQuery leaves a plus sign as it is and many servers read that as a space, so the token is
    // encoded first: "a+b" goes out as "a%2Bb".
    if (from)
        query.addQueryItem("from", QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(*from))));
    query.addQueryItem("limit", QString::number(limit));
    return query;
}

Json requireChunk(Json json, const char* what)
{
    // contains() is false for anything but an object, so an answer that is an array or a number
    // also ends as malformed.
    if (!json.contains("chunk") || !json["chunk"].is_array())
        throw MatrixError::malformed(what);
    return json;
}

} // namespace

QCoro::Task<Json> MatrixApi::threadRoots(const std::string& roomId, bool participatedOnly,
                                         const std::optional<std::string>& from, int limit)
{
    QUrlQuery query = pageQuery(from, limit);
    query.addQueryItem("include", participatedOnly ? "participated" : "all");
    const QUrl url = endpointAt("/_matrix/client/v1", query, "rooms", requireRoomId(roomId), "threads");
    Json json = co_await call("GET", url);
    co_return requireChunk(std::move(json), "threads without chunk");
}

QCoro::Task<Json> MatrixApi::threadRelations(const std::string& roomId, const std::string& rootId,
                                             const std::optional<std::string>& from, int limit, Direction dir)
{
    QUrlQuery query = pageQuery(from, limit);
    query.addQueryItem("dir", dir == Direction::Backward ? "b" : "f");
    const QUrl url = endpointAt("/_matrix/client/v1", query, "rooms", requireRoomId(roomId), "relations",
                                requireEventId(rootId), "m.thread");
    Json json = co_await call("GET", url);
    co_return requireChunk(std::move(json), "thread relations without chunk");
}

} // namespace tessaly::platform::matrix
