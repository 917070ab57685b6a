#include "devserver/user_auth.h"

#include "devserver/identifiers.h"
#include "devserver/json_fields.h"
#include "devserver/password_hash.h"

namespace tessaly::devserver {
User& createAccount(ServerState& state, const std::string& localpart, const std::string& password)
{
    if (!isValidLocalpart(localpart))
        fail(400, "M_INVALID_USERNAME", "User ID can only contain characters a-z, 0-9, or '=_-./+'");
    const std::string userId = state.userId(localpart);
    if (state.accounts.find(userId))
        fail(400, "M_USER_IN_USE", "User ID already taken.");
    User& user = state.accounts.create(userId, hashPassword(password, state.ids.randomBytes(16)), state.ids.nowMs());
    user.displayName = localpart;
    for (const std::string& admin : state.options.admins)
        user.admin = user.admin || admin == localpart;
    return user;
}

Json startSession(ServerState& state, const std::string& userId, const std::optional<std::string>& deviceId,
                  const std::string& deviceName, bool withRefreshToken)
{
    User& user = state.accounts.require(userId);
    const std::string device = deviceId.value_or(state.ids.make("DEV"));
    if (!isSafeToken(device))
        invalidParam("Invalid device id.");
    // Signing in again as a device ends its old sessions but keeps its keys.
    state.accounts.removeDevice(userId, device);
    Device& entry = user.devices[device];
    entry.id = device;
    entry.displayName = deviceName;
    entry.lastSeenTs = state.ids.nowMs();
    const std::string token = state.ids.make("syt_");
    state.accounts.addAccessToken(token, {userId, device});
    Json out = {{"user_id", userId},
                {"access_token", token},
                {"device_id", device},
                {"home_server", state.options.serverName},
                {"well_known", {{"m.homeserver", {{"base_url", state.options.baseUrl}}}}}};
    if (withRefreshToken) {
        const std::string refresh = state.ids.make("syr_");
        state.accounts.addRefreshToken(refresh, {userId, device});
        out["refresh_token"] = refresh;
    }
    return out;
}

std::string checkPasswordLogin(ServerState& state, const Json& body)
{
    std::optional<std::string> name;
    if (const auto identifier = optObject(body, "identifier")) {
        if (optString(*identifier, "type").value_or("") != "m.id.user")
            fail(400, "M_UNKNOWN", "Only m.id.user identifiers are supported.");
        name = requireString(*identifier, "user");
    } else {
        name = optString(body, "user");
    }
    if (!name)
        fail(400, "M_MISSING_PARAM", "Missing user identifier.");
    const std::string password = requireString(body, "password");
    const std::string userId = name->starts_with('@') ? *name : state.userId(*name);
    const User* user = state.accounts.find(userId);
    if (!user || !verifyPassword(password, user->passwordHash))
        forbidden("Invalid username or password.");
    return userId;
}

void requireInteractiveAuth(ServerState& state, const Json& body, const std::string& stage, const Json& params,
                            const std::function<void(const Json& auth)>& verify)
{
    const auto challenge = [&](const std::string& session, const char* errcode, const std::string& message) {
        Json extra = {{"session", session},
                      {"flows", Json::array({{{"stages", Json::array({stage})}}})},
                      {"params", params},
                      {"completed", Json::array()}};
        throw MatrixError(401, errcode ? errcode : "", message, extra);
    };
    const auto auth = optObject(body, "auth");
    if (!auth) {
        challenge(state.ids.make("uia"), nullptr, "Authentication required.");
    }
    const std::string session = optString(*auth, "session").value_or(state.ids.make("uia"));
    if (optString(*auth, "type").value_or("") != stage)
        challenge(session, "M_UNRECOGNIZED", "Unsupported authentication stage.");
    try {
        verify(*auth);
    } catch (const MatrixError& error) {
        challenge(session, error.errcode().c_str(), error.what());
    }
}

void requireOwnPassword(ServerState& state, const std::string& userId, const Json& body)
{
    requireInteractiveAuth(state, body, "m.login.password", Json::object(), [&](const Json& auth) {
        Json login = auth;
        if (!login.contains("identifier") && !login.contains("user"))
            login["user"] = userId;
        if (checkPasswordLogin(state, login) != userId)
            forbidden("Authentication is for another user.");
    });
}

} // namespace tessaly::devserver
