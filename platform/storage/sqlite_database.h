#pragma once

#include "platform/storage/sqlite_statement.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;

namespace tessaly::platform {

class SqliteStatementCache;

// An open SQLite file in WAL mode with foreign keys on. One thread at a time.
class SqliteDatabase {
public:
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // For fixed SQL without values (schema, pragmas, BEGIN/COMMIT).
    void exec(std::string_view sql);
    // Reuses a kept statement of the same SQL where there is one.
    SqliteStatement prepare(std::string_view sql);

    int userVersion();

    // Applies the scripts after the recorded user_version, each in its own
    // transaction together with the new version. Script i is version i + 1.
    void migrate(std::span<const std::string_view> scripts);

    // Moves every open database's write-ahead log into its main file, as its
    // closing would: the app quits with stores that process-wide services
    // keep open to the end.
    static void checkpointAll();

private:
    sqlite3* db_ = nullptr;
    std::shared_ptr<SqliteStatementCache> statements_;
};

} // namespace tessaly::platform
