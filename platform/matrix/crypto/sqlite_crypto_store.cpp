#include "platform/matrix/crypto/sqlite_crypto_store.h"

#include "platform/storage/sqlite_transaction.h"

#include <array>

namespace tessaly::platform::matrix::crypto {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<std::string_view, 8> kSchema{R"(
CREATE TABLE account (id INTEGER PRIMARY KEY CHECK (id = 1), pickle TEXT,
  device_keys_uploaded INTEGER NOT NULL DEFAULT 0);
CREATE TABLE devices (user_id TEXT NOT NULL, device_id TEXT NOT NULL, keys TEXT NOT NULL,
  verified INTEGER NOT NULL, blocked INTEGER NOT NULL, validated_signatures TEXT NOT NULL, last_active_ms INTEGER,
  PRIMARY KEY (user_id, device_id));
CREATE TABLE cross_signing_keys (user_id TEXT NOT NULL, public_key TEXT NOT NULL, key TEXT NOT NULL,
  verified INTEGER NOT NULL, blocked INTEGER NOT NULL, PRIMARY KEY (user_id, public_key));
CREATE TABLE tracked_users (user_id TEXT PRIMARY KEY, outdated INTEGER NOT NULL);
CREATE TABLE olm_sessions (sender_key TEXT NOT NULL, session_id TEXT NOT NULL, pickle TEXT NOT NULL,
  created_ms INTEGER NOT NULL, last_used_ms INTEGER NOT NULL, PRIMARY KEY (sender_key, session_id));
CREATE INDEX olm_sessions_recent ON olm_sessions (sender_key, last_used_ms);
CREATE TABLE inbound_group_sessions (room_id TEXT NOT NULL, session_id TEXT NOT NULL, sender_key TEXT NOT NULL,
  signing_key TEXT NOT NULL, forwarding_chain TEXT NOT NULL, pickle TEXT NOT NULL, imported INTEGER NOT NULL,
  PRIMARY KEY (room_id, session_id));
CREATE TABLE outbound_group_sessions (room_id TEXT PRIMARY KEY, session_id TEXT NOT NULL, pickle TEXT NOT NULL,
  created_ms INTEGER NOT NULL, message_count INTEGER NOT NULL, shared_with TEXT NOT NULL);
CREATE TABLE key_requests (request_id TEXT PRIMARY KEY, room_id TEXT NOT NULL, session_id TEXT NOT NULL,
  sender_key TEXT NOT NULL, algorithm TEXT NOT NULL, sent INTEGER NOT NULL);
CREATE INDEX key_requests_session ON key_requests (room_id, session_id);
)",
    // Left out of kInboundSessions, so saving a session again (a replaced row) clears its backup mark.
    R"(
ALTER TABLE inbound_group_sessions ADD COLUMN backed_up_version TEXT;
)",
    R"(
CREATE TABLE cross_signing_seeds (id INTEGER PRIMARY KEY CHECK (id = 1), master TEXT NOT NULL,
  self_signing TEXT NOT NULL, user_signing TEXT NOT NULL);
)",
    R"(
CREATE TABLE enabled_backup (id INTEGER PRIMARY KEY CHECK (id = 1), version TEXT NOT NULL,
  public_key TEXT NOT NULL, private_key TEXT);
)",
    R"(
CREATE TABLE opened_message_indexes (room_id TEXT NOT NULL, session_id TEXT NOT NULL,
  message_index INTEGER NOT NULL, event_id TEXT NOT NULL, origin_server_ts INTEGER NOT NULL,
  PRIMARY KEY (room_id, session_id, message_index));
)",
    R"(
ALTER TABLE cross_signing_keys ADD COLUMN identity_changed INTEGER NOT NULL DEFAULT 0;
)",
    // Older accounts name no owner: the first device to open them takes them.
    R"(
ALTER TABLE account ADD COLUMN owner_user_id TEXT;
ALTER TABLE account ADD COLUMN owner_device_id TEXT;
)",
    R"(
ALTER TABLE devices ADD COLUMN owner_confirmed INTEGER NOT NULL DEFAULT 0;
)"};

