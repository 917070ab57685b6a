#pragma once

#include "devserver/matrix_error.h"

#include <cstdint>
#include <map>
#include <string>

namespace tessaly::devserver {

struct BackupVersion {
    std::string algorithm;
    // As the client sent it.
    Json authData;
    // roomId -> sessionId -> key backup data
    std::map<std::string, std::map<std::string, Json>> rooms;
    // Moves on with every change of the keys.
    std::int64_t etag = 0;

    std::size_t count() const;
};

// Server-side backups of room keys, one list of versions per user; the newest is the current one.
class KeyBackupStore {
public:
    // The new version's name.
    std::string create(const std::string& userId, std::string algorithm, Json authData);
    BackupVersion* find(const std::string& userId, const std::string& version);
    // The name of the current version; empty when the user has none.
    std::string currentVersion(const std::string& userId) const;
    bool remove(const std::string& userId, const std::string& version);

    // For persistence.
    Json toJson() const;
    void fromJson(const Json& json);

private:
    struct UserBackups {
        // Numbers are never reused, so an old version cannot come back.
        std::int64_t lastVersion = 0;
        std::map<std::int64_t, BackupVersion> versions;
    };

    std::map<std::string, UserBackups> users_;
};

// The Matrix rule for two backups of one session: verified first, then the
// lower first message index, then the lower forwarded count.
bool isBetterBackupKey(const Json& candidate, const Json& stored);

} // namespace tessaly::devserver
