/*
 * Decides which producer may alert for an event, and remembers that decision in a small SQLite
 * ledger. A producer takes a claim, shows its card and reports the outcome with the token it was
 * given; a withdrawal turns the claim into a tombstone, which refuses later ones. Claims move from
 * pending to shown or failed, and updates that finish a claim touch pending rows only. When the
 * database cannot be opened, claims live in memory_ with memoryOrder_ as their age order, and they
 * are not carried over once it opens. The same store also holds the queue of push requests and the
 * active user's id.
 */
#include "core/notifications/push_request_store.h"

#include "core/notifications/notification_diagnostics.h"
#include "core/utils/error_type_name.h"
#include "core/utils/debug_console.h"
#include "platform/storage/preferences_store.h"
#include "platform/storage/private_files.h"
#include "platform/storage/sqlite_database.h"
#include "platform/storage/sqlite_text.h"
#include "platform/storage/sqlite_transaction.h"

#include <QDateTime>
#include <QDir>
#include <QStandardPaths>

namespace tessaly::core {
namespace {

using platform::SqliteDatabase;
using platform::SqliteStatement;
using platform::SqliteTransaction;
const auto utf8 = [](const auto& text) { return platform::sqliteText(text); };

const QString kActiveUserKey = QStringLiteral("veska_push_queue_active_user");
// Owner of claims made before the account is known. ownerHashOf() stores it as NULL, which the
// ledger queries treat as matching any account.
const QString kUnknownOwner = QStringLiteral("unknown");
// The SQL below spells these states out as literals, so a renamed constant has to be changed there
// as well.
const QString kPending = QStringLiteral("pending");
const QString kShown = QStringLiteral("shown");
const QString kFailed = QStringLiteral("failed");
const QString kTombstone = QStringLiteral("tombstone");
constexpr const char* kDatabaseName = "veska_push_queue.db";
constexpr int kSchemaVersion = 3;

QString text(const SqliteStatement& row, int column) { return QString::fromStdString(row.text(column)); }

// Rows the last INSERT, UPDATE or DELETE changed.
qint64 changedRows(SqliteDatabase& db)
{
    // changes() speaks of the latest write on this connection, so it has to be read before any
    // other write.
    SqliteStatement changes = db.prepare("SELECT changes()");
    changes.step();
    return changes.int64(0);
}

// A failed claim is the one known state that lets another attempt through.
bool blocksClaim(const QString& state) { return state == kShown || state == kPending || state == kTombstone; }

// An account's hash is its scope hash with empty room and event. beginPromotionClaim() builds
// owner_hash the same way, which is what makes rows of the two claim kinds comparable.
std::optional<QString> ownerHashOf(const QString& owner)
{
    if (owner == kUnknownOwner)
        return std::nullopt;
    return PushRequestStore::scopeHash(owner, QString(), QString());
}

// Names one attempt of one claim. Scope abc, attempt 1, created at 5000 gives "abc:1:5000";
// finishAlert() splits it at the colons, so a scope must not contain one.
QString tokenOf(const QString& scope, qint64 attempts, qint64 createdAt)
{
    return scope + u':' + QString::number(attempts) + u':' + QString::number(createdAt);
}

void warn(const QString& text, const std::exception_ptr& error)
{
    debugConsole(QStringLiteral("⚠️ ") + text + errorTypeName(error));
}

// Brings a ledger written by an older schema up to date; run on every open.
void createAlertLedger(SqliteDatabase& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS push_alert_claims (scope_hash TEXT PRIMARY KEY, event_id TEXT, "
            "room_id TEXT, state TEXT NOT NULL, producer TEXT, owner_hash TEXT, attempts INTEGER NOT NULL, "
            "created_at_ms INTEGER NOT NULL)");
    // CREATE TABLE IF NOT EXISTS leaves an existing table's columns alone, so the missing ones are
    // found here and added. Column 1 of table_info is the column name.
    QStringList columns;
    SqliteStatement info = db.prepare("PRAGMA table_info(push_alert_claims)");
    while (info.step())
        columns << text(info, 1);
    for (const char* column : {"event_id", "room_id", "producer", "owner_hash"}) {
        if (columns.contains(QLatin1String(column)))
            continue;
        // Each column has its own try, so one failed ALTER does not keep the others from being
        // added.
        try {
            db.exec("ALTER TABLE push_alert_claims ADD COLUMN " + std::string(column) + " TEXT");
        } catch (const std::exception&) {
        }
    }
    // Comes after the columns, since a table from an older schema may have had no event_id to
    // index.
    db.exec("CREATE INDEX IF NOT EXISTS idx_push_alert_claims_event_id ON push_alert_claims (event_id)");
}

} // namespace

// The folder and the clock are passed in as functions; the folder is asked for only when the
// database is opened, the clock at each claim.
PushRequestStore::PushRequestStore(std::function<QString()> documentsFolder, std::function<qint64()> nowMs)
    : documentsFolder_(std::move(documentsFolder)), nowMs_(std::move(nowMs))
{
}

PushRequestStore::~PushRequestStore() = default;

namespace {
// Not owned: whoever sets it keeps it alive and sets it back to null.
PushRequestStore* replacement = nullptr;
}

PushRequestStore& PushRequestStore::instance()
{
    static PushRequestStore store([] { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); },
                                  [] { return QDateTime::currentMSecsSinceEpoch(); });
    return replacement ? *replacement : store;
}

