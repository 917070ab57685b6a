#include "platform/storage/sqlite_transaction.h"

#include "platform/storage/sqlite_database.h"

namespace tessaly::platform {

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db)
{
    db_.exec("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction()
{
    if (!open_)
        return;
    try {
        db_.exec("ROLLBACK");
    } catch (...) {
        // SQLite already rolled back on its own (e.g. after a full disk).
    }
}

void SqliteTransaction::commit()
{
    db_.exec("COMMIT");
    open_ = false;
}

void SqliteTransaction::rollback()
{
    open_ = false;
    db_.exec("ROLLBACK");
}

} // namespace tessaly::platform
