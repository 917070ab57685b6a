#include "platform/storage/sqlite_database.h"

#include "platform/storage/private_files.h"
#include "platform/storage/sqlite_error.h"
#include "platform/storage/sqlite_statement_cache.h"
#include "platform/storage/sqlite_transaction.h"

#include <sqlite3.h>

#include <mutex>
#include <set>

namespace tessaly::platform {
namespace {

// Databases are opened and closed on several threads.
struct OpenDatabases {
    std::mutex mutex;
    std::set<sqlite3*> handles;
};

OpenDatabases& openDatabases()
{
    // Never destroyed: databases kept by other statics close after it would be.
    static auto* open = new OpenDatabases;
    return *open;
}

} // namespace

SqliteDatabase::SqliteDatabase(const std::string& path) : statements_(std::make_shared<SqliteStatementCache>())
{
    // Created private: its journal and WAL files take the database's mode.
    if (!path.empty() && path.front() != ':' && !path.starts_with("file:"))
        ensurePrivateFile(QString::fromStdString(path));
    const int rc = sqlite3_open_v2(path.c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        throw SqliteError(rc, message);
    }
    sqlite3_extended_result_codes(db_, 1);
    try {
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA foreign_keys=ON");
        exec("PRAGMA synchronous=NORMAL");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
    OpenDatabases& open = openDatabases();
    const std::lock_guard lock(open.mutex);
    open.handles.insert(db_);
}

SqliteDatabase::~SqliteDatabase()
{
    {
        OpenDatabases& open = openDatabases();
        const std::lock_guard lock(open.mutex);
        open.handles.erase(db_);
    }
    // The kept statements go first: SQLite closes no file with statements left.
    statements_.reset();
    sqlite3_close(db_);
}

void SqliteDatabase::checkpointAll()
{
    OpenDatabases& open = openDatabases();
    const std::lock_guard lock(open.mutex);
    // Each connection is opened serialised, so another thread may ask this of it.
    for (sqlite3* db : open.handles)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

void SqliteDatabase::exec(std::string_view sql)
{
    const std::string owned(sql);
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, owned.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        throw SqliteError(rc, message);
    }
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql)
{
    return SqliteStatement(db_, sql, statements_);
}

int SqliteDatabase::userVersion()
{
    SqliteStatement statement = prepare("PRAGMA user_version");
    statement.step();
    return static_cast<int>(statement.int64(0));
}

void SqliteDatabase::migrate(std::span<const std::string_view> scripts)
{
    const int current = userVersion();
    if (current > static_cast<int>(scripts.size()))
        throw SqliteError(SQLITE_MISMATCH, "the database was written by a newer version (schema "
                                               + std::to_string(current) + ")");
    for (std::size_t i = static_cast<std::size_t>(current); i < scripts.size(); ++i) {
        SqliteTransaction transaction(*this);
        exec(scripts[i]);
        // A pragma takes no bound parameters; the number is ours, not input.
        exec("PRAGMA user_version=" + std::to_string(i + 1));
        transaction.commit();
    }
}

} // namespace tessaly::platform
