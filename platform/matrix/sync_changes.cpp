/*
 * Turns the JSON answer of a Matrix /sync request into plain structs that hold copies, so nothing
 * in the result refers to the JSON. SyncChanges::parse reads the top-level sections and hands each
 * room to parseRoom, which sends state and timeline entries through parseEvent. The small member
 * helpers set the policy for bad input: an absent section reads as empty, while a section of the
 * wrong type throws and discards the whole answer. Counts, summaries, presence, ephemeral events
 * and to-device entries are treated more leniently, by leaving out what does not fit.
 */
#include "platform/matrix/sync_changes.h"

#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_ids.h"

namespace tessaly::platform::matrix {
namespace {

using Json = nlohmann::ordered_json;

// Returns a reference either into the object or to the fallback, so both must outlive the result.
// A key that is present with a null value yields that null, not the fallback.
const Json& member(const Json& object, const char* key, const Json& fallback)
{
    const auto it = object.find(key);
    return it == object.end() ? fallback : *it;
}

// An absent key reads as an empty object, so lookups can be chained without checks; a present
// value of another type, null included, throws. The empty object is static because the returned
// reference must stay valid after the call.
const Json& objectMember(const Json& object, const char* key)
{
    static const Json empty = Json::object();
    const Json& value = member(object, key, empty);
    if (!value.is_object())
        throw MatrixError::malformed(std::string("'") + key + "' is not an object");
    return value;
}

// The list counterpart of objectMember: absent gives an empty list, any other type throws. Callers
// loop directly over the result, which works because the reference points into the input or to the
// static list, never to a temporary.
const Json& arrayMember(const Json& object, const char* key)
{
    static const Json empty = Json::array();
    const Json& value = member(object, key, empty);
    if (!value.is_array())
        throw MatrixError::malformed(std::string("'") + key + "' is not a list");
    return value;
}

// Has no fallback, unlike the object and list helpers: an absent key and a value that is not a
// string both throw, with the same message.
std::string stringMember(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        throw MatrixError::malformed(std::string("missing string '") + key + "'");
    return it->get<std::string>();
}

// Serves both the top level of the sync and a single room, as both nest their entries under
// account_data.events. Entries keep their order, and a type that occurs twice is kept twice. One
// malformed entry throws.
std::vector<std::pair<std::string, Json>> parseAccountData(const Json& section)
{
    std::vector<std::pair<std::string, Json>> out;
    for (const Json& event : arrayMember(objectMember(section, "account_data"), "events")) {
        if (!event.is_object())
            throw MatrixError::malformed("account data entry is not an object");
        out.emplace_back(stringMember(event, "type"), objectMember(event, "content"));
    }
    return out;
}

// One bad event throws out of the whole list, so a room never ends up with a timeline that
// silently lacks an entry.
std::vector<StoredEvent> parseEvents(const Json& list)
{
    std::vector<StoredEvent> out;
    out.reserve(list.size());
    for (const Json& event : list)
        out.push_back(parseEvent(event));
    return out;
}

// Does not throw: an absent or mistyped value gives nullopt. A number written as 3.0 is stored as
// floating point by the JSON library and so counts as mistyped.
std::optional<long long> integerMember(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<long long>();
}

// Counts and summaries only inform the room list: a wrong-typed field is left out.
std::optional<UnreadNotifications> parseUnread(const Json& room)
{
    const auto it = room.find("unread_notifications");
    if (it == room.end() || !it->is_object())
        return std::nullopt;
    // Once the object is there, a missing count becomes 0. With {"notification_count": 4} the
    // result is 4 and 0, whereas a room without the object gives nullopt, meaning unchanged.
    return UnreadNotifications{integerMember(*it, "notification_count").value_or(0),
                               integerMember(*it, "highlight_count").value_or(0)};
}

RoomSummary parseSummary(const Json& room)
{
    const auto it = room.find("summary");
    if (it == room.end() || !it->is_object())
        return {};
    RoomSummary summary{integerMember(*it, "m.joined_member_count"), integerMember(*it, "m.invited_member_count"),
                        std::nullopt};
    if (const auto heroes = it->find("m.heroes"); heroes != it->end() && heroes->is_array()) {
        // Created before the loop so that an empty list from the server stays distinct from an
        // absent one, which leaves the optional unset.
        summary.heroes.emplace();
        for (const Json& hero : *heroes)
            if (hero.is_string())
                summary.heroes->push_back(hero.get<std::string>());
    }
    return summary;
}

// Presence is ephemeral: an entry that is not a presence event is skipped.
std::vector<PresenceUpdate> parsePresence(const Json& sync)
{
    std::vector<PresenceUpdate> out;
    const auto section = sync.find("presence");
    if (section == sync.end() || !section->is_object())
        return out;
    const auto events = section->find("events");
    if (events == section->end() || !events->is_array())
        return out;
    for (const Json& event : *events) {
        // The order of the tests matters: value() throws on anything but an object, and indexing a
        // const object needs the key to exist. A missing type yields null, which differs from the
        // string and so skips the entry.
        if (!event.is_object() || event.value("type", Json()) != "m.presence" || !event.contains("content")
            || !event["content"].is_object())
            continue;
        const auto sender = event.find("sender");
        const auto presence = event["content"].find("presence");
        if (sender == event.end() || !sender->is_string() || presence == event["content"].end()
            || !presence->is_string())
            continue;
        out.push_back({sender->get<std::string>(), presence->get<std::string>(),
                       integerMember(event["content"], "last_active_ago")});
    }
    return out;
}

// The contents of the room's ephemeral events of one type, in order;
// entries that are no such event with an object content are skipped.
std::vector<Json> ephemeralContents(const Json& room, std::string_view type)
{
    std::vector<Json> out;
    const auto section = room.find("ephemeral");
    if (section == room.end() || !section->is_object())
        return out;
    const auto events = section->find("events");
    if (events == section->end() || !events->is_array())
        return out;
    for (const Json& event : *events) {
        if (!event.is_object() || event.value("type", Json()) != type)
            continue;
        if (const auto content = event.find("content"); content != event.end() && content->is_object())
            out.push_back(*content);
    }
    return out;
}

// The last m.typing event wins; user ids that are not strings are skipped.
std::optional<std::vector<std::string>> parseTyping(const Json& room)
{
    // An absent result means that the sync says nothing about typing, while an empty list means
    // that nobody is typing any more. Callers need both to know when to clear the display.
    const std::vector<Json> typing = ephemeralContents(room, "m.typing");
    if (typing.empty())
        return std::nullopt;
    std::vector<std::string> users;
    if (const auto ids = typing.back().find("user_ids"); ids != typing.back().end() && ids->is_array())
        for (const Json& id : *ids)
            if (id.is_string())
                users.push_back(id.get<std::string>());
    return users;
}

// The list itself must be a list or be absent, otherwise this throws; entries in it that are not
// strings are dropped.
std::vector<std::string> userList(const Json& section, const char* key)
{
    std::vector<std::string> out;
    for (const Json& user : arrayMember(section, key))
        if (user.is_string())
            out.push_back(user.get<std::string>());
    return out;
}

// Peers write to-device content; one bad entry is dropped, not the sync.
std::vector<ToDeviceMessage> parseToDevice(const Json& sync)
{
    std::vector<ToDeviceMessage> out;
    // The leniency covers the entries, not the frame around them: a to_device that is no object,
    // or events that is no list, still throws.
    for (const Json& event : arrayMember(objectMember(sync, "to_device"), "events")) {
        if (!event.is_object())
            continue;
        const auto sender = event.find("sender");
        const auto type = event.find("type");
        const auto content = event.find("content");
        if (sender == event.end() || !sender->is_string() || type == event.end() || !type->is_string()
            || content == event.end() || !content->is_object())
            continue;
        out.push_back({sender->get<std::string>(), type->get<std::string>(), *content});
    }
    return out;
}

void parseKeyCounts(const Json& sync, SyncChanges& changes)
{
    if (sync.contains("device_one_time_keys_count")) {
        // Set as soon as the key is present, so an empty object from the server gives an empty map
        // rather than an absent one. A count that is not an integer is left out of the map.
        auto& counts = changes.oneTimeKeyCounts.emplace();
        for (const auto& [algorithm, count] : objectMember(sync, "device_one_time_keys_count").items())
            if (count.is_number_integer())
                counts[algorithm] = count.get<long long>();
    }
    if (sync.contains("device_unused_fallback_key_types"))
        changes.unusedFallbackKeyTypes = userList(sync, "device_unused_fallback_key_types");
}

RoomChanges parseRoom(const std::string& roomId, const Json& room, const char* membership)
{
    if (!isValidRoomId(roomId))
        throw MatrixError::malformed("invalid room id '" + roomId + "'");
    if (!room.is_object())
        throw MatrixError::malformed("room entry is not an object");
    RoomChanges changes{roomId, membership};
    // Invited rooms carry their state under a different key. The string_view makes this a
    // comparison of text; comparing the bare pointers would compare addresses.
    const char* stateKey = std::string_view(membership) == "invite" ? "invite_state" : "state";
    changes.state = parseEvents(arrayMember(objectMember(room, stateKey), "events"));
    const Json& timeline = objectMember(room, "timeline");
    changes.timeline = parseEvents(arrayMember(timeline, "events"));
    // The fallback outlives the reference: a temporary here would be gone
    // before "limited" is read.
    static const Json notLimited(false);
    const Json& limited = member(timeline, "limited", notLimited);
    // Anything but a JSON true counts as not limited, so a mistyped value does not throw.
    changes.limited = limited.is_boolean() && limited.get<bool>();
    if (timeline.contains("prev_batch") && timeline["prev_batch"].is_string())
        changes.prevBatch = timeline["prev_batch"].get<std::string>();
    changes.accountData = parseAccountData(room);
    changes.unreadNotifications = parseUnread(room);
    changes.summary = parseSummary(room);
    changes.receipts = ephemeralContents(room, "m.receipt");
    changes.typingUserIds = parseTyping(room);
    return changes;
}

// Newer rooms carry the target in the content instead of at the top.
std::optional<std::string> redactedEventId(const Json& redaction, const Json& content)
{
    // The top-level field wins when both places have a string. A top-level value of another type
    // is passed over and the content is tried.
    for (const Json* holder : {&redaction, &content})
        if (const auto it = holder->find("redacts"); it != holder->end() && it->is_string())
            return it->get<std::string>();
    return std::nullopt;
}

} // namespace

// Type and sender are required; content and unsigned may be absent and then become empty objects.
// Fields left out keep their defaults: an empty event id, a timestamp of 0, no state key.
StoredEvent parseEvent(const Json& event)
{
    if (!event.is_object())
        throw MatrixError::malformed("event is not an object");
    StoredEvent out;
    out.type = stringMember(event, "type");
    out.sender = stringMember(event, "sender");
    out.content = objectMember(event, "content");
    // Stripped invite state has no id or timestamp.
    if (event.contains("event_id")) {
        out.eventId = stringMember(event, "event_id");
        if (!isValidEventId(out.eventId))
            throw MatrixError::malformed("invalid event id '" + out.eventId + "'");
    }
    if (event.contains("origin_server_ts") && event["origin_server_ts"].is_number_integer())
        out.originServerTs = event["origin_server_ts"].get<long long>();
    // Presence alone decides whether the optional is set, so a state event stays distinguishable
    // from a message; a key that is not a string throws.
    if (event.contains("state_key"))
        out.stateKey = stringMember(event, "state_key");
    out.unsignedData = objectMember(event, "unsigned");
    if (out.unsignedData.contains("transaction_id") && out.unsignedData["transaction_id"].is_string())
        out.transactionId = out.unsignedData["transaction_id"].get<std::string>();
    // Looks at the type first, so a "redacts" field on any other event type has no effect. It
    // needs out.content, which was filled above.
    if (out.type == "m.room.redaction")
        out.redacts = redactedEventId(event, out.content);
    return out;
}

SyncChanges SyncChanges::parse(const Json& sync)
{
    if (!sync.is_object())
        throw MatrixError::malformed("sync answer is not an object");
    SyncChanges changes;
    // Required, because the next request continues from this token; an answer without it is
    // rejected before anything else is read.
    changes.nextBatch = stringMember(sync, "next_batch");
    changes.accountData = parseAccountData(sync);
    const Json& deviceLists = objectMember(sync, "device_lists");
    changes.deviceListsChanged = userList(deviceLists, "changed");
    changes.deviceListsLeft = userList(deviceLists, "left");
    changes.toDevice = parseToDevice(sync);
    parseKeyCounts(sync, changes);
    changes.presence = parsePresence(sync);
    const Json& rooms = objectMember(sync, "rooms");
    // The order fixes that of the result: joined rooms first, then invited, then left. The section
    // name doubles as the membership stored with each room.
    for (const char* membership : {"join", "invite", "leave"}) {
        for (const auto& [roomId, room] : objectMember(rooms, membership).items())
            changes.rooms.push_back(parseRoom(roomId, room, membership));
    }
    return changes;
}

} // namespace tessaly::platform::matrix
