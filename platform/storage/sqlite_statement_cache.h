#pragma once

#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;

namespace tessaly::platform {

// Prepared statements of one database kept for their next use: the stores
// run the same few queries thousands of times, and preparing one costs as
// much as running it. A statement comes back reset and without bindings.
class SqliteStatementCache {
public:
    SqliteStatementCache() = default;
    ~SqliteStatementCache();
    SqliteStatementCache(const SqliteStatementCache&) = delete;
    SqliteStatementCache& operator=(const SqliteStatementCache&) = delete;

    // A kept statement of this SQL text, or null.
    sqlite3_stmt* take(const char* sql);
    // Keeps the statement for its text, or finalizes it when enough are kept.
    void give(sqlite3_stmt* statement);
    void clear();

private:
    // Distinct texts, and statements of one text in use at once (nested reads).
    static constexpr std::size_t kMaxTexts = 256;
    static constexpr std::size_t kMaxPerText = 4;

    std::unordered_map<std::string, std::vector<sqlite3_stmt*>> kept_;
};

} // namespace tessaly::platform