constexpr std::array<std::string_view, 11> kTables{"account",          "devices",
                                                   "cross_signing_keys", "tracked_users",
                                                   "olm_sessions",     "inbound_group_sessions",
                                                   "outbound_group_sessions", "key_requests",
                                                   "cross_signing_seeds", "enabled_backup",
                                                   "opened_message_indexes"};

// A table and the columns its records are read and written with, in order.
struct Table {
    std::string_view name;
    std::string_view columns;
};

constexpr Table kDevices{"devices", "user_id, device_id, keys, verified, blocked, validated_signatures, "
                                    "last_active_ms, owner_confirmed"};
constexpr Table kCrossSigningKeys{"cross_signing_keys", "user_id, public_key, key, verified, blocked, identity_changed"};
constexpr Table kTrackedUsers{"tracked_users", "user_id, outdated"};
constexpr Table kOlmSessions{"olm_sessions", "sender_key, session_id, pickle, created_ms, last_used_ms"};
constexpr Table kInboundSessions{"inbound_group_sessions",
                                 "room_id, session_id, sender_key, signing_key, forwarding_chain, pickle, imported"};
constexpr Table kOutboundSessions{"outbound_group_sessions",
                                  "room_id, session_id, pickle, created_ms, message_count, shared_with"};
constexpr Table kKeyRequests{"key_requests", "request_id, room_id, session_id, sender_key, algorithm, sent"};

std::string selectFrom(const Table& table, std::string_view rest)
{
    return "SELECT " + std::string(table.columns) + " FROM " + std::string(table.name) + " " + std::string(rest);
}

std::string insertInto(const Table& table)
{
    std::string placeholders = "?";
    for (const char c : table.columns)
        if (c == ',')
            placeholders += ", ?";
    return "INSERT OR REPLACE INTO " + std::string(table.name) + " (" + std::string(table.columns) + ") VALUES ("
           + placeholders + ")";
}

std::string_view view(const std::string& text)
{
    return text;
}

std::int64_t flag(bool value)
{
    return value ? 1 : 0;
}

StoredDevice readDevice(const SqliteStatement& row)
{
    return {row.text(0),
            row.text(1),
            Json::parse(row.text(2)),
            row.int64(3) != 0,
            row.int64(4) != 0,
            Json::parse(row.text(5)).get<std::set<std::string>>(),
            row.isNull(6) ? std::nullopt : std::optional<long long>(row.int64(6)),
            row.int64(7) != 0};
}

StoredCrossSigningKey readCrossSigningKey(const SqliteStatement& row)
{
    return {row.text(0),        row.text(1),        Json::parse(row.text(2)),
            row.int64(3) != 0, row.int64(4) != 0, row.int64(5) != 0};
}

TrackedUser readTrackedUser(const SqliteStatement& row)
{
    return {row.text(0), row.int64(1) != 0};
}

StoredOlmSession readOlmSession(const SqliteStatement& row)
{
    return {row.text(0), row.text(1), row.text(2), row.int64(3), row.int64(4)};
}

StoredInboundGroupSession readInbound(const SqliteStatement& row)
{
    return {row.text(0),
            row.text(1),
            row.text(2),
            row.text(3),
            Json::parse(row.text(4)).get<std::vector<std::string>>(),
            row.text(5),
            row.int64(6) != 0};
}

StoredOutboundGroupSession readOutbound(const SqliteStatement& row)
{
    StoredOutboundGroupSession out{row.text(0), row.text(1), row.text(2), row.int64(3), row.int64(4), {}};
    const Json sharedWith = Json::parse(row.text(5));
    if (sharedWith.is_object()) {
        out.sharedWith = sharedWith.get<std::map<std::string, std::uint32_t>>();
    } else {
        // Older rows name the devices only; the session's current index is no earlier than theirs.
        for (const Json& device : sharedWith)
            out.sharedWith.emplace(device.get<std::string>(), static_cast<std::uint32_t>(out.messageCount));
    }
    return out;
}