void PushRequestStore::setInstanceForTesting(PushRequestStore* store) { replacement = store; }

// The key of a claim. The leading text is part of the hash, so changing it or the order of the
// fields would leave existing rows unreachable by scope.
QString PushRequestStore::scopeHash(const QString& owner, const QString& roomId, const QString& eventId)
{
    return NotificationDiagnostics::hashOfTexts({QStringLiteral("android-claim-v1"), owner, roomId, eventId});
}

// Opens the database on first use and returns a pointer still owned by db_, or null on failure. A
// failure also resets db_, so the next call starts from the beginning. Claim methods answer null
// by working in memory, while enqueue() refuses.
SqliteDatabase* PushRequestStore::open()
{
    try {
        if (!db_) {
            const QString folder = documentsFolder_();
            if (!platform::ensurePrivateFolder(folder))
                throw std::runtime_error("no documents folder");
            auto db = std::make_unique<SqliteDatabase>(folder.toStdString() + '/' + kDatabaseName);
            const int version = db->userVersion();
            // Tables and version number are written in one transaction, so the file does not carry
            // the new version without the new columns.
            if (version < kSchemaVersion) {
                SqliteTransaction transaction(*db);
                createAlertLedger(*db);
                // Earlier versions keep their journal as it stands.
                if (version == 0) {
                    db->exec("CREATE TABLE push_requests (event_id TEXT PRIMARY KEY, room_id TEXT NOT NULL, "
                             "user_id TEXT NOT NULL, status TEXT NOT NULL, retries INTEGER NOT NULL DEFAULT 0, "
                             "pushed_at_ms INTEGER NOT NULL)");
                    db->exec("CREATE INDEX idx_status_pushed_at ON push_requests (status, pushed_at_ms)");
                }
                db->exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
                transaction.commit();
            }
            // Kept only after the schema work has succeeded, so a half-prepared connection is
            // never stored.
            db_ = std::move(db);
        }
        // Runs on each call, also for a connection already open, which brings back a ledger table
        // that has gone missing.
        createAlertLedger(*db_);
        return db_.get();
    } catch (const std::exception&) {
        db_.reset();
        warn(QStringLiteral("[PushQueue] Không mở được hàng đợi: "), std::current_exception());
        return nullptr;
    }
}

