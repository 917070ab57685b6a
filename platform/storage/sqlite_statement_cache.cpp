/*
 * Lends prepared statements out by SQL text: take() hands one over and forgets it, give() resets
 * it and puts it back or finalizes it. A statement in use therefore belongs to its borrower, and
 * clear() finalizes only the idle ones in the map.
 */
#include "platform/storage/sqlite_statement_cache.h"

#include <sqlite3.h>

namespace tessaly::platform {

SqliteStatementCache::~SqliteStatementCache()
{
    clear();
}

sqlite3_stmt* SqliteStatementCache::take(const char* sql)
{
    const auto it = kept_.find(sql);
    if (it == kept_.end() || it->second.empty())
        return nullptr;
    sqlite3_stmt* statement = it->second.back();
    it->second.pop_back();
    return statement;
}

void SqliteStatementCache::give(sqlite3_stmt* statement)
{
    if (!statement)
        return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    const char* sql = sqlite3_sql(statement);
    auto it = sql ? kept_.find(sql) : kept_.end();
    if (sql && it == kept_.end() && kept_.size() < kMaxTexts)
        it = kept_.emplace(sql, std::vector<sqlite3_stmt*>()).first;
    // Two limits end here: a new text when 256 are already kept, and a fifth idle statement of one
    // text.
    if (it == kept_.end() || it->second.size() >= kMaxPerText) {
        sqlite3_finalize(statement);
        return;
    }
    it->second.push_back(statement);
}

void SqliteStatementCache::clear()
{
    for (auto& [sql, statements] : kept_)
        for (sqlite3_stmt* statement : statements)
            sqlite3_finalize(statement);
    kept_.clear();
}

} // namespace tessaly::platform