StoredKeyRequest readKeyRequest(const SqliteStatement& row)
{
    return {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.int64(5) != 0};
}

template <typename Record>
std::vector<Record> readAll(SqliteStatement& query, Record (*read)(const SqliteStatement&))
{
    std::vector<Record> out;
    while (query.step())
        out.push_back(read(query));
    return out;
}

template <typename Record>
std::optional<Record> readOne(SqliteStatement& query, Record (*read)(const SqliteStatement&))
{
    return query.step() ? std::optional(read(query)) : std::nullopt;
}

std::size_t rowCount(SqliteDatabase& db, const Table& table)
{
    SqliteStatement query = db.prepare("SELECT COUNT(*) FROM " + std::string(table.name));
    return query.step() ? static_cast<std::size_t>(query.int64(0)) : 0;
}

} // namespace

SqliteCryptoStore::SqliteCryptoStore(const std::string& path) : db_(path)
{
    db_.migrate(kSchema);
}

std::optional<std::string> SqliteCryptoStore::accountPickle()
{
    SqliteStatement query = db_.prepare("SELECT pickle FROM account WHERE id = 1");
    return query.step() ? query.optionalText(0) : std::nullopt;
}

void SqliteCryptoStore::saveAccountPickle(const std::string& pickle)
{
    db_.prepare("INSERT INTO account (id, pickle) VALUES (1, ?) "
                "ON CONFLICT (id) DO UPDATE SET pickle = excluded.pickle")
        .bind(1, view(pickle))
        .run();
}

bool SqliteCryptoStore::deviceKeysUploaded()
{
    SqliteStatement query = db_.prepare("SELECT device_keys_uploaded FROM account WHERE id = 1");
    return query.step() && query.int64(0) != 0;
}

void SqliteCryptoStore::setDeviceKeysUploaded(bool uploaded)
{
    db_.prepare("INSERT INTO account (id, device_keys_uploaded) VALUES (1, ?) "
                "ON CONFLICT (id) DO UPDATE SET device_keys_uploaded = excluded.device_keys_uploaded")
        .bind(1, flag(uploaded))
        .run();
}

std::optional<AccountOwner> SqliteCryptoStore::accountOwner()
{
    SqliteStatement query = db_.prepare("SELECT owner_user_id, owner_device_id FROM account "
                                        "WHERE id = 1 AND owner_user_id IS NOT NULL AND owner_device_id IS NOT NULL");
    if (!query.step())
        return std::nullopt;
    return AccountOwner{query.text(0), query.text(1)};
}

void SqliteCryptoStore::saveAccountOwner(const AccountOwner& owner)
{
    db_.prepare("INSERT INTO account (id, owner_user_id, owner_device_id) VALUES (1, ?, ?) ON CONFLICT (id) "
                "DO UPDATE SET owner_user_id = excluded.owner_user_id, owner_device_id = excluded.owner_device_id")
        .bind(1, view(owner.userId)).bind(2, view(owner.deviceId))
        .run();
}

void SqliteCryptoStore::forgetOwnDevice()
{
    transaction([&] {
        db_.exec("DELETE FROM devices WHERE EXISTS (SELECT 1 FROM account WHERE account.owner_user_id = "
                 "devices.user_id AND account.owner_device_id = devices.device_id)");
        for (const char* table : {"account", "olm_sessions", "outbound_group_sessions", "key_requests"})
            db_.exec(std::string("DELETE FROM ") + table);
    });
}

std::vector<StoredDevice> SqliteCryptoStore::devices(const std::string& userId)
{
    SqliteStatement query = db_.prepare(selectFrom(kDevices, "WHERE user_id = ? ORDER BY device_id"));
    query.bind(1, view(userId));
    return readAll(query, readDevice);
}

std::optional<StoredDevice> SqliteCryptoStore::device(const std::string& userId, const std::string& deviceId)
{
    SqliteStatement query = db_.prepare(selectFrom(kDevices, "WHERE user_id = ? AND device_id = ?"));
    query.bind(1, view(userId)).bind(2, view(deviceId));
    return readOne(query, readDevice);
}

