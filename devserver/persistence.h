#pragma once

#include "devserver/server_state.h"

#include <set>

struct sqlite3;

namespace tessaly::devserver {

// Keeps the server state in a SQLite file: one JSON snapshot of the
// stores plus a table of media blobs written once each.
class Persistence {
public:
    explicit Persistence(const std::string& path);
    ~Persistence();
    Persistence(const Persistence&) = delete;
    Persistence& operator=(const Persistence&) = delete;

    // False when the file cannot be opened or read.
    bool ok() const { return db_ != nullptr; }
    bool load(ServerState& state);
    bool save(const ServerState& state);

private:
    bool exec(const char* sql);

    sqlite3* db_ = nullptr;
    std::set<std::string> savedMedia_;
};

} // namespace tessaly::devserver
