#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <string>

// How the user's four social rooms are made and named.
namespace tessaly::core {

// "friends" and "story" as they are, "root" too; anything else is "public".
QString socialPartition(const QString& partition);
// The key of "app.social.spaces" that records the partition's room.
std::string socialSpaceIdKey(const QString& partition);
// The full alias of the public timeline or the story room; empty for the other partitions.
QString ownSocialAlias(const QString& partition, const QString& userId, const QString& server);
// The same alias without "=" in its localpart, on the given server name.
QString legacySocialAlias(const QString& partition, const QString& userId, const QString& server);
// The createRoom request of the partition's room; the alias only when asked for.
nlohmann::ordered_json socialRoomCreationRequest(const QString& partition, const QString& userId, bool withAlias);

} // namespace tessaly::core
