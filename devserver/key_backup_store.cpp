#include "devserver/key_backup_store.h"

#include <charconv>
#include <optional>
#include <tuple>

namespace tessaly::devserver {
namespace {

std::optional<std::int64_t> versionNumber(const std::string& version)
{
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(version.data(), version.data() + version.size(), number);
    if (error != std::errc() || end != version.data() + version.size())
        return std::nullopt;
    return number;
}

} // namespace

std::size_t BackupVersion::count() const
{
    std::size_t total = 0;
    for (const auto& [roomId, sessions] : rooms)
        total += sessions.size();
    return total;
}

std::string KeyBackupStore::create(const std::string& userId, std::string algorithm, Json authData)
{
    UserBackups& backups = users_[userId];
    const std::int64_t number = ++backups.lastVersion;
    backups.versions[number] = {std::move(algorithm), std::move(authData), {}, 0};
    return std::to_string(number);
}

BackupVersion* KeyBackupStore::find(const std::string& userId, const std::string& version)
{
    const auto user = users_.find(userId);
    const auto number = versionNumber(version);
    if (user == users_.end() || !number)
        return nullptr;
    const auto it = user->second.versions.find(*number);
    return it == user->second.versions.end() ? nullptr : &it->second;
}

std::string KeyBackupStore::currentVersion(const std::string& userId) const
{
    const auto user = users_.find(userId);
    if (user == users_.end() || user->second.versions.empty())
        return {};
    return std::to_string(user->second.versions.rbegin()->first);
}

bool KeyBackupStore::remove(const std::string& userId, const std::string& version)
{
    const auto user = users_.find(userId);
    const auto number = versionNumber(version);
    return user != users_.end() && number && user->second.versions.erase(*number) > 0;
}

Json KeyBackupStore::toJson() const
{
    Json users = Json::object();
    for (const auto& [userId, backups] : users_) {
        Json versions = Json::object();
        for (const auto& [number, version] : backups.versions) {
            versions[std::to_string(number)] = {{"algorithm", version.algorithm},
                                                {"auth_data", version.authData},
                                                {"rooms", version.rooms},
                                                {"etag", version.etag}};
        }
        users[userId] = {{"last_version", backups.lastVersion}, {"versions", versions}};
    }
    return users;
}

void KeyBackupStore::fromJson(const Json& json)
{
    for (const auto& [userId, item] : json.items()) {
        UserBackups& backups = users_[userId];
        backups.lastVersion = item.at("last_version");
        for (const auto& [number, version] : item.at("versions").items()) {
            backups.versions[std::stoll(number)] = {
                version.at("algorithm").get<std::string>(), version.at("auth_data"),
                version.at("rooms").get<std::map<std::string, std::map<std::string, Json>>>(), version.at("etag")};
        }
    }
}

bool isBetterBackupKey(const Json& candidate, const Json& stored)
{
    const auto rank = [](const Json& key) {
        // Tuples compare the way the rule reads: unverified, then higher numbers, rank worse.
        return std::tuple(!key.at("is_verified").get<bool>(), key.at("first_message_index").get<std::int64_t>(),
                          key.at("forwarded_count").get<std::int64_t>());
    };
    return rank(candidate) < rank(stored);
}

} // namespace tessaly::devserver
