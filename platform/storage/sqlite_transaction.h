#pragma once

namespace tessaly::platform {

class SqliteDatabase;

// BEGIN IMMEDIATE on construction; rolled back on destruction unless committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit();
    void rollback();

private:
    SqliteDatabase& db_;
    bool open_ = true;
};

} // namespace tessaly::platform
