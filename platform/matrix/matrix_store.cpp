/*
 * Persists what sync and paging deliver in SQLite, with an in-memory cache in front. applySync
 * writes a whole sync with its position; storeBackPage, storeHistoryEvent and storeMembers add
 * what is fetched separately. Reads of rooms, summaries, state and account data go through cache_,
 * which is handed the matching query function; timeline and receipt reads go straight to SQL. A
 * write to cached data therefore has to drop or refresh the cached entries too.
 */
#include "platform/matrix/matrix_store.h"

#include "platform/matrix/crypto/bounded_json.h"
#include "platform/matrix/event_redaction.h"
#include "platform/matrix/own_receipts.h"
#include "platform/storage/sqlite_transaction.h"

#include <algorithm>
#include <array>
#include <set>

namespace tessaly::platform::matrix {
namespace {

using Json = nlohmann::ordered_json;

// Schema steps in order, each building on those before: the fourth alters tables that the first
// creates. Databases filled under earlier steps exist, so a schema change belongs in a new entry
// at the end, not in an edit of an old one.
constexpr std::array<std::string_view, 7> kSchema{R"(
CREATE TABLE rooms (room_id TEXT PRIMARY KEY, membership TEXT NOT NULL, prev_batch TEXT);
CREATE TABLE room_state (
  room_id TEXT NOT NULL, type TEXT NOT NULL, state_key TEXT NOT NULL,
  event_id TEXT NOT NULL, sender TEXT NOT NULL, origin_server_ts INTEGER NOT NULL, content TEXT NOT NULL,
  PRIMARY KEY (room_id, type, state_key));
CREATE TABLE timeline (
  room_id TEXT NOT NULL, event_id TEXT NOT NULL, ordering INTEGER NOT NULL,
  origin_server_ts INTEGER NOT NULL, sender TEXT NOT NULL, type TEXT NOT NULL,
  state_key TEXT, content TEXT NOT NULL, transaction_id TEXT,
  PRIMARY KEY (room_id, event_id));
CREATE INDEX timeline_order ON timeline (room_id, ordering);
CREATE TABLE account_data (room_id TEXT NOT NULL, type TEXT NOT NULL, content TEXT NOT NULL,
  PRIMARY KEY (room_id, type));
CREATE TABLE sync_position (id INTEGER PRIMARY KEY CHECK (id = 1), next_batch TEXT NOT NULL);
)", R"(
CREATE TABLE client_record (id INTEGER PRIMARY KEY CHECK (id = 1), content TEXT NOT NULL);
)", R"(
CREATE TABLE room_summary (room_id TEXT PRIMARY KEY,
  notification_count INTEGER NOT NULL DEFAULT 0, highlight_count INTEGER NOT NULL DEFAULT 0,
  joined_member_count INTEGER, invited_member_count INTEGER, heroes TEXT);
)", R"(
ALTER TABLE timeline ADD COLUMN unsigned_data TEXT;
ALTER TABLE timeline ADD COLUMN redacts TEXT;
ALTER TABLE room_state ADD COLUMN unsigned_data TEXT;
ALTER TABLE room_state ADD COLUMN redacts TEXT;
)", R"(
CREATE TABLE history_events (
  room_id TEXT NOT NULL, event_id TEXT NOT NULL, origin_server_ts INTEGER NOT NULL, sender TEXT NOT NULL,
  type TEXT NOT NULL, state_key TEXT, content TEXT NOT NULL, transaction_id TEXT, unsigned_data TEXT, redacts TEXT,
  PRIMARY KEY (room_id, event_id));
CREATE TABLE latest_receipts (room_id TEXT NOT NULL, thread_id TEXT NOT NULL, user_id TEXT NOT NULL,
  event_id TEXT NOT NULL, ts INTEGER NOT NULL, PRIMARY KEY (room_id, thread_id, user_id));
)", R"(
CREATE TABLE private_receipts (room_id TEXT NOT NULL, thread_id TEXT NOT NULL, user_id TEXT NOT NULL,
  event_id TEXT NOT NULL, ts INTEGER NOT NULL, PRIMARY KEY (room_id, thread_id, user_id));
)", R"(
CREATE INDEX room_state_by_key ON room_state (type, state_key);
)"};

// The tables that clearTables empties. A table added to the schema needs its name here too, or its
// rows outlive clear().
constexpr std::array<std::string_view, 10> kTables{"rooms",          "room_state",      "timeline",
                                                   "account_data",   "sync_position",   "client_record",
                                                   "room_summary",   "history_events",  "latest_receipts",
                                                   "private_receipts"};

// The table of each receipt type the store keeps, with its reader.
using ReceiptReader = std::vector<ReadReceiptEntry> (*)(const Json&);
// Both tables have the same columns, so the same SQL runs over either with just the name swapped.
constexpr std::array<std::pair<std::string_view, ReceiptReader>, 2> kReceiptTables{
    {{"latest_receipts", publicReadReceipts}, {"private_receipts", privateReadReceipts}}};

// readEvent reads these by position, 0 to 8, so this list and kStateColumns must keep the same
// order. Extra columns go behind them, as in memberStates, which reads the room id at 9.
constexpr std::string_view kEventColumns =
    "event_id, type, sender, origin_server_ts, state_key, content, transaction_id, unsigned_data, redacts";
// State rows keep no transaction id.
constexpr std::string_view kStateColumns =
    "event_id, type, sender, origin_server_ts, state_key, content, NULL, unsigned_data, redacts";

// Rows written before too deep events were refused read as empty, like redacted content.
Json storedObject(const std::string& text)
{
    Json parsed = crypto::parseBoundedJson(text);
    return parsed.is_discarded() ? Json::object() : parsed;
}

StoredEvent readEvent(const SqliteStatement& row)
{
    // Rows stored before unsigned data was kept have none.
    const std::optional<std::string> unsignedData = row.optionalText(7);
    return StoredEvent{row.text(0), row.text(1), row.text(2), row.int64(3), row.optionalText(4),
                       storedObject(row.text(5)), row.optionalText(6),
                       unsignedData ? storedObject(*unsignedData) : Json::object(), row.optionalText(8)};
}

// Null unsigned data is written as an empty object, so new rows hold an object in that column.
std::string dumpedUnsigned(const StoredEvent& event)
{
    return event.unsignedData.is_null() ? Json::object().dump() : event.unsignedData.dump();
}

// An absent count is bound as NULL, which the coalesce calls in applySummary take as "keep what is
// there".
void bindCount(SqliteStatement& statement, int index, const std::optional<long long>& value)
{
    if (value)
        statement.bind(index, static_cast<std::int64_t>(*value));
    else
        statement.bind(index, nullptr);
}

std::optional<long long> optionalInteger(const SqliteStatement& row, int column)
{
    return row.isNull(column) ? std::nullopt : std::optional<long long>(row.int64(column));
}

constexpr std::string_view kInsertState =
    "INTO room_state (room_id, type, state_key, event_id, sender, origin_server_ts, content, unsigned_data, redacts) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

std::string globalKey(const std::optional<std::string>& roomId)
{
    // Global account data is keyed by the empty room id.
    return roomId.value_or(std::string());
}

// Whether storing the room's changes writes its state: a state event, or a
// redaction, which may strip one.
bool changesState(const RoomChanges& room)
{
    const auto writesState = [](const StoredEvent& event) { return event.stateKey || event.redacts; };
    return std::any_of(room.state.begin(), room.state.end(), writesState)
           || std::any_of(room.timeline.begin(), room.timeline.end(), writesState);
}

// The state rows storing the room's changes writes, each once.
std::vector<std::pair<std::string, std::string>> writtenStateKeys(const RoomChanges& room)
{
    // A set, because one sync can write a row twice: a join and then a rename of the same user are
    // two events but one key.
    std::set<std::pair<std::string, std::string>> keys;
    for (const StoredEvent& event : room.state)
        if (event.stateKey)
            keys.emplace(event.type, *event.stateKey);
    // Timeline events without an id are left out here because applyRoom does not store them. The
    // two must agree, or the cache misses a row that was written.
    for (const StoredEvent& event : room.timeline)
        if (event.stateKey && !event.eventId.empty())
            keys.emplace(event.type, *event.stateKey);
    return {keys.begin(), keys.end()};
}

} // namespace

// The comma expression runs the migration before the insert is prepared, since the statement names
// columns that a later schema step adds. It also relies on db_ being declared before
// insertTimeline_. With OR IGNORE, an event already held keeps its row, so its place and any
// redaction of it stay.
MatrixStore::MatrixStore(const std::string& path)
    : path_(path)
    , db_(path)
    , insertTimeline_((db_.migrate(kSchema),
                       db_.prepare("INSERT OR IGNORE INTO timeline (room_id, event_id, ordering, origin_server_ts, "
                                   "sender, type, state_key, content, transaction_id, unsigned_data, redacts) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
{
}

// One sync is one transaction, position included. If it fails, the database still has the old
// position with the old data, and the next sync can ask for the same changes again.
void MatrixStore::applySync(const SyncChanges& changes)
{
    if (!changes.accountData.empty())
        cache_.forgetGlobal();
    // A redaction may reach any state row: such a room's kept state goes.
    // Otherwise only the rows the sync writes are read again, once written.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> rewritten;
    // Cached entries go before the write, so a failed transaction leaves them to be read anew
    // instead of ahead of the database. State that is not dropped here still matches the old rows
    // until the commit.
    for (const RoomChanges& room : changes.rooms) {
        cache_.forgetRoom(room.roomId);
        if (!changesState(room))
            continue;
        const auto redaction = [](const StoredEvent& event) { return event.redacts.has_value(); };
        if (std::any_of(room.timeline.begin(), room.timeline.end(), redaction)
            || std::any_of(room.state.begin(), room.state.end(), redaction))
            cache_.forgetState(room.roomId);
        else
            rewritten.emplace_back(room.roomId, writtenStateKeys(room));
    }
    SqliteTransaction transaction(db_);
    SqliteStatement accountData = db_.prepare(
        "INSERT OR REPLACE INTO account_data (room_id, type, content) VALUES (?, ?, ?)");
    for (const auto& [type, content] : changes.accountData)
        accountData.bind(1, std::string_view()).bind(2, std::string_view(type)).bind(3, std::string_view(content.dump())).run();
    for (const RoomChanges& room : changes.rooms) {
        applyRoom(room);
        for (const auto& [type, content] : room.accountData)
            accountData.bind(1, std::string_view(room.roomId)).bind(2, std::string_view(type))
                .bind(3, std::string_view(content.dump())).run();
    }
    // Must stay in the same transaction as the events: a position saved without them would skip
    // them for good.
    db_.prepare("INSERT OR REPLACE INTO sync_position (id, next_batch) VALUES (1, ?)")
        .bind(1, std::string_view(changes.nextBatch)).run();
    transaction.commit();
    // Runs after the commit, so the cache takes in rows that are really stored. A rename in a room
    // of 1000 members reads one state row again, not 1000.
    for (const auto& [roomId, written] : rewritten)
        cache_.updateState(roomId, written, [&, &roomId = roomId](const std::string& type, const std::string& stateKey) {
            return queryStateEvent(roomId, type, stateKey);
        });
}

// Writes one room's share of a sync. It opens no transaction of its own, so the caller must hold
// one.
void MatrixStore::applyRoom(const RoomChanges& room)
{
    // Asked before the upsert below, after which the room would be known in any case.
    SqliteStatement known = db_.prepare("SELECT 1 FROM rooms WHERE room_id = ?");
    known.bind(1, std::string_view(room.roomId));
    // A gap (limited) drops what was cached; paging back refills it.
    const bool resetTimeline = room.limited || !known.step();
    if (room.limited)
        db_.prepare("DELETE FROM timeline WHERE room_id = ?").bind(1, std::string_view(room.roomId)).run();
    // The token marks where paging back goes on. For a known room without a gap NULL is bound and
    // the old token stays, since the cached events still reach back to it. After a gap or for a
    // new room, the sync's token marks the start of what is now held.
    SqliteStatement upsertRoom = db_.prepare(
        "INSERT INTO rooms (room_id, membership, prev_batch) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (room_id) DO UPDATE SET membership = ?2, prev_batch = coalesce(?3, prev_batch)");
    upsertRoom.bind(1, std::string_view(room.roomId)).bind(2, std::string_view(room.membership))
        .bind(3, resetTimeline ? room.prevBatch : std::optional<std::string>())
        .run();

    applySummary(room);
    applyReceipts(room);

    SqliteStatement state = db_.prepare("INSERT OR REPLACE " + std::string(kInsertState));
    // The state block goes in before the timeline. Rows are replaced, so where both hold the same
    // type and state key the later one, from the timeline, is what stays.
    for (const StoredEvent& event : room.state)
        if (event.stateKey)
            putState(state, room.roomId, event);
    // New events count up from the highest number held: after 7 come 8 and 9, and an empty
    // timeline starts at 1. An event that is already stored is ignored but uses up a number; gaps
    // do no harm, as just the order counts.
    long long ordering = orderingBound(room.roomId, true);
    for (const StoredEvent& event : room.timeline) {
        if (event.eventId.empty())
            continue;
        insertTimeline(room.roomId, event, ++ordering);
        if (event.stateKey)
            putState(state, room.roomId, event);
    }
    // Comes after the inserts, so a redaction finds its target even when both arrive in the same
    // sync.
    applyRedactions(room.roomId, room.timeline);
}

// The bind numbers follow the column order of kInsertState, and the event must have a state key,
// which the callers check. The dumped texts are temporaries that last to the end of the full
// expression, so run() belongs in the same chain as the binds.
void MatrixStore::putState(SqliteStatement& statement, const std::string& roomId, const StoredEvent& event)
{
    statement.bind(1, std::string_view(roomId)).bind(2, std::string_view(event.type))
        .bind(3, std::string_view(*event.stateKey)).bind(4, std::string_view(event.eventId))
        .bind(5, std::string_view(event.sender)).bind(6, static_cast<std::int64_t>(event.originServerTs))
        .bind(7, std::string_view(event.content.dump())).bind(8, std::string_view(dumpedUnsigned(event)))
        .bind(9, event.redacts)
        .run();
}

// The same event can be held in several tables, so each is tried. Where a table does not hold the
// target, nothing happens.
void MatrixStore::applyRedactions(const std::string& roomId, const std::vector<StoredEvent>& events)
{
    for (const StoredEvent& event : events) {
        if (!event.redacts)
            continue;
        for (const char* table : {"timeline", "room_state", "history_events"})
            redactRow(table, roomId, event);
    }
}

// The table name is pasted into the SQL, so it must be one of the fixed names from
// applyRedactions; ids are bound as values. The redaction must have its redacts field set.
void MatrixStore::redactRow(const std::string& table, const std::string& roomId, const StoredEvent& redaction)
{
    SqliteStatement query = db_.prepare("SELECT type, content, unsigned_data FROM " + table
                                        + " WHERE room_id = ? AND event_id = ?");
    query.bind(1, std::string_view(roomId)).bind(2, std::string_view(*redaction.redacts));
    if (!query.step())
        return;
    // Only part of the event is filled in: the type, because what survives a redaction depends on
    // it, and the two fields that are written back.
    StoredEvent target;
    target.type = query.text(0);
    target.content = storedObject(query.text(1));
    const std::optional<std::string> unsignedData = query.optionalText(2);
    target.unsignedData = unsignedData ? storedObject(*unsignedData) : Json::object();
    // On false the row is left as stored.
    if (!redactEvent(target, redaction))
        return;
    db_.prepare("UPDATE " + table + " SET content = ?, unsigned_data = ? WHERE room_id = ? AND event_id = ?")
        .bind(1, std::string_view(target.content.dump())).bind(2, std::string_view(target.unsignedData.dump()))
        .bind(3, std::string_view(roomId)).bind(4, std::string_view(*redaction.redacts))
        .run();
}

// Runs the same contents through both readers, one for each table. With 200 stored in ts, a
// receipt with 150 changes nothing, while another with 200 replaces the event id.
void MatrixStore::applyReceipts(const RoomChanges& room)
{
    if (room.receipts.empty())
        return;
    for (const auto& [table, readReceipts] : kReceiptTables) {
        const std::string name(table);
        // A receipt that arrives late does not take a user's receipt back to an older one.
        SqliteStatement upsert = db_.prepare(
            "INSERT INTO " + name + " (room_id, thread_id, user_id, event_id, ts) VALUES (?, ?, ?, ?, ?) "
            "ON CONFLICT (room_id, thread_id, user_id) DO UPDATE SET event_id = excluded.event_id, ts = excluded.ts "
            "WHERE excluded.ts >= " + name + ".ts");
        for (const Json& content : room.receipts)
            for (const ReadReceiptEntry& receipt : readReceipts(content))
                upsert.bind(1, std::string_view(room.roomId)).bind(2, std::string_view(receipt.threadId))
                    .bind(3, std::string_view(receipt.userId)).bind(4, std::string_view(receipt.eventId))
                    .bind(5, static_cast<std::int64_t>(receipt.ts))
                    .run();
    }
}

// Reads the public receipts only; latestReceiptOf also looks at the private ones.
std::vector<ReadReceiptEntry> MatrixStore::latestReceipts(const std::string& roomId)
{
    SqliteStatement query = db_.prepare(
        "SELECT event_id, user_id, thread_id, ts FROM latest_receipts WHERE room_id = ?");
    query.bind(1, std::string_view(roomId));
    std::vector<ReadReceiptEntry> out;
    while (query.step())
        out.push_back({query.text(0), query.text(1), query.text(2), query.int64(3)});
    return out;
}

// The newer of the user's public and private receipt: public at 100 and private at 150 give the
// private one. The comparison is strict, so on a tie the public one, read first, is kept.
std::optional<LatestReceipt> MatrixStore::latestReceiptOf(const std::string& roomId, const std::string& threadId,
                                                          const std::string& userId)
{
    std::optional<LatestReceipt> latest;
    for (const auto& [table, readReceipts] : kReceiptTables) {
        SqliteStatement query = db_.prepare("SELECT event_id, ts FROM " + std::string(table)
                                            + " WHERE room_id = ? AND thread_id = ? AND user_id = ?");
        query.bind(1, std::string_view(roomId)).bind(2, std::string_view(threadId)).bind(3, std::string_view(userId));
        if (query.step() && (!latest || query.int64(1) > latest->ts))
            latest = LatestReceipt{query.text(0), query.int64(1)};
    }
    return latest;
}

// Merges a fetched member list into the state without undoing newer rows. Against a stored event
// with time 100, a different event with time 90 is dropped and one with 100 or more replaces it.
// The same event id leaves the row alone.
void MatrixStore::storeMembers(const std::string& roomId, const std::vector<StoredEvent>& members)
{
    cache_.forgetRoom(roomId);
    cache_.forgetState(roomId);
    SqliteTransaction transaction(db_);
    // What sync stored meanwhile is as new or newer; the same event may carry a local redaction.
    SqliteStatement upsert = db_.prepare(
        "INSERT " + std::string(kInsertState)
        + " ON CONFLICT (room_id, type, state_key) DO UPDATE SET event_id = excluded.event_id, "
          "sender = excluded.sender, origin_server_ts = excluded.origin_server_ts, content = excluded.content, "
          "unsigned_data = excluded.unsigned_data, redacts = excluded.redacts "
          "WHERE room_state.event_id <> excluded.event_id AND room_state.origin_server_ts <= excluded.origin_server_ts");
    // Other event types are skipped, and putState needs the state key.
    for (const StoredEvent& member : members)
        if (member.type == "m.room.member" && member.stateKey)
            putState(upsert, roomId, member);
    transaction.commit();
}

// Updates just the fields this sync carries. If a room has 3 unread and the sync only says 12
// joined members, the 3 stays and 12 is written. In a new row, absent unread counts start at 0
// while absent member counts stay NULL.
void MatrixStore::applySummary(const RoomChanges& room)
{
    const RoomSummary& summary = room.summary;
    if (!room.unreadNotifications && summary == RoomSummary{})
        return;
    SqliteStatement upsert = db_.prepare(
        "INSERT INTO room_summary (room_id, notification_count, highlight_count, joined_member_count, "
        "invited_member_count, heroes) VALUES (?1, coalesce(?2, 0), coalesce(?3, 0), ?4, ?5, ?6) "
        "ON CONFLICT (room_id) DO UPDATE SET notification_count = coalesce(?2, notification_count), "
        "highlight_count = coalesce(?3, highlight_count), joined_member_count = coalesce(?4, joined_member_count), "
        "invited_member_count = coalesce(?5, invited_member_count), heroes = coalesce(?6, heroes)");
    const auto& unread = room.unreadNotifications;
    upsert.bind(1, std::string_view(room.roomId));
    bindCount(upsert, 2, unread ? std::optional(unread->notificationCount) : std::nullopt);
    bindCount(upsert, 3, unread ? std::optional(unread->highlightCount) : std::nullopt);
    bindCount(upsert, 4, summary.joinedMemberCount);
    bindCount(upsert, 5, summary.invitedMemberCount);
    // An empty list of heroes is stored as "[]" and replaces the old list; an absent one is NULL
    // and keeps it.
    upsert.bind(6, summary.heroes ? std::optional(Json(*summary.heroes).dump()) : std::nullopt);
    upsert.run();
}

// Reuses the one statement prepared in the constructor instead of preparing it for each event.
void MatrixStore::insertTimeline(const std::string& roomId, const StoredEvent& event, long long ordering)
{
    insertTimeline_.bind(1, std::string_view(roomId)).bind(2, std::string_view(event.eventId))
        .bind(3, static_cast<std::int64_t>(ordering)).bind(4, static_cast<std::int64_t>(event.originServerTs))
        .bind(5, std::string_view(event.sender)).bind(6, std::string_view(event.type)).bind(7, event.stateKey)
        .bind(8, std::string_view(event.content.dump())).bind(9, event.transactionId)
        .bind(10, std::string_view(dumpedUnsigned(event))).bind(11, event.redacts)
        .run();
}

long long MatrixStore::orderingBound(const std::string& roomId, bool newest)
{
    SqliteStatement query = db_.prepare(newest ? "SELECT coalesce(max(ordering), 0) FROM timeline WHERE room_id = ?"
                                               : "SELECT coalesce(min(ordering), 0) FROM timeline WHERE room_id = ?");
    query.bind(1, std::string_view(roomId));
    // An aggregate query gives a row even for a room without events, so the result needs no check;
    // the coalesce makes it 0.
    query.step();
    return query.int64(0);
}

// Adds a page of older events, newest first, at the old end of the timeline. Returns false and
// writes nothing when the room's token is no longer the one the page was fetched from. That
// happens when a sync with a gap reset the timeline meanwhile; the page would then join on at the
// wrong place.
bool MatrixStore::storeBackPage(const std::string& roomId, const std::string& from,
                                const std::vector<StoredEvent>& events, const std::optional<std::string>& end)
{
    SqliteTransaction transaction(db_);
    if (prevBatch(roomId) != from)
        return false;
    cache_.forgetRoom(roomId);
    // Older events are not the room's state, but a redaction on the page may reach a state event.
    if (std::any_of(events.begin(), events.end(), [](const StoredEvent& event) { return event.redacts.has_value(); }))
        cache_.forgetState(roomId);
    // Older events count down from the lowest number held: with 1 as the oldest, the page gets 0,
    // -1, -2. As the page runs newest first, the numbers still rise with age order intact.
    long long ordering = orderingBound(roomId, false);
    for (const StoredEvent& event : events)
        if (!event.eventId.empty())
            insertTimeline(roomId, event, --ordering);
    // The page runs newest first: a redaction comes before what it redacts.
    applyRedactions(roomId, events);
    // Without an end token NULL is written. From then on no token matches in the check above, so
    // later pages are refused until a sync sets a new one.
    db_.prepare("UPDATE rooms SET prev_batch = ? WHERE room_id = ?").bind(1, end).bind(2, std::string_view(roomId)).run();
    transaction.commit();
    return true;
}

// Nothing until a first sync is stored, and nothing again after either kind of clear.
std::optional<std::string> MatrixStore::nextBatch()
{
    SqliteStatement query = db_.prepare("SELECT next_batch FROM sync_position WHERE id = 1");
    return query.step() ? std::optional(query.text(0)) : std::nullopt;
}

// Gives nothing both for an unknown room and for a room whose token is NULL.
std::optional<std::string> MatrixStore::prevBatch(const std::string& roomId)
{
    SqliteStatement query = db_.prepare("SELECT prev_batch FROM rooms WHERE room_id = ?");
    query.bind(1, std::string_view(roomId));
    return query.step() ? query.optionalText(0) : std::nullopt;
}

std::vector<StoredRoom> MatrixStore::rooms()
{
    return cache_.rooms([&] { return queryRooms(); });
}

std::vector<StoredRoom> MatrixStore::queryRooms()
{
    SqliteStatement query = db_.prepare("SELECT room_id, membership FROM rooms ORDER BY room_id");
    std::vector<StoredRoom> out;
    while (query.step())
        out.push_back({query.text(0), query.text(1)});
    return out;
}

std::optional<StoredRoom> MatrixStore::room(const std::string& roomId)
{
    return cache_.room(roomId, [&] { return queryRoom(roomId); });
}

std::optional<StoredRoom> MatrixStore::queryRoom(const std::string& roomId)
{
    SqliteStatement query = db_.prepare("SELECT room_id, membership FROM rooms WHERE room_id = ?");
    query.bind(1, std::string_view(roomId));
    return query.step() ? std::optional(StoredRoom{query.text(0), query.text(1)}) : std::nullopt;
}

StoredRoomSummary MatrixStore::roomSummary(const std::string& roomId)
{
    return cache_.summary(roomId, [&] { return queryRoomSummary(roomId); });
}

StoredRoomSummary MatrixStore::queryRoomSummary(const std::string& roomId)
{
    SqliteStatement query = db_.prepare(
        "SELECT notification_count, highlight_count, joined_member_count, invited_member_count, heroes "
        "FROM room_summary WHERE room_id = ?");
    query.bind(1, std::string_view(roomId));
    // A room without a summary row gets this default value, not an error.
    StoredRoomSummary stored;
    if (!query.step())
        return stored;
    stored.unread = {query.int64(0), query.int64(1)};
    // NULL stays "not known" here, which is different from a count of 0.
    stored.summary.joinedMemberCount = optionalInteger(query, 2);
    stored.summary.invitedMemberCount = optionalInteger(query, 3);
    if (const auto heroes = query.optionalText(4))
        stored.summary.heroes = Json::parse(*heroes).get<std::vector<std::string>>();
    return stored;
}

// Returns a reference, not a copy. A later write may drop or renew the cached state behind it, so
// copy what must last beyond that.
const std::vector<StoredEvent>& MatrixStore::roomState(const std::string& roomId)
{
    return cache_.roomState(roomId, [&] { return queryRoomState(roomId); });
}

std::vector<StoredEvent> MatrixStore::queryRoomState(const std::string& roomId)
{
    SqliteStatement query = db_.prepare(
        "SELECT " + std::string(kStateColumns) + " FROM room_state WHERE room_id = ? ORDER BY type, state_key");
    query.bind(1, std::string_view(roomId));
    std::vector<StoredEvent> out;
    while (query.step())
        out.push_back(readEvent(query));
    return out;
}

std::optional<StoredEvent> MatrixStore::stateEvent(const std::string& roomId, const std::string& type,
                                                   const std::string& stateKey)
{
    return cache_.state(roomId, type, stateKey, [&] { return queryStateEvent(roomId, type, stateKey); });
}

const std::vector<std::pair<std::string, StoredEvent>>& MatrixStore::memberStates(const std::string& userId)
{
    // Kept per user: a sender's name is looked for across every room for each message shown.
    // One read by the user's id, not one for each of hundreds of rooms.
    return cache_.memberships(userId, [&] {
        // The join leaves out members of rooms that have no row in rooms. The unqualified state
        // columns are unambiguous because room_id is the one name both tables share. The index on
        // type and state key serves this lookup.
        SqliteStatement query = db_.prepare(
            "SELECT " + std::string(kStateColumns) + ", room_state.room_id FROM room_state "
            "JOIN rooms ON rooms.room_id = room_state.room_id "
            "WHERE room_state.type = 'm.room.member' AND room_state.state_key = ? ORDER BY room_state.room_id");
        query.bind(1, std::string_view(userId));
        std::vector<std::pair<std::string, StoredEvent>> out;
        while (query.step())
            out.emplace_back(query.text(9), readEvent(query));
        return out;
    });
}

std::optional<StoredEvent> MatrixStore::queryStateEvent(const std::string& roomId, const std::string& type,
                                                        const std::string& stateKey)
{
    SqliteStatement query = db_.prepare(
        "SELECT " + std::string(kStateColumns) + " FROM room_state WHERE room_id = ? AND type = ? AND state_key = ?");
    query.bind(1, std::string_view(roomId)).bind(2, std::string_view(type)).bind(3, std::string_view(stateKey));
    return query.step() ? std::optional(readEvent(query)) : std::nullopt;
}

std::vector<StoredEvent> MatrixStore::timeline(const std::string& roomId, int limit)
{
    return newestOldestFirst(roomId, "", limit);
}

// Encrypted events count as messages, since their real type is not known before decryption.
std::vector<StoredEvent> MatrixStore::messageTimeline(const std::string& roomId, int limit)
{
    return newestOldestFirst(roomId, "AND type IN ('m.room.message', 'm.room.encrypted') ", limit);
}

// The inner query picks the newest rows, the outer one turns them round: of 1 to 5 with limit 2 it
// gives 4, 5. The condition is pasted in as SQL, so it must be fixed text, start with AND and end
// with a space.
std::vector<StoredEvent> MatrixStore::newestOldestFirst(const std::string& roomId, std::string_view condition,
                                                        int limit)
{
    SqliteStatement query = db_.prepare("SELECT * FROM (SELECT " + std::string(kEventColumns)
                                        + ", ordering FROM timeline WHERE room_id = ? " + std::string(condition)
                                        + "ORDER BY ordering DESC LIMIT ?) ORDER BY ordering ASC");
    query.bind(1, std::string_view(roomId)).bind(2, static_cast<std::int64_t>(limit));
    std::vector<StoredEvent> out;
    while (query.step())
        out.push_back(readEvent(query));
    return out;
}

// Pages backwards by offset: of 1 to 5 with limit 2, skip 0 gives 5, 4 and skip 2 gives 3, 2. A
// new event between two calls shifts the pages by one.
std::vector<StoredEvent> MatrixStore::timelineNewestFirst(const std::string& roomId, int skip, int limit)
{
    SqliteStatement query = db_.prepare("SELECT " + std::string(kEventColumns)
                                        + " FROM timeline WHERE room_id = ? ORDER BY ordering DESC LIMIT ? OFFSET ?");
    query.bind(1, std::string_view(roomId)).bind(2, static_cast<std::int64_t>(limit))
        .bind(3, static_cast<std::int64_t>(skip));
    std::vector<StoredEvent> out;
    while (query.step())
        out.push_back(readEvent(query));
    return out;
}

std::vector<StoredEvent> MatrixStore::timelineBefore(const std::string& roomId, const std::string& eventId, int limit)
{
    return beside(roomId, eventId, true, limit);
}

std::vector<StoredEvent> MatrixStore::timelineAfter(const std::string& roomId, const std::string& eventId, int limit)
{
    return beside(roomId, eventId, false, limit);
}

// Counts the event itself too: from 3 in a timeline of 1 to 5 the answer is 3. An event not in the
// timeline makes the subquery NULL, no row compares true and the count is 0.
int MatrixStore::timelineCountFrom(const std::string& roomId, const std::string& eventId)
{
    SqliteStatement query = db_.prepare(
        "SELECT count(*) FROM timeline WHERE room_id = ?1 AND ordering >= "
        "(SELECT ordering FROM timeline WHERE room_id = ?1 AND event_id = ?2)");
    query.bind(1, std::string_view(roomId)).bind(2, std::string_view(eventId));
    return query.step() ? static_cast<int>(query.int64(0)) : 0;
}

// Both events must be in the timeline. False can therefore mean earlier, the same event, or one
// that is not held, and swapping the arguments does not tell which.
bool MatrixStore::isLaterInTimeline(const std::string& roomId, const std::string& eventId,
                                    const std::string& thanEventId)
{
    SqliteStatement query = db_.prepare(
        "SELECT 1 FROM timeline later, timeline earlier WHERE later.room_id = ?1 AND later.event_id = ?2 "
        "AND earlier.room_id = ?1 AND earlier.event_id = ?3 AND later.ordering > earlier.ordering");
    query.bind(1, std::string_view(roomId)).bind(2, std::string_view(eventId)).bind(3, std::string_view(thanEventId));
    return query.step();
}

// Results run outward from the event, nearest first. Around 3 in a timeline of 1 to 6 with limit
// 2, older gives 2, 1 and newer gives 4, 5. The event itself is left out, and an unknown event
// gives an empty list.
std::vector<StoredEvent> MatrixStore::beside(const std::string& roomId, const std::string& eventId, bool older,
                                             int limit)
{
    SqliteStatement query = db_.prepare(
        "SELECT " + std::string(kEventColumns) + " FROM timeline WHERE room_id = ?1 AND ordering "
        + (older ? "<" : ">")
        + " (SELECT ordering FROM timeline WHERE room_id = ?1 AND event_id = ?2) ORDER BY ordering "
        + (older ? "DESC" : "ASC") + " LIMIT ?3");
    query.bind(1, std::string_view(roomId)).bind(2, std::string_view(eventId))
        .bind(3, static_cast<std::int64_t>(limit));
    std::vector<StoredEvent> out;
    while (query.step())
        out.push_back(readEvent(query));
    return out;
}

// Looks in the timeline first, then among the events stored singly. An event held only as room
// state is not found here.
std::optional<StoredEvent> MatrixStore::event(const std::string& roomId, const std::string& eventId)
{
    for (const char* table : {"timeline", "history_events"}) {
        SqliteStatement query = db_.prepare("SELECT " + std::string(kEventColumns) + " FROM " + table
                                            + " WHERE room_id = ? AND event_id = ?");
        query.bind(1, std::string_view(roomId)).bind(2, std::string_view(eventId));
        if (query.step())
            return readEvent(query);
    }
    return std::nullopt;
}

std::optional<std::string> MatrixStore::roomOfEvent(const std::string& eventId)
{
    for (const char* table : {"timeline", "history_events"}) {
        SqliteStatement query = db_.prepare("SELECT room_id FROM " + std::string(table) + " WHERE event_id = ? LIMIT 1");
        query.bind(1, std::string_view(eventId));
        if (query.step())
            return query.text(0);
    }
    return std::nullopt;
}

// Events stored here have no ordering, so the timeline reads do not show them, while event() and
// roomOfEvent() do find them. The first copy stays: storing an event again does not bring back
// content that a redaction removed.
void MatrixStore::storeHistoryEvent(const std::string& roomId, const StoredEvent& event)
{
    if (event.eventId.empty())
        return;
    db_.prepare("INSERT OR IGNORE INTO history_events (room_id, event_id, origin_server_ts, sender, type, state_key, "
                "content, transaction_id, unsigned_data, redacts) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, std::string_view(roomId)).bind(2, std::string_view(event.eventId))
        .bind(3, static_cast<std::int64_t>(event.originServerTs)).bind(4, std::string_view(event.sender))
        .bind(5, std::string_view(event.type)).bind(6, event.stateKey).bind(7, std::string_view(event.content.dump()))
        .bind(8, event.transactionId).bind(9, std::string_view(dumpedUnsigned(event))).bind(10, event.redacts)
        .run();
}

// Without a room id this reads global account data. The cache and the query must use the same key.
std::optional<Json> MatrixStore::accountData(const std::string& type, const std::optional<std::string>& roomId)
{
    const std::string key = globalKey(roomId);
    return cache_.accountData(key, type, [&] { return queryAccountData(type, key); });
}

std::optional<Json> MatrixStore::queryAccountData(const std::string& type, const std::string& roomKey)
{
    SqliteStatement query = db_.prepare("SELECT content FROM account_data WHERE room_id = ? AND type = ?");
    query.bind(1, std::string_view(roomKey)).bind(2, std::string_view(type));
    return query.step() ? std::optional(storedObject(query.text(0))) : std::nullopt;
}

// Changes the local copy only. Both statements are updates, so a room without a summary or without
// an unread mark gets no new row.
void MatrixStore::clearRoomUnread(const std::string& roomId)
{
    cache_.forgetRoom(roomId);
    SqliteTransaction transaction(db_);
    db_.prepare("UPDATE room_summary SET notification_count = 0, highlight_count = 0 WHERE room_id = ?")
        .bind(1, std::string_view(roomId)).run();
    db_.prepare("UPDATE account_data SET content = ? WHERE room_id = ? AND type = 'm.marked_unread'")
        .bind(1, std::string_view(Json{{"unread", false}}.dump())).bind(2, std::string_view(roomId)).run();
    transaction.commit();
}

// Puts back counts and mark that the caller kept from before clearRoomUnread. With markedUnread
// false the mark is not touched, so it stays false as clearRoomUnread left it.
void MatrixStore::restoreRoomUnread(const std::string& roomId, const UnreadNotifications& counts, bool markedUnread)
{
    cache_.forgetRoom(roomId);
    SqliteTransaction transaction(db_);
    db_.prepare("UPDATE room_summary SET notification_count = ?, highlight_count = ? WHERE room_id = ?")
        .bind(1, std::int64_t(counts.notificationCount)).bind(2, std::int64_t(counts.highlightCount)).bind(3, std::string_view(roomId)).run();
    if (markedUnread)
        db_.prepare("UPDATE account_data SET content = ? WHERE room_id = ? AND type = 'm.marked_unread'")
            .bind(1, std::string_view(Json{{"unread", true}}.dump())).bind(2, std::string_view(roomId)).run();
    transaction.commit();
}

std::optional<Json> MatrixStore::clientRecord()
{
    SqliteStatement query = db_.prepare("SELECT content FROM client_record WHERE id = 1");
    if (!query.step())
        return std::nullopt;
    // Parsed without exceptions: broken text yields a discarded value, which is no object and so
    // reads as no record.
    Json record = Json::parse(query.text(0), nullptr, false);
    if (!record.is_object())
        return std::nullopt;
    return record;
}

void MatrixStore::storeClientRecord(const Json& record)
{
    SqliteStatement insert = db_.prepare("INSERT OR REPLACE INTO client_record (id, content) VALUES (1, ?)");
    // Kept in a local because bind and step are separate statements; a temporary would be gone
    // before the step.
    const std::string content = record.dump();
    insert.bind(1, std::string_view(content));
    insert.step();
}

// Empties everything, the client record included; clearSynced keeps that record.
void MatrixStore::clear()
{
    clearTables(false);
}

void MatrixStore::clearSynced()
{
    clearTables(true);
}

void MatrixStore::clearTables(bool keepClientRecord)
{
    cache_.clear();
    SqliteTransaction transaction(db_);
    // Deletes rows and not the tables, so the schema and the insert prepared in the constructor
    // stay usable. One transaction covers the whole, so a failure does not leave some tables
    // emptied and others full.
    for (const std::string_view table : kTables)
        if (!keepClientRecord || table != "client_record")
            db_.exec("DELETE FROM " + std::string(table));
    transaction.commit();
}

// Writes global account data outside a sync. A single statement is atomic by itself and needs no
// transaction.
void MatrixStore::storeAccountData(const std::string& type, const nlohmann::ordered_json& content)
{
    cache_.forgetGlobal();
    db_.prepare("INSERT OR REPLACE INTO account_data (room_id, type, content) VALUES (?, ?, ?)")
        .bind(1, std::string_view())
        .bind(2, std::string_view(type))
        .bind(3, std::string_view(content.dump()))
        .run();
}

} // namespace tessaly::platform::matrix
