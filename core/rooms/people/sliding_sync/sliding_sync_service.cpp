/*
 * Asks the homeserver for a window of the room list and turns whatever comes back into a
 * SlidingSyncResult. sync() builds the URL and body, sends them, and hands the answer or the
 * HttpError to the matching resultOf() overload. The parsing half, fromJson() and roomFrom(), is
 * strict about pos and list "main" and lenient about the rest, skipping values of the wrong type.
 * The pos of a good answer is kept in the service and goes out with the next request, so calls
 * build on one another until dispose() drops it.
 */
#include "core/rooms/people/sliding_sync/sliding_sync_service.h"

#include "platform/http/http_error.h"
#include "platform/http/http_transport.h"

#include <QUrlQuery>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

const QString kPath = QStringLiteral("/_matrix/client/unstable/org.matrix.simplified_msc3575/sync");

// Reads the optional members of one room. A missing name stays nullopt, which differs from a name
// the server sent as empty text; a missing or non-integer count stays 0.
SlidingSyncRoom roomFrom(const Json& room)
{
    SlidingSyncRoom out;
    if (const auto name = room.find("name"); name != room.end() && name->is_string())
        out.name = QString::fromStdString(name->get<std::string>());
    if (const auto count = room.find("notification_count"); count != room.end() && count->is_number_integer())
        out.notificationCount = count->get<int>();
    return out;
}

SlidingSyncResult resultOf(const platform::http::HttpResponse& answer)
{
    // Any answer but 200 is refused before its body is parsed, so a 204, for example, gives failed
    // with "HTTP 204".
    if (answer.status != 200)
        return SlidingSyncResult::failed(QStringLiteral("HTTP ") + QString::number(answer.status));
    // With exceptions switched off, malformed text yields a discarded value, which has to be
    // checked before anything is looked up in it.
    const Json body = Json::parse(answer.body.toStdString(), nullptr, false);
    if (body.is_discarded())
        return SlidingSyncResult::failed(QStringLiteral("phản hồi không phải JSON"));
    if (!body.is_object())
        return SlidingSyncResult::failed(QStringLiteral("phản hồi không phải object"));
    try {
        return {SlidingSyncStatus::ok, SlidingSyncResponse::fromJson(body), QString()};
    } catch (const SlidingSyncFormatException& error) {
        return SlidingSyncResult::failed(QStringLiteral("cấu trúc sai: ") + QString::fromUtf8(error.what()));
    }
}

// Sorts a transport error into "not offered here" and "did not work this time". The kind is tested
// before the status code, since a timeout or network error is not an HTTP answer: 404 and 400 give
// unsupported, while 429 falls through to failed with "HTTP 429".
SlidingSyncResult resultOf(const platform::http::HttpError& error)
{
    using Kind = platform::http::HttpError::Kind;
    if (error.kind() == Kind::TimedOut)
        return SlidingSyncResult::failed(QStringLiteral("hết thời gian chờ"));
    if (error.kind() != Kind::Status)
        return SlidingSyncResult::failed(QStringLiteral("lỗi mạng"));
    if (error.status() == 404)
        return SlidingSyncResult::unsupported(QStringLiteral("máy chủ không có endpoint"));
    if (error.status() == 400)
        return SlidingSyncResult::unsupported(QStringLiteral("định dạng không khớp"));
    return SlidingSyncResult::failed(QStringLiteral("HTTP ") + QString::number(error.status()));
}

} // namespace

Json SlidingSyncRequest::toJson() const
{
    // Pairs of event type and state key. Json::array is spelled out because nlohmann would read a
    // bare brace list of pairs starting with a string as an object. "$LAZY" asks for the members
    // the returned timeline needs instead of the full member list.
    const Json requiredState = Json::array({Json::array({"m.room.name", ""}), Json::array({"m.room.avatar", ""}),
                                            Json::array({"m.room.canonical_alias", ""}),
                                            Json::array({"m.room.encryption", ""}),
                                            Json::array({"m.room.member", "$LAZY"})});
    Json list = Json::object();
    // A list of ranges holding a single one: rangeStart 0 and rangeEnd 19 become [[0,19]], which
    // covers 20 rooms because both ends count.
    list["ranges"] = Json::array({Json::array({rangeStart, rangeEnd})});
    list["required_state"] = requiredState;
    list["timeline_limit"] = timelineLimit;
    Json body = Json::object();
    // Indexing creates the "lists" object and the entry under the request's list name. fromJson()
    // looks up the answer under "main", so that is the name a request has to carry.
    body["lists"][listName.toStdString()] = std::move(list);
    return body;
}

