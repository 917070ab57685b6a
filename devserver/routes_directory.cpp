#include "devserver/json_fields.h"
#include "devserver/routes.h"

#include <QString>

#include <algorithm>

namespace tessaly::devserver {
namespace {

struct DirectoryQuery {
    std::string searchTerm;
    // Absent: any type; a null entry stands for rooms without one.
    std::optional<Json> roomTypes;
    std::size_t limit = 100;
    std::size_t from = 0;
};

bool contains(const std::string& text, const QString& term)
{
    return QString::fromStdString(text).contains(term, Qt::CaseInsensitive);
}

std::optional<std::size_t> offsetOf(const std::optional<std::string>& since)
{
    if (!since || since->empty())
        return std::size_t(0);
    bool ok = false;
    const qulonglong offset = QString::fromStdString(*since).toULongLong(&ok);
    return ok ? std::optional<std::size_t>(offset) : std::nullopt;
}

Json roomRow(const ServerState& state, const Room& room)
{
    const RoomStore& rooms = state.rooms;
    Json row = {{"room_id", room.id},
                {"num_joined_members", rooms.members(room, "join").size()},
                {"world_readable",
                 rooms.stateContent(room, "m.room.history_visibility").value("history_visibility", "") == "world_readable"},
                {"guest_can_join", rooms.stateContent(room, "m.room.guest_access").value("guest_access", "") == "can_join"},
                {"join_rule", rooms.stateContent(room, "m.room.join_rules").value("join_rule", "invite")}};
    const std::pair<const char*, std::pair<const char*, const char*>> texts[] = {
        {"name", {"m.room.name", "name"}},
        {"topic", {"m.room.topic", "topic"}},
        {"canonical_alias", {"m.room.canonical_alias", "alias"}},
        {"avatar_url", {"m.room.avatar", "url"}},
    };
    for (const auto& [key, source] : texts) {
        const Json value = rooms.stateContent(room, source.first).value(source.second, Json());
        if (value.is_string() && !value.get<std::string>().empty())
            row[key] = value;
    }
    if (const Json type = rooms.stateContent(room, "m.room.create").value("type", Json()); type.is_string())
        row["room_type"] = type;
    return row;
}

bool matches(const Json& row, const DirectoryQuery& query)
{
    if (query.roomTypes && query.roomTypes->is_array()) {
        const Json type = row.value("room_type", Json());
        if (std::find(query.roomTypes->begin(), query.roomTypes->end(), type) == query.roomTypes->end())
            return false;
    }
    const QString term = QString::fromStdString(query.searchTerm).trimmed();
    if (term.isEmpty())
        return true;
    static const char* const searched[] = {"name", "topic", "canonical_alias"};
    return std::any_of(std::begin(searched), std::end(searched),
                       [&](const char* key) { return contains(row.value(key, std::string()), term); });
}

// The rooms their creators published, most joined members first, a page at a time.
Reply publicRooms(ServerState& state, const DirectoryQuery& query)
{
    std::vector<Json> rows;
    for (Room* room : state.rooms.all()) {
        if (!room->inDirectory)
            continue;
        Json row = roomRow(state, *room);
        if (matches(row, query))
            rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Json& a, const Json& b) {
        return a["num_joined_members"].get<std::size_t>() > b["num_joined_members"].get<std::size_t>();
    });
    Json chunk = Json::array();
    for (std::size_t i = query.from; i < rows.size() && i < query.from + query.limit; ++i)
        chunk.push_back(rows[i]);
    Json reply = {{"chunk", chunk}, {"total_room_count_estimate", rows.size()}};
    if (query.from + query.limit < rows.size())
        reply["next_batch"] = std::to_string(query.from + query.limit);
    if (query.from > 0)
        reply["prev_batch"] = std::to_string(query.from > query.limit ? query.from - query.limit : 0);
    return Reply::json(reply);
}

DirectoryQuery pageOf(std::optional<long long> limit, const std::optional<std::string>& since)
{
    DirectoryQuery query;
    if (limit) {
        if (*limit < 0)
            invalidParam("The limit cannot be negative.");
        query.limit = std::size_t(*limit);
    }
    const auto from = offsetOf(since);
    if (!from)
        invalidParam("Unknown pagination token.");
    query.from = *from;
    return query;
}

} // namespace

void addDirectoryRoutes(Router& router, ServerState& state)
{
    router.client("GET", "publicRooms", Access::Public, [&state](RequestContext& c) {
        std::optional<long long> limit;
        if (const auto text = c.queryValue("limit")) {
            bool ok = false;
            limit = QString::fromStdString(*text).toLongLong(&ok);
            if (!ok)
                invalidParam("The limit must be a number.");
        }
        return publicRooms(state, pageOf(limit, c.queryValue("since")));
    });
    router.client("POST", "publicRooms", Access::User, [&state](RequestContext& c) {
        const Json body = c.body();
        DirectoryQuery query = pageOf(optInt(body, "limit"), optString(body, "since"));
        if (const auto filter = optObject(body, "filter")) {
            query.searchTerm = optString(*filter, "generic_search_term").value_or(std::string());
            if (const auto types = filter->find("room_types"); types != filter->end() && types->is_array())
                query.roomTypes = *types;
        }
        return publicRooms(state, query);
    });
}

} // namespace tessaly::devserver