void SqliteCryptoStore::replaceDevices(const std::string& userId, const std::vector<StoredDevice>& devices)
{
    transaction([&] {
        db_.prepare("DELETE FROM devices WHERE user_id = ?").bind(1, view(userId)).run();
        for (const StoredDevice& device : devices)
            saveDevice(device);
    });
}

void SqliteCryptoStore::saveDevice(const StoredDevice& device)
{
    SqliteStatement insert = db_.prepare(insertInto(kDevices));
    insert.bind(1, view(device.userId)).bind(2, view(device.deviceId)).bind(3, view(device.keys.dump()))
        .bind(4, flag(device.verified)).bind(5, flag(device.blocked))
        .bind(6, view(Json(device.validatedSignatures).dump()));
    if (device.lastActiveMs)
        insert.bind(7, static_cast<std::int64_t>(*device.lastActiveMs));
    else
        insert.bind(7, nullptr);
    insert.bind(8, flag(device.ownerConfirmed));
    insert.run();
}

std::vector<StoredCrossSigningKey> SqliteCryptoStore::crossSigningKeys(const std::string& userId)
{
    SqliteStatement query = db_.prepare(selectFrom(kCrossSigningKeys, "WHERE user_id = ? ORDER BY public_key"));
    query.bind(1, view(userId));
    return readAll(query, readCrossSigningKey);
}

void SqliteCryptoStore::saveCrossSigningKey(const StoredCrossSigningKey& key)
{
    db_.prepare(insertInto(kCrossSigningKeys))
        .bind(1, view(key.userId)).bind(2, view(key.publicKey)).bind(3, view(key.key.dump()))
        .bind(4, flag(key.verified)).bind(5, flag(key.blocked)).bind(6, flag(key.identityChanged))
        .run();
}

void SqliteCryptoStore::deleteCrossSigningKey(const std::string& userId, const std::string& publicKey)
{
    db_.prepare("DELETE FROM cross_signing_keys WHERE user_id = ? AND public_key = ?")
        .bind(1, view(userId)).bind(2, view(publicKey))
        .run();
}

std::optional<StoredCrossSigningSeeds> SqliteCryptoStore::crossSigningSeeds()
{
    SqliteStatement query =
        db_.prepare("SELECT master, self_signing, user_signing FROM cross_signing_seeds WHERE id = 1");
    if (!query.step())
        return std::nullopt;
    return StoredCrossSigningSeeds{query.text(0), query.text(1), query.text(2)};
}

void SqliteCryptoStore::saveCrossSigningSeeds(const StoredCrossSigningSeeds& seeds)
{
    db_.prepare("INSERT OR REPLACE INTO cross_signing_seeds (id, master, self_signing, user_signing) "
                "VALUES (1, ?, ?, ?)")
        .bind(1, view(seeds.master)).bind(2, view(seeds.selfSigning)).bind(3, view(seeds.userSigning))
        .run();
}

void SqliteCryptoStore::deleteCrossSigningSeeds()
{
    db_.exec("DELETE FROM cross_signing_seeds");
}

std::optional<StoredBackup> SqliteCryptoStore::enabledBackup()
{
    SqliteStatement query = db_.prepare("SELECT version, public_key, private_key FROM enabled_backup WHERE id = 1");
    if (!query.step())
        return std::nullopt;
    return StoredBackup{query.text(0), query.text(1), query.optionalText(2)};
}

void SqliteCryptoStore::saveEnabledBackup(const StoredBackup& backup)
{
    SqliteStatement insert =
        db_.prepare("INSERT OR REPLACE INTO enabled_backup (id, version, public_key, private_key) VALUES (1, ?, ?, ?)");
    insert.bind(1, view(backup.version)).bind(2, view(backup.publicKey));
    if (backup.privateKey)
        insert.bind(3, view(*backup.privateKey));
    else
        insert.bind(3, nullptr);
    insert.run();
}

void SqliteCryptoStore::deleteEnabledBackup()
{
    db_.exec("DELETE FROM enabled_backup");
}

