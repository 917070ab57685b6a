/*
 * Saves the server state to SQLite and restores it at start-up. The constructor opens the file and
 * creates the tables, leaving db_ null on failure, so ok() has to be checked before load() or
 * save(). The stores travel as one JSON text that is replaced on each save, while media blobs go
 * into their own table. savedMedia_ links the two directions: it holds the ids known to be in the
 * file, and save() skips them.
 */
#include "devserver/persistence.h"

#include <QFile>
#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace tessaly::devserver {
namespace {

// Finalizes a statement however the function leaves.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    // A failed prepare leaves the handle null. Stepping it then returns neither SQLITE_ROW nor
    // SQLITE_DONE, so callers see no row or a failed write, and finalizing null does nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

std::string columnText(sqlite3_stmt* statement, int column)
{
    // SQLite returns a null pointer for an SQL NULL, which std::string must not be built from.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text) : std::string();
}

} // namespace

Persistence::Persistence(const std::string& path)
{
    // Access tokens are stored in the clear: only this user may read them, whatever the umask.
    constexpr QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QString file = QString::fromStdString(path);
    // The file is created here, ahead of sqlite3_open, because SQLite would otherwise create it
    // with its own default mode. setPermissions then also narrows a file that already existed.
    if (QFile created(file); !created.exists())
        created.open(QIODevice::WriteOnly | QIODevice::NewOnly, mode);
    QFile::setPermissions(file, mode);
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails: the error text is read from
        // it, and it still has to be closed.
        std::fprintf(stderr, "devserver: cannot open %s: %s\n", path.c_str(), sqlite3_errmsg(db_));
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // The CHECK on id keeps the snapshot table to a single row, which save() replaces.
    if (!exec("CREATE TABLE IF NOT EXISTS snapshot (id INTEGER PRIMARY KEY CHECK (id = 1), state TEXT NOT NULL);"
              "CREATE TABLE IF NOT EXISTS media (id TEXT PRIMARY KEY, content_type TEXT, file_name TEXT,"
              " uploader TEXT, ts INTEGER, data BLOB);")) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

Persistence::~Persistence()
{
    sqlite3_close(db_);
}

bool Persistence::exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "devserver: database error: %s\n", error ? error : "?");
    // The message was allocated by SQLite and has to go back through its own free function.
    sqlite3_free(error);
    return false;
}

bool Persistence::load(ServerState& state)
{
    Statement snapshot(db_, "SELECT state FROM snapshot WHERE id = 1");
    // A new database has no snapshot row; the stores then stay as they were and loading still
    // succeeds.
    if (sqlite3_step(snapshot.handle) == SQLITE_ROW) {
        // The last argument turns parse exceptions off: broken text gives a discarded value,
        // tested below.
        const Json json = Json::parse(columnText(snapshot.handle, 0), nullptr, false);
        if (json.is_discarded() || !json.is_object())
            return false;
        try {
            state.accounts.fromJson(json.at("accounts"));
            state.rooms.fromJson(json.at("rooms"));
            // Files written before the encryption endpoints have neither.
            if (json.contains("device_keys"))
                state.deviceKeys.fromJson(json.at("device_keys"));
            if (json.contains("to_device"))
                state.toDevice.fromJson(json.at("to_device"));
            // Nor do files written before cross-signing and key backups.
            if (json.contains("cross_signing"))
                state.crossSigning.fromJson(json.at("cross_signing"));
            if (json.contains("key_backups"))
                state.keyBackups.fromJson(json.at("key_backups"));
            // Unlike the optional stores above, these fields are required: at() throws when one is
            // missing, and load() returns false.
            state.streamPos = json.at("stream");
            state.ids.restore(json.at("counter"), json.at("clock"));
        } catch (const nlohmann::json::exception&) {
            return false;
        }
    }
    Statement media(db_, "SELECT id, content_type, file_name, uploader, ts, data FROM media");
    while (sqlite3_step(media.handle) == SQLITE_ROW) {
        const std::string id = columnText(media.handle, 0);
        MediaItem& item = state.media[id];
        item.contentType = columnText(media.handle, 1);
        item.fileName = columnText(media.handle, 2);
        item.uploader = columnText(media.handle, 3);
        item.ts = sqlite3_column_int64(media.handle, 4);
        // QByteArray copies the bytes, as SQLite's pointer is good only until the next step.
        item.data = QByteArray(static_cast<const char*>(sqlite3_column_blob(media.handle, 5)),
                               sqlite3_column_bytes(media.handle, 5));
        // Marks the blob as already in the file, so that the next save does not write it again.
        savedMedia_.insert(id);
    }
    return true;
}

bool Persistence::save(const ServerState& state)
{
    const Json json = {{"accounts", state.accounts.toJson()},
                       {"rooms", state.rooms.toJson()},
                       {"device_keys", state.deviceKeys.toJson()},
                       {"to_device", state.toDevice.toJson()},
                       {"cross_signing", state.crossSigning.toJson()},
                       {"key_backups", state.keyBackups.toJson()},
                       {"stream", state.streamPos},
                       {"counter", state.ids.counter()},
                       {"clock", state.ids.fakeClock()}};
    const std::string text = json.dump();
    // Snapshot and new media share one transaction, so a stored snapshot does not get ahead of its
    // media.
    if (!exec("BEGIN"))
        return false;
    bool ok = true;
    std::vector<std::string> written;
    {
        Statement snapshot(db_, "INSERT OR REPLACE INTO snapshot (id, state) VALUES (1, ?)");
        sqlite3_bind_text(snapshot.handle, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(snapshot.handle) == SQLITE_DONE;
    }
    for (const auto& [id, item] : state.media) {
        // After a failed step the remaining items are passed over, and the transaction is rolled
        // back below.
        if (!ok || savedMedia_.contains(id))
            continue;
        Statement insert(db_, "INSERT OR REPLACE INTO media VALUES (?, ?, ?, ?, ?, ?)");
        sqlite3_bind_text(insert.handle, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.handle, 2, item.contentType.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.handle, 3, item.fileName.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.handle, 4, item.uploader.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert.handle, 5, item.ts);
        sqlite3_bind_blob(insert.handle, 6, item.data.constData(), static_cast<int>(item.data.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(insert.handle) == SQLITE_DONE;
        written.push_back(id);
    }
    if (!exec(ok ? "COMMIT" : "ROLLBACK") || !ok)
        return false;
    // Ids are remembered only after the commit. Had they been added in the loop, a rollback would
    // leave blobs marked as saved that are not in the file, and later saves would skip them.
    savedMedia_.insert(written.begin(), written.end());
    return true;
}

} // namespace tessaly::devserver
