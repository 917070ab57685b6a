#pragma once

#include "devserver/matrix_error.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::devserver {

struct Versioned {
    Json content;
    std::int64_t pos = 0;
};

struct Device {
    std::string id;
    std::string displayName;
    std::int64_t lastSeenTs = 0;
};

struct User {
    std::string id;
    std::string passwordHash;
    std::string displayName;
    std::string avatarUrl;
    // Profile fields other than the display name and the avatar.
    Json profileFields = Json::object();
    bool admin = false;
    std::int64_t createdTs = 0;
    std::map<std::string, Device> devices;
    std::map<std::string, Json> filters;
    std::string presence = "offline";
    std::string statusMsg;
    std::int64_t lastActiveTs = 0;
    std::int64_t presencePos = 0;
    std::map<std::string, Versioned> accountData;
    std::map<std::string, std::map<std::string, Versioned>> roomAccountData;
    std::vector<Json> pushers;
    // Changed or added push rules by "kind/ruleId".
    Json pushRules = Json::object();
};

struct Session {
    std::string userId;
    std::string deviceId;
};

// Users, devices and the tokens that name them.
class Accounts {
public:
    User* find(const std::string& userId);
    User& require(const std::string& userId);
    const std::map<std::string, User>& all() const { return users_; }
    User& create(const std::string& userId, const std::string& passwordHash, std::int64_t now);

    std::optional<Session> session(const std::string& accessToken) const;
    void addAccessToken(const std::string& token, const Session& session) { accessTokens_[token] = session; }
    void addRefreshToken(const std::string& token, const Session& session) { refreshTokens_[token] = session; }
    // Takes a refresh token out; nullopt when unknown.
    std::optional<Session> takeRefreshToken(const std::string& token);
    void addLoginToken(const std::string& token, const std::string& userId, std::int64_t expiresAt);
    // Login tokens are single use.
    std::optional<std::string> takeLoginToken(const std::string& token, std::int64_t now);

    // Removes the device and every token of it.
    void removeDevice(const std::string& userId, const std::string& deviceId);

    // For persistence; login tokens are short-lived and not kept.
    Json toJson() const;
    void fromJson(const Json& json);

private:
    std::map<std::string, User> users_;
    std::map<std::string, Session> accessTokens_;
    std::map<std::string, Session> refreshTokens_;
    std::map<std::string, std::pair<std::string, std::int64_t>> loginTokens_;
};

} // namespace tessaly::devserver