std::vector<TrackedUser> SqliteCryptoStore::trackedUsers()
{
    SqliteStatement query = db_.prepare(selectFrom(kTrackedUsers, "ORDER BY user_id"));
    return readAll(query, readTrackedUser);
}

void SqliteCryptoStore::saveTrackedUser(const TrackedUser& user)
{
    db_.prepare(insertInto(kTrackedUsers)).bind(1, view(user.userId)).bind(2, flag(user.outdated)).run();
}

void SqliteCryptoStore::removeTrackedUser(const std::string& userId)
{
    db_.prepare("DELETE FROM tracked_users WHERE user_id = ?").bind(1, view(userId)).run();
}

std::vector<StoredOlmSession> SqliteCryptoStore::olmSessions(const std::string& senderKey)
{
    SqliteStatement query =
        db_.prepare(selectFrom(kOlmSessions, "WHERE sender_key = ? ORDER BY last_used_ms DESC, session_id"));
    query.bind(1, view(senderKey));
    return readAll(query, readOlmSession);
}

std::size_t SqliteCryptoStore::olmSessionCount()
{
    return rowCount(db_, kOlmSessions);
}

std::size_t SqliteCryptoStore::inboundGroupSessionCount()
{
    return rowCount(db_, kInboundSessions);
}

void SqliteCryptoStore::saveOlmSession(const StoredOlmSession& session)
{
    db_.prepare(insertInto(kOlmSessions))
        .bind(1, view(session.senderKey)).bind(2, view(session.sessionId)).bind(3, view(session.pickle))
        .bind(4, static_cast<std::int64_t>(session.createdMs)).bind(5, static_cast<std::int64_t>(session.lastUsedMs))
        .run();
}

std::optional<StoredInboundGroupSession> SqliteCryptoStore::inboundGroupSession(const std::string& roomId,
                                                                                const std::string& sessionId)
{
    SqliteStatement query = db_.prepare(selectFrom(kInboundSessions, "WHERE room_id = ? AND session_id = ?"));
    query.bind(1, view(roomId)).bind(2, view(sessionId));
    return readOne(query, readInbound);
}

std::vector<StoredInboundGroupSession> SqliteCryptoStore::inboundGroupSessions(const std::string& roomId)
{
    SqliteStatement query = db_.prepare(selectFrom(kInboundSessions, "WHERE room_id = ? ORDER BY session_id"));
    query.bind(1, view(roomId));
    return readAll(query, readInbound);
}

void SqliteCryptoStore::saveInboundGroupSession(const StoredInboundGroupSession& session)
{
    db_.prepare(insertInto(kInboundSessions))
        .bind(1, view(session.roomId)).bind(2, view(session.sessionId)).bind(3, view(session.senderKey))
        .bind(4, view(session.signingKey)).bind(5, view(Json(session.forwardingChain).dump()))
        .bind(6, view(session.pickle)).bind(7, flag(session.imported))
        .run();
}

std::vector<StoredInboundGroupSession> SqliteCryptoStore::inboundGroupSessionsToBackUp(const std::string& version,
                                                                                       std::size_t limit)
{
    SqliteStatement query = db_.prepare(
        selectFrom(kInboundSessions, "WHERE backed_up_version IS NOT ? ORDER BY room_id, session_id LIMIT ?"));
    query.bind(1, view(version)).bind(2, static_cast<std::int64_t>(limit));
    return readAll(query, readInbound);
}

void SqliteCryptoStore::markInboundGroupSessionsBackedUp(const std::string& version,
                                                         const std::vector<GroupSessionId>& sessions)
{
    transaction([&] {
        for (const GroupSessionId& id : sessions)
            db_.prepare("UPDATE inbound_group_sessions SET backed_up_version = ? WHERE room_id = ? AND session_id = ?")
                .bind(1, view(version)).bind(2, view(id.roomId)).bind(3, view(id.sessionId))
                .run();
    });
}