// Returns true only when a pending row was written. An event already marked success is left
// untouched; any other existing row is replaced, which sets its retries back to 0 and renews its
// time.
QCoro::Task<bool> PushRequestStore::enqueue(QString eventId, QString roomId, QString userId)
{
    if (eventId.isEmpty() || roomId.isEmpty() || userId.isEmpty())
        co_return false;
    SqliteDatabase* db = open();
    if (!db)
        co_return false;
    try {
        SqliteStatement existing = db->prepare("SELECT status FROM push_requests WHERE event_id = ?1 LIMIT 1");
        existing.bind(1, utf8(eventId));
        if (existing.step() && text(existing, 0) == QLatin1String("success"))
            co_return false;
        db->prepare("INSERT OR REPLACE INTO push_requests (event_id, room_id, user_id, status, retries, "
                    "pushed_at_ms) VALUES (?1, ?2, ?3, 'pending', 0, ?4)")
            .bind(1, utf8(eventId))
            .bind(2, utf8(roomId))
            .bind(3, utf8(userId))
            .bind(4, std::int64_t(nowMs_()))
            .run();
        co_return true;
    } catch (const std::exception&) {
        warn(QStringLiteral("[PushQueue] Không ghi được yêu cầu: "), std::current_exception());
    }
    co_return false;
}

QCoro::Task<std::optional<QString>> PushRequestStore::claimUnknownAlert(QString roomId, QString eventId)
{
    // claimAlert() takes the event before the room, the reverse of this method. Both are strings,
    // so the compiler would not notice a swap.
    return claimAlert(kUnknownOwner, std::move(eventId), std::move(roomId), QStringLiteral("summary"));
}

// Asks for the right to alert. A token means the caller may show the card and then reports through
// finishAlert(); no value means it stays silent, because the event is claimed, has failed twice or
// the ledger could not be used.
QCoro::Task<std::optional<QString>> PushRequestStore::claimAlert(QString owner, QString eventId, QString roomId,
                                                                 QString producer)
{
    if (roomId.isEmpty() || eventId.isEmpty())
        co_return std::nullopt;
    const QString scope = scopeHash(owner, roomId, eventId);
    const std::optional<QString> ownerHash = ownerHashOf(owner);
    SqliteDatabase* db = open();
    if (!db)
        co_return claimInMemory(owner, scope, eventId, roomId);
    try {
        const qint64 now = nowMs_();
        SqliteTransaction transaction(*db);
        // Expiry applies to every state, so tombstones and shown claims also stop blocking once
        // they are older than kClaimLifetimeMs.
        db->prepare("DELETE FROM push_alert_claims WHERE created_at_ms < ?1").bind(1, std::int64_t(now - kClaimLifetimeMs)).run();
        // Besides the exact scope, a row of the same room and event counts if the owners do not
        // contradict each other. A claim for account A meets rows of A or of no known account, but
        // not those of B; a claim without a known account meets them all.
        SqliteStatement match = db->prepare(
            "SELECT scope_hash, state, attempts, created_at_ms FROM push_alert_claims WHERE scope_hash = ?1 "
            "OR (room_id = ?2 AND event_id = ?3 AND (?4 IS NULL OR owner_hash IS NULL OR owner_hash = ?4)) LIMIT 1");
        match.bind(1, utf8(scope)).bind(2, utf8(roomId)).bind(3, utf8(eventId)).bind(4, utf8(ownerHash));
        std::optional<QString> token;
        if (match.step()) {
            // The row's own scope is kept because it can differ from the one computed above; the
            // update and the token must use it.
            const QString rowScope = text(match, 0);
            const QString state = text(match, 1);
            const qint64 attempts = match.int64(2);
            const qint64 createdAt = match.int64(3);
            match.reset();
            if (blocksClaim(state)) {
                // Commits although the claim is refused, which keeps the expiry deletion made
                // above.
                transaction.commit();
                NotificationDiagnostics::record(eventId, QStringLiteral("fcm"), roomId, QStringLiteral("claim"), owner,
                                                QStringLiteral("already_claimed_by_main"));
                co_return std::nullopt;
            }
            // A failed claim is armed once more; after its second failure it stays failed.
            db->prepare("UPDATE push_alert_claims SET state = 'pending', attempts = attempts + 1 "
                        "WHERE scope_hash = ?1 AND state = 'failed' AND attempts < 2")
                .bind(1, utf8(rowScope))
                .run();
            // A first failure has attempts 1: the update makes it 2 and the token carries 2, so a
            // late report for attempt 1 no longer fits. After a second failure the condition
            // attempts < 2 changes no row and no token is given. The creation time stays, so a
            // retry does not extend the claim's life.
            if (changedRows(*db) == 1)
                token = tokenOf(rowScope, attempts + 1, createdAt);
        } else {
            SqliteStatement count = db->prepare("SELECT COUNT(*) FROM push_alert_claims");
            count.step();
            // Makes room for exactly one more row. At kMaxClaims rows one is deleted, at
            // kMaxClaims + 3 four are, and the insert below brings the table back to the limit.
            if (const qint64 rows = count.int64(0); rows >= kMaxClaims)
                db->prepare("DELETE FROM push_alert_claims WHERE scope_hash IN (SELECT scope_hash FROM "
                            "push_alert_claims ORDER BY created_at_ms ASC LIMIT ?1)")
                    .bind(1, std::int64_t(rows - (kMaxClaims - 1)))
                    .run();
            SqliteStatement insert = db->prepare(
                "INSERT OR IGNORE INTO push_alert_claims (scope_hash, event_id, room_id, state, producer, owner_hash, "
                "attempts, created_at_ms) VALUES (?1, ?2, ?3, 'pending', ?4, ?5, 1, ?6)");
            insert.bind(1, utf8(scope)).bind(2, utf8(eventId)).bind(3, utf8(roomId)).bind(4, utf8(producer));
            insert.bind(5, utf8(ownerHash)).bind(6, std::int64_t(now)).run();
            token = tokenOf(scope, 1, std::int64_t(now));
        }
        transaction.commit();
        co_return token;
    } catch (const std::exception&) {
        // An error in the ledger suppresses the alert. Memory takes over only when the database
        // cannot be opened at all.
        debugConsole(QStringLiteral("[PushAlert] claim unavailable"));
        NotificationDiagnostics::record(eventId, QStringLiteral("fcm"), roomId, QStringLiteral("claim"), owner,
                                        QStringLiteral("suppressed"));
    }
    co_return std::nullopt;
}

