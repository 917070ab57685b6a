#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tessaly::platform {

class SqliteStatementCache;

// One prepared statement. Values only ever reach SQL through bind(); the
// index is 1-based as in SQLite.
class SqliteStatement {
public:
    // With a cache, the statement is taken from it when one of this SQL is
    // kept, and goes back to it when done; without one, it is finalized.
    SqliteStatement(sqlite3* db, std::string_view sql, std::weak_ptr<SqliteStatementCache> cache = {});
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, double value);
    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bind(int index, std::nullptr_t);
    SqliteStatement& bind(int index, const std::optional<std::string>& text);

    // True while a row is available; false once the statement is done.
    bool step();
    // Runs a statement that yields no rows.
    void run();
    // Ready for new bindings and another run.
    void reset();

    bool isNull(int column) const;
    std::int64_t int64(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    std::optional<std::string> optionalText(int column) const;

private:
    void check(int rc) const;
    void release();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    // Gone with its database: a statement that outlives it is finalized.
    std::weak_ptr<SqliteStatementCache> cache_;
};

} // namespace tessaly::platform