std::optional<OpenedMessageIndex> SqliteCryptoStore::openedMessageIndex(const GroupSessionId& session,
                                                                       std::uint32_t messageIndex)
{
    SqliteStatement query = db_.prepare("SELECT event_id, origin_server_ts FROM opened_message_indexes "
                                        "WHERE room_id = ? AND session_id = ? AND message_index = ?");
    query.bind(1, view(session.roomId)).bind(2, view(session.sessionId))
        .bind(3, static_cast<std::int64_t>(messageIndex));
    if (!query.step())
        return std::nullopt;
    return OpenedMessageIndex{query.text(0), query.int64(1)};
}

void SqliteCryptoStore::saveOpenedMessageIndex(const GroupSessionId& session, std::uint32_t messageIndex,
                                               const OpenedMessageIndex& opened)
{
    db_.prepare("INSERT OR REPLACE INTO opened_message_indexes "
                "(room_id, session_id, message_index, event_id, origin_server_ts) VALUES (?, ?, ?, ?, ?)")
        .bind(1, view(session.roomId)).bind(2, view(session.sessionId))
        .bind(3, static_cast<std::int64_t>(messageIndex)).bind(4, view(opened.eventId))
        .bind(5, static_cast<std::int64_t>(opened.originServerTs))
        .run();
}

std::optional<StoredOutboundGroupSession> SqliteCryptoStore::outboundGroupSession(const std::string& roomId)
{
    SqliteStatement query = db_.prepare(selectFrom(kOutboundSessions, "WHERE room_id = ?"));
    query.bind(1, view(roomId));
    return readOne(query, readOutbound);
}

void SqliteCryptoStore::saveOutboundGroupSession(const StoredOutboundGroupSession& session)
{
    db_.prepare(insertInto(kOutboundSessions))
        .bind(1, view(session.roomId)).bind(2, view(session.sessionId)).bind(3, view(session.pickle))
        .bind(4, static_cast<std::int64_t>(session.createdMs))
        .bind(5, static_cast<std::int64_t>(session.messageCount))
        .bind(6, view(Json(session.sharedWith).dump()))
        .run();
}

void SqliteCryptoStore::deleteOutboundGroupSession(const std::string& roomId)
{
    db_.prepare("DELETE FROM outbound_group_sessions WHERE room_id = ?").bind(1, view(roomId)).run();
}

std::vector<StoredKeyRequest> SqliteCryptoStore::keyRequests()
{
    SqliteStatement query = db_.prepare(selectFrom(kKeyRequests, "ORDER BY request_id"));
    return readAll(query, readKeyRequest);
}

std::optional<StoredKeyRequest> SqliteCryptoStore::keyRequest(const std::string& roomId, const std::string& sessionId)
{
    SqliteStatement query =
        db_.prepare(selectFrom(kKeyRequests, "WHERE room_id = ? AND session_id = ? ORDER BY request_id LIMIT 1"));
    query.bind(1, view(roomId)).bind(2, view(sessionId));
    return readOne(query, readKeyRequest);
}

void SqliteCryptoStore::saveKeyRequest(const StoredKeyRequest& request)
{
    db_.prepare(insertInto(kKeyRequests))
        .bind(1, view(request.requestId)).bind(2, view(request.roomId)).bind(3, view(request.sessionId))
        .bind(4, view(request.senderKey)).bind(5, view(request.algorithm)).bind(6, flag(request.sent))
        .run();
}

void SqliteCryptoStore::deleteKeyRequest(const std::string& requestId)
{
    db_.prepare("DELETE FROM key_requests WHERE request_id = ?").bind(1, view(requestId)).run();
}

void SqliteCryptoStore::transaction(const std::function<void()>& work)
{
    if (transactionDepth_ > 0) {
        work();
        return;
    }
    SqliteTransaction transaction(db_);
    ++transactionDepth_;
    try {
        work();
    } catch (...) {
        --transactionDepth_;
        throw; // the transaction rolls back as it goes
    }
    --transactionDepth_;
    transaction.commit();
}

void SqliteCryptoStore::clear()
{
    transaction([&] {
        for (const std::string_view table : kTables)
            db_.exec("DELETE FROM " + std::string(table));
    });
}

} // namespace tessaly::platform::matrix::crypto