QCoro::Task<void> PushRequestStore::finishAlert(QString token, bool delivered)
{
    // Two parts mean a claim made in memory, three parts one made in the database. A token from
    // one mode is ignored in the other, for example when the database opened between claim and
    // report.
    const QStringList parts = token.split(u':');
    SqliteDatabase* db = open();
    if (!db) {
        if (parts.size() == 2) {
            auto it = memory_.find(parts[0]);
            if (it != memory_.end() && it->state == kPending && it->token == token)
                it->state = delivered ? kShown : kFailed;
        }
        co_return;
    }
    if (parts.size() != 3)
        co_return;
    try {
        // All conditions have to hold. An event withdrawn while its card was being shown is a
        // tombstone by now, and the pending test keeps this report from turning it back into
        // shown.
        db->prepare("UPDATE push_alert_claims SET state = ?1 WHERE scope_hash = ?2 AND state = 'pending' "
                    "AND attempts = ?3 AND created_at_ms = ?4")
            .bind(1, utf8(delivered ? kShown : kFailed))
            .bind(2, utf8(parts[0]))
            .bind(3, std::int64_t(parts[1].toLongLong()))
            .bind(4, std::int64_t(parts[2].toLongLong()))
            .run();
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("[PushAlert] completion unavailable"));
    }
}

// Collects the states of all claims on the event, whatever their owner, newest first when read
// from the database. Read errors are thrown to the callers, and each caller decides what such an
// error means.
std::vector<QString> PushRequestStore::statesOf(const QString& roomId, const QString& eventId)
{
    const QString scope = scopeHash(kUnknownOwner, roomId, eventId);
    std::vector<QString> states;
    if (SqliteDatabase* db = open()) {
        SqliteStatement rows = db->prepare("SELECT state FROM push_alert_claims WHERE scope_hash = ?1 OR "
                                           "(room_id = ?2 AND event_id = ?3) ORDER BY created_at_ms DESC");
        rows.bind(1, utf8(scope)).bind(2, utf8(roomId)).bind(3, utf8(eventId));
        while (rows.step())
            states.push_back(text(rows, 0));
        return states;
    }
    // The background scope first, then the event's other claims in insertion order.
    if (const auto it = memory_.constFind(scope); it != memory_.cend())
        return {it->state};
    for (const QString& key : memoryOrder_) {
        const MemoryClaim& claim = memory_[key];
        if (claim.roomId == roomId && claim.eventId == eventId)
            states.push_back(claim.state);
    }
    return states;
}

