/*
 * Wraps one prepared SQLite statement: taken from the cache or compiled, bound, stepped, read by
 * column, then handed back. Parameters count from 1 and columns from 0. After step() has returned
 * a row, reset() must come before the next bind(), or SQLite refuses it; run() ends with that
 * reset. Failed calls that are checked throw SqliteError with the connection's message.
 */
#include "platform/storage/sqlite_statement.h"

#include "platform/storage/sqlite_error.h"
#include "platform/storage/sqlite_statement_cache.h"

#include <sqlite3.h>
#include <utility>

namespace tessaly::platform {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql, std::weak_ptr<SqliteStatementCache> cache)
    : db_(db), cache_(std::move(cache))
{
    // The copy supplies the terminating NUL that a string_view may lack. A null result means
    // nothing was kept, and the SQL is compiled below.
    if (const auto kept = cache_.lock())
        stmt_ = kept->take(std::string(sql).c_str());
    if (stmt_)
        return;
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK)
        throw SqliteError(rc, sqlite3_errmsg(db_));
}

SqliteStatement::~SqliteStatement()
{
    release();
}

void SqliteStatement::release()
{
    // The statement goes to the cache while that exists and is finalized otherwise. Clearing stmt_
    // prevents a second release; a moved-from object has an empty cache_ and finalizes null, which
    // SQLite ignores.
    if (const auto kept = cache_.lock())
        kept->give(std::exchange(stmt_, nullptr));
    else
        sqlite3_finalize(std::exchange(stmt_, nullptr));
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), cache_(std::move(other.cache_))
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        release();
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        cache_ = std::move(other.cache_);
    }
    return *this;
}

void SqliteStatement::check(int rc) const
{
    if (rc != SQLITE_OK)
        throw SqliteError(rc, sqlite3_errmsg(db_));
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, double value)
{
    check(sqlite3_bind_double(stmt_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text)
{
    // The explicit length keeps embedded NULs; an empty view may have no data
    // pointer, which SQLite would store as NULL.
    const char* data = text.data() ? text.data() : "";
    // SQLITE_TRANSIENT makes SQLite copy the text before returning, so the view may point at a
    // temporary.
    check(sqlite3_bind_text64(stmt_, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::nullptr_t)
{
    check(sqlite3_bind_null(stmt_, index));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::optional<std::string>& text)
{
    return text ? bind(index, std::string_view(*text)) : bind(index, nullptr);
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Copied before the reset, which may replace the connection's message. The reset then ends the
    // failed execution, so it holds no locks while the exception travels.
    const std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(stmt_);
    throw SqliteError(rc, message);
}

void SqliteStatement::run()
{
    while (step()) { }
    reset();
}

void SqliteStatement::reset()
{
    sqlite3_reset(stmt_);
    // sqlite3_reset() keeps the bound values. Clearing them makes a parameter left unbound next
    // time NULL instead of the previous run's value.
    sqlite3_clear_bindings(stmt_);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::int64(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(stmt_, column);
}

std::string SqliteStatement::text(int column) const
{
    // The pointer is fetched before the size, since fetching may convert the value. Using the size
    // keeps embedded NULs; NULL and empty text both come back as an empty string.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return data ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

std::optional<std::string> SqliteStatement::optionalText(int column) const
{
    // Asked before text(), because the column type is no longer dependable after a conversion.
    // This is what tells NULL from empty text.
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

} // namespace tessaly::platform
