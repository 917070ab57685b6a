/*
 * Holds the users, their sessions and their tokens in maps, looked up by id or token. Refresh and
 * login tokens are erased as they are taken, so each works once. The current time comes from the
 * caller.
 */
#include "devserver/accounts.h"

namespace tessaly::devserver {

User* Accounts::find(const std::string& userId)
{
    const auto it = users_.find(userId);
    return it == users_.end() ? nullptr : &it->second;
}

User& Accounts::require(const std::string& userId)
{
    User* user = find(userId);
    // notFound must not return, because the next line dereferences user.
    if (!user)
        notFound("Unknown user.");
    return *user;
}

User& Accounts::create(const std::string& userId, const std::string& passwordHash, std::int64_t now)
{
    // For an id already present this gives the existing user: hash and times are overwritten,
    // devices stay. Whether the id is free is for the caller to check.
    User& user = users_[userId];
    user.id = userId;
    user.passwordHash = passwordHash;
    user.createdTs = now;
    user.lastActiveTs = now;
    return user;
}

std::optional<Session> Accounts::session(const std::string& accessToken) const
{
    const auto it = accessTokens_.find(accessToken);
    if (it == accessTokens_.end())
        return std::nullopt;
    return it->second;
}

std::optional<Session> Accounts::takeRefreshToken(const std::string& token)
{
    const auto it = refreshTokens_.find(token);
    if (it == refreshTokens_.end())
        return std::nullopt;
    // Copied out first, since erase invalidates the iterator.
    Session session = it->second;
    refreshTokens_.erase(it);
    return session;
}

void Accounts::addLoginToken(const std::string& token, const std::string& userId, std::int64_t expiresAt)
{
    loginTokens_[token] = {userId, expiresAt};
}

std::optional<std::string> Accounts::takeLoginToken(const std::string& token, std::int64_t now)
{
    const auto it = loginTokens_.find(token);
    if (it == loginTokens_.end())
        return std::nullopt;
    const auto [userId, expiresAt] = it->second;
    loginTokens_.erase(it);
    // Tested after the erase, so an expired token is used up too. One expiring at 1000 still works
    // at 1000, not at 1001.
    if (expiresAt < now)
        return std::nullopt;
    return userId;
}

void Accounts::removeDevice(const std::string& userId, const std::string& deviceId)
{
    const auto matches = [&](const auto& entry) {
        return entry.second.userId == userId && entry.second.deviceId == deviceId;
    };
    std::erase_if(accessTokens_, matches);
    std::erase_if(refreshTokens_, matches);
    if (User* user = find(userId))
        user->devices.erase(deviceId);
}

} // namespace tessaly::devserver