// One tombstone forbids the update, whatever else is there; otherwise one shown claim is enough,
// or a pending one if allowed. Shown with tombstone gives false, failed with shown gives true, and
// no claim or a read error gives false.
QCoro::Task<bool> PushRequestStore::canUpdateClaim(QString roomId, QString eventId, bool allowPending)
{
    try {
        bool updatable = false;
        for (const QString& state : statesOf(roomId, eventId)) {
            if (state == kTombstone)
                co_return false;
            updatable = updatable || state == kShown || (allowPending && state == kPending);
        }
        co_return updatable;
    } catch (const std::exception&) {
    }
    co_return false;
}

// A database that cannot be opened is not an error here, since memory then gives the answer; only
// a failed read ends in the final true.
QCoro::Task<bool> PushRequestStore::isTombstoned(QString roomId, QString eventId)
{
    try {
        const std::vector<QString> states = statesOf(roomId, eventId);
        co_return std::find(states.begin(), states.end(), kTombstone) != states.end();
    } catch (const std::exception&) {
    }
    // Unknown counts as withdrawn: a card is better missed than shown after reading.
    co_return true;
}

// Reduces several claims to the strongest state, in the order tombstone, shown, pending. Failed
// and pending together give pending; failed alone comes back through the first entry. No value
// means no claim or a failed read.
QCoro::Task<std::optional<QString>> PushRequestStore::summaryClaimState(QString roomId, QString eventId)
{
    try {
        const std::vector<QString> states = statesOf(roomId, eventId);
        for (const QString& strongest : {kTombstone, kShown, kPending})
            if (std::find(states.begin(), states.end(), strongest) != states.end())
                co_return strongest;
        if (!states.empty())
            co_return states.front();
    } catch (const std::exception&) {
    }
    co_return std::nullopt;
}

QCoro::Task<bool> PushRequestStore::isClaimedBySummary(QString roomId, QString eventId,
                                                       std::optional<QString> ownerUserId)
{
    if (roomId.isEmpty() || eventId.isEmpty())
        co_return false;
    NotificationDiagnostics::record(eventId, QStringLiteral("main"), roomId, QStringLiteral("summary_ownership"),
                                    ownerUserId.value_or(QString()));
    // Looks up exact scopes only: the unknown owner's and, if given, the account's. Promotion
    // claims are hashed with "main:" before the user id, so they do not count as the summary's.
    QStringList scopes{scopeHash(kUnknownOwner, roomId, eventId)};
    if (ownerUserId && !ownerUserId->isEmpty())
        scopes << scopeHash(*ownerUserId, roomId, eventId);
    try {
        SqliteDatabase* db = open();
        for (const QString& scope : scopes) {
            if (!db) {
                // Same rule as the SQL below: a failed claim does not hold the event.
                if (const auto it = memory_.constFind(scope); it != memory_.cend() && it->state != kFailed)
                    co_return true;
                continue;
            }
            SqliteStatement row = db->prepare("SELECT 1 FROM push_alert_claims WHERE scope_hash = ?1 AND state IN "
                                              "('shown', 'pending', 'tombstone') LIMIT 1");
            row.bind(1, utf8(scope));
            if (row.step())
                co_return true;
        }
    } catch (const std::exception&) {
    }
    co_return false;
}