SlidingSyncResponse SlidingSyncResponse::fromJson(const Json& json)
{
    SlidingSyncResponse response;
    const auto pos = json.find("pos");
    // An empty pos counts as missing, as the next request could not continue from it.
    if (pos == json.end() || !pos->is_string() || pos->get<std::string>().empty())
        throw SlidingSyncFormatException("thiếu pos");
    response.pos = QString::fromStdString(pos->get<std::string>());
    const auto lists = json.find("lists");
    if (lists == json.end() || !lists->is_object())
        throw SlidingSyncFormatException("lists không phải object");
    const auto main = lists->find("main");
    if (main == lists->end() || !main->is_object())
        throw SlidingSyncFormatException("thiếu danh sách main");
    if (const auto count = main->find("count"); count != main->end() && count->is_number_integer())
        response.count = count->get<int>();
    if (const auto ops = main->find("ops"); ops != main->end() && ops->is_array()) {
        for (const Json& op : *ops) {
            // The operator is compared as JSON, so a missing or non-string "op" is skipped without
            // raising. contains() must come before op["room_ids"], because indexing a const object
            // needs an existing key.
            if (!op.is_object() || op.value("op", Json()) != "SYNC" || !op.contains("room_ids")
                || !op["room_ids"].is_array())
                continue;
            // Ids of several SYNC operations are joined in the order they arrive; their ranges are
            // not read and duplicates are kept.
            for (const Json& id : op["room_ids"])
                if (id.is_string())
                    response.roomIds << QString::fromStdString(id.get<std::string>());
        }
    }
    if (const auto rooms = json.find("rooms"); rooms != json.end() && rooms->is_object()) {
        for (const auto& [roomId, room] : rooms->items())
            if (room.is_object())
                response.rooms.insert(QString::fromStdString(roomId), roomFrom(room));
    }
    return response;
}

SlidingSyncService::SlidingSyncService(std::shared_ptr<platform::http::HttpTransport> http,
                                       std::chrono::milliseconds timeout)
    : http_(std::move(http)), timeout_(timeout)
{
}

// The arguments are taken by value because the coroutine suspends while sending, and references to
// the caller's objects might not last that long.
QCoro::Task<SlidingSyncResult> SlidingSyncService::sync(QString accessToken, QUrl homeserver,
                                                        SlidingSyncRequest request)
{
    QUrl url = homeserver;
    // One trailing slash is cut so that the join has exactly one: path "/base/" becomes "/base"
    // and then takes kPath, and a bare "/" becomes empty first.
    url.setPath(url.path().chopped(url.path().endsWith(u'/') ? 1 : 0) + kPath);
    if (pos_) {
        QUrlQuery query;
        // The token is encoded beforehand because QUrlQuery leaves characters such as "+" as they
        // are, and servers may read that as a space: "5+a/b" goes out as "5%2Ba%2Fb".
        query.addQueryItem(QStringLiteral("pos"), QString::fromLatin1(QUrl::toPercentEncoding(*pos_)));
        url.setQuery(query);
    }
    platform::http::HttpRequest outgoing;
    outgoing.method = "POST";
    outgoing.url = url;
    outgoing.body = QByteArray::fromStdString(request.toJson().dump());
    outgoing.timeout = timeout_;
    outgoing.header("Authorization", "Bearer " + accessToken.toUtf8()).header("Content-Type", "application/json");
    // The transport stays alive for the request even if the service goes.
    const auto http = http_;
    std::optional<SlidingSyncResult> result;
    try {
        const platform::http::HttpResponse answer = co_await http->send(std::move(outgoing));
        result = resultOf(answer);
    } catch (const platform::http::HttpError& error) {
        // Handled apart from other exceptions, as the error's kind and status decide between
        // unsupported and failed.
        result = resultOf(error);
    } catch (const std::exception&) {
        result = SlidingSyncResult::failed(QStringLiteral("lỗi mạng"));
    }
    if (result->status == SlidingSyncStatus::ok)
        pos_ = result->response->pos;
    co_return *result;
}

} // namespace tessaly::core