// Claims an event for the full card that takes over from a summary. Unlike claimAlert(), it is not
// stopped by another producer's pending or shown claim; a tombstone on the event or this account's
// own shown promotion does stop it. Its token goes to finishPromotionClaim().
QCoro::Task<std::optional<QString>> PushRequestStore::beginPromotionClaim(QString roomId, QString eventId,
                                                                          QString ownerUserId)
{
    if (roomId.isEmpty() || eventId.isEmpty() || ownerUserId.isEmpty())
        co_return std::nullopt;
    // The prefix gives the promotion a row of its own beside the account's ordinary claim, so both
    // can exist at once.
    const QString scope = scopeHash(QStringLiteral("main:") + ownerUserId, roomId, eventId);
    SqliteDatabase* db = open();
    if (!db) {
        for (const MemoryClaim& claim : std::as_const(memory_))
            if (claim.roomId == roomId && claim.eventId == eventId && claim.state == kTombstone)
                co_return std::nullopt;
        if (memory_.value(scope).state == kShown)
            co_return std::nullopt;
        const QString token = scope + u':' + QString::number(++memoryCounter_);
        // A scope may be claimed again while pending; it then keeps its single place in the age
        // order and only its token changes.
        if (!memory_.contains(scope))
            memoryOrder_ << scope;
        memory_.insert(scope, {kPending, eventId, roomId, token});
        co_return token;
    }
    try {
        const qint64 now = nowMs_();
        SqliteTransaction transaction(*db);
        bool refused = false;
        SqliteStatement rows =
            db->prepare("SELECT scope_hash, state FROM push_alert_claims WHERE room_id = ?1 AND event_id = ?2");
        rows.bind(1, utf8(roomId)).bind(2, utf8(eventId));
        while (!refused && rows.step()) {
            const QString state = text(rows, 1);
            // A tombstone counts from any owner, but shown counts only in this promotion's own
            // scope.
            refused = state == kTombstone || (text(rows, 0) == scope && state == kShown);
        }
        rows.reset();
        if (refused)
            co_return std::nullopt;
        // REPLACE renews a pending promotion left by an earlier try, with a fresh creation time.
        // owner_hash is made from the plain user id, without the prefix, so claimAlert() for the
        // same account finds this row and is refused.
        db->prepare("INSERT OR REPLACE INTO push_alert_claims (scope_hash, event_id, room_id, state, producer, "
                    "owner_hash, attempts, created_at_ms) VALUES (?1, ?2, ?3, 'pending', 'rich', ?4, 1, ?5)")
            .bind(1, utf8(scope))
            .bind(2, utf8(eventId))
            .bind(3, utf8(roomId))
            .bind(4, utf8(scopeHash(ownerUserId, QString(), QString())))
            .bind(5, std::int64_t(now))
            .run();
        transaction.commit();
        co_return tokenOf(scope, 1, std::int64_t(now));
    } catch (const std::exception& e) {
        debugConsole(QStringLiteral("[PushAlert] beginPromotionClaim unavailable: ") + QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

// Settles a promotion. Delivered makes it shown and removes the summary claims it replaces; not
// delivered deletes it, so the next promotion starts afresh instead of meeting a failed row.
QCoro::Task<void> PushRequestStore::finishPromotionClaim(QString token, bool delivered)
{
    const QString scope = token.section(u':', 0, 0);
    SqliteDatabase* db = open();
    if (!db) {
        auto it = memory_.find(scope);
        // The whole token is compared, so a report from before the scope was claimed again changes
        // nothing.
        if (it == memory_.end() || it->state != kPending || it->token != token)
            co_return;
        if (!delivered) {
            memory_.erase(it);
            memoryOrder_.removeAll(scope);
            co_return;
        }
        it->state = kShown;
        // Copied because removing other entries below may invalidate the iterator.
        const MemoryClaim shown = *it;
        // Walks a copy of the order list, since the loop removes keys from the original. Memory
        // claims are stored without producer or owner, so every other claim of the event goes,
        // except tombstones.
        for (const QString& key : QStringList(memoryOrder_))
            if (key != scope && memory_[key].roomId == shown.roomId && memory_[key].eventId == shown.eventId
                && memory_[key].state != kTombstone) {
                memory_.remove(key);
                memoryOrder_.removeAll(key);
            }
        co_return;
    }
    try {
        SqliteTransaction transaction(*db);
        if (delivered) {
            SqliteStatement row =
                db->prepare("SELECT event_id, room_id, owner_hash FROM push_alert_claims WHERE scope_hash = ?1");
            row.bind(1, utf8(scope));
            if (row.step()) {
                // These columns can be NULL. The values are copied out before the reset, because
                // the statements below need them after the row is gone.
                const std::optional<std::string> eventId = row.optionalText(0);
                const std::optional<std::string> roomId = row.optionalText(1);
                const std::optional<std::string> ownerHash = row.optionalText(2);
                row.reset();
                // The pending test keeps a tombstone set in the meantime.
                db->prepare("UPDATE push_alert_claims SET state = 'shown' WHERE scope_hash = ?1 AND state = 'pending'")
                    .bind(1, utf8(scope))
                    .run();
                // Only summary rows are removed, and only those whose owner agrees or is unknown
                // on either side. Tombstones stay, so the event remains withdrawn.
                if (eventId && roomId)
                    db->prepare("DELETE FROM push_alert_claims WHERE room_id = ?1 AND event_id = ?2 AND producer = "
                                "'summary' AND state <> 'tombstone' AND (?3 IS NULL OR owner_hash IS NULL OR "
                                "owner_hash = ?3)")
                        .bind(1, std::string_view(*roomId))
                        .bind(2, std::string_view(*eventId))
                        .bind(3, ownerHash)
                        .run();
            }
        } else {
            // A promotion withdrawn meanwhile is no longer pending and is kept as a tombstone.
            db->prepare("DELETE FROM push_alert_claims WHERE scope_hash = ?1 AND state = 'pending'")
                .bind(1, utf8(scope))
                .run();
        }
        transaction.commit();
    } catch (const std::exception& e) {
        debugConsole(QStringLiteral("[PushAlert] finishPromotionClaim unavailable: ") + QString::fromUtf8(e.what()));
    }
}

// Withdraws by event and room, by event alone, by room alone or, with neither, everything. Empty
// strings count as not given. Errors are swallowed, so callers get no sign of a failed write.
QCoro::Task<void> PushRequestStore::tombstoneAlerts(std::optional<QString> eventId, std::optional<QString> roomId)
{
    const bool hasEvent = eventId && !eventId->isEmpty();
    const bool hasRoom = roomId && !roomId->isEmpty();
    SqliteDatabase* db = open();
    if (!db) {
        // Empty values are turned into missing ones first, because the memory version tests only
        // whether a value is present.
        tombstoneInMemory(hasEvent ? eventId : std::nullopt, hasRoom ? roomId : std::nullopt);
        co_return;
    }
    try {
        const qint64 now = nowMs_();
        SqliteTransaction transaction(*db);
        // Records a withdrawal that arrives before any claim. The row has no owner_hash, so a
        // later claimAlert() for the same room and event meets it whatever its account, and is
        // refused.
        const auto placeholder = [&](const QString& room) {
            db->prepare("INSERT OR IGNORE INTO push_alert_claims (scope_hash, event_id, room_id, state, producer, "
                        "attempts, created_at_ms) VALUES (?1, ?2, ?3, 'tombstone', 'summary', 1, ?4)")
                .bind(1, utf8(scopeHash(kUnknownOwner, room, *eventId)))
                .bind(2, utf8(*eventId))
                .bind(3, utf8(room))
                .bind(4, std::int64_t(now))
                .run();
        };
        if (hasEvent && hasRoom) {
            db->prepare("UPDATE push_alert_claims SET state = 'tombstone' WHERE (event_id = ?1 AND room_id = ?2) "
                        "OR scope_hash = ?3")
                .bind(1, utf8(*eventId))
                .bind(2, utf8(*roomId))
                .bind(3, utf8(scopeHash(kUnknownOwner, *roomId, *eventId)))
                .run();
            // SQLite counts rows the UPDATE matched even if they were tombstones already, so
            // withdrawing twice adds no second row.
            if (changedRows(*db) == 0)
                placeholder(*roomId);
        } else if (hasEvent) {
            db->prepare("UPDATE push_alert_claims SET state = 'tombstone' WHERE event_id = ?1")
                .bind(1, utf8(*eventId))
                .run();
            if (changedRows(*db) == 0)
                placeholder(QString());
        } else if (hasRoom) {
            // Marks existing claims only. With no event id there is nothing to build a placeholder
            // from, so later events in the room can still alert.
            db->prepare("UPDATE push_alert_claims SET state = 'tombstone' WHERE room_id = ?1").bind(1, utf8(*roomId)).run();
        } else {
            db->exec("UPDATE push_alert_claims SET state = 'tombstone'");
        }
        transaction.commit();
    } catch (const std::exception&) {
    }
}

// Memory is emptied first, which works without a database. memoryCounter_ keeps rising, so a token
// handed out before the clearing cannot fit a claim made after it.
QCoro::Task<void> PushRequestStore::clearAll()
{
    memory_.clear();
    memoryOrder_.clear();
    if (SqliteDatabase* db = open()) {
        for (const char* sql : {"DELETE FROM push_requests", "DELETE FROM push_alert_claims"}) {
            // Separate tries, so a failure on one table still lets the other be emptied.
            try {
                db->exec(sql);
            } catch (const std::exception&) {
            }
        }
    }
    co_return;
}

// The memory counterpart of claimAlert(). The claim's own scope decides first, then the oldest
// claim on the same room and event, whatever its owner. There is no expiry and no limit on retries
// here: a failed claim can be taken again.
std::optional<QString> PushRequestStore::claimInMemory(const QString& owner, const QString& scope,
                                                       const QString& eventId, const QString& roomId)
{
    const MemoryClaim* decides = nullptr;
    if (const auto it = memory_.constFind(scope); it != memory_.cend())
        decides = &*it;
    for (const QString& key : memoryOrder_) {
        if (decides)
            break;
        const MemoryClaim& claim = memory_[key];
        if (claim.roomId == roomId && claim.eventId == eventId)
            decides = &claim;
    }
    if (decides && blocksClaim(decides->state)) {
        NotificationDiagnostics::record(eventId, QStringLiteral("fcm"), roomId, QStringLiteral("claim"), owner,
                                        QStringLiteral("already_claimed_by_main"));
        return std::nullopt;
    }
    if (memory_.size() >= kMaxClaims)
        dropOldestInMemory();
    // The counter makes each token unique, so a report for an earlier claim of the same scope does
    // not match. Scope abc with counter 7 gives "abc:7".
    const QString token = scope + u':' + QString::number(++memoryCounter_);
    if (!memory_.contains(scope))
        memoryOrder_ << scope;
    memory_.insert(scope, {kPending, eventId, roomId, token});
    return token;
}

// The order list and the map must hold the same keys, so the oldest key leaves both together.
void PushRequestStore::dropOldestInMemory()
{
    if (!memoryOrder_.isEmpty())
        memory_.remove(memoryOrder_.takeFirst());
}

void PushRequestStore::tombstoneInMemory(const std::optional<QString>& eventId, const std::optional<QString>& roomId)
{
    bool matched = false;
    for (MemoryClaim& claim : memory_) {
        // Without an event the room alone decides, and without either every claim is hit.
        const bool hit = eventId ? claim.eventId == *eventId && (!roomId || claim.roomId == *roomId)
                                 : (!roomId || claim.roomId == *roomId);
        if (hit) {
            claim.state = kTombstone;
            matched = true;
        }
    }
    // The scope can be appended without a check: had it been present, its claim would have matched
    // above. The empty token is harmless to reports, which look for pending claims only.
    if (eventId && !matched) {
        const QString room = roomId.value_or(QString());
        const QString scope = scopeHash(kUnknownOwner, room, *eventId);
        memoryOrder_ << scope;
        memory_.insert(scope, {kTombstone, *eventId, room, QString()});
    }
}

// A missing or empty id forgets the stored user. A failed sync is only logged, so the caller is
// not told.
QCoro::Task<void> PushRequestStore::rememberActiveUser(std::optional<QString> userId)
{
    auto& prefs = platform::PreferencesStore::instance();
    if (userId && !userId->isEmpty())
        prefs.setString(kActiveUserKey, *userId);
    else
        prefs.remove(kActiveUserKey);
    if (!prefs.sync())
        debugConsole(QStringLiteral("⚠️ [PushQueue] Không lưu được tài khoản hoạt động: ")
                     + QStringLiteral("preferences file not writable"));
    co_return;
}

std::optional<QString> PushRequestStore::readActiveUser()
{
    const std::optional<QString> stored = platform::PreferencesStore::instance().getString(kActiveUserKey);
    // An empty stored id reads as no user, matching how rememberActiveUser() treats one.
    if (!stored || stored->isEmpty())
        return std::nullopt;
    return stored;
}

} // namespace tessaly::core
