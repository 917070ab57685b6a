#include "devserver/identifiers.h"
#include "devserver/registration_auth.h"
#include "devserver/routes.h"
#include "devserver/user_auth.h"

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace tessaly::devserver {
namespace {

constexpr std::int64_t kLoginTokenLifetimeMs = 120000;

Json loginFlows()
{
    return {{"flows",
             Json::array({{{"type", "m.login.password"}},
                          {{"type", "m.login.token"}},
                          {{"type", "m.login.sso"},
                           {"identity_providers", Json::array({{{"id", "demo"}, {"name", "Demo sign-in"}}})}}})}};
}

Reply login(ServerState& state, RequestContext& context)
{
    const Json body = context.body();
    const std::string type = requireString(body, "type");
    std::string userId;
    if (type == "m.login.password") {
        userId = checkPasswordLogin(state, body);
    } else if (type == "m.login.token") {
        const auto owner = state.accounts.takeLoginToken(requireString(body, "token"), state.ids.nowMs());
        if (!owner)
            forbidden("Invalid or expired login token.");
        userId = *owner;
    } else {
        fail(400, "M_UNKNOWN", "Unknown login type.");
    }
    return Reply::json(startSession(state, userId, optString(body, "device_id"),
                                    optString(body, "initial_device_display_name").value_or(""),
                                    optBool(body, "refresh_token").value_or(false)));
}

// Stands in for an identity provider: signs in a demo user right away.
Reply ssoRedirect(ServerState& state, RequestContext& context)
{
    const QUrl target(QString::fromStdString(context.queryValue("redirectUrl").value_or("")));
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || scheme.isEmpty() || scheme == "javascript" || scheme == "data")
        invalidParam("Invalid redirectUrl.");
    std::string userId;
    if (const auto user = context.queryValue("user"))
        userId = user->starts_with('@') ? *user : state.userId(*user);
    else if (!state.accounts.all().empty())
        userId = state.accounts.all().begin()->first;
    if (!state.accounts.find(userId))
        notFound("No such user to sign in.");
    const std::string token = state.ids.make("slt_");
    state.accounts.addLoginToken(token, userId, state.ids.nowMs() + kLoginTokenLifetimeMs);
    QUrl location = target;
    QUrlQuery query(location);
    query.addQueryItem(QStringLiteral("loginToken"), QString::fromStdString(token));
    location.setQuery(query);
    const QByteArray url = location.toEncoded();
    HttpResponse response;
    response.status = 302;
    response.contentType = "text/html; charset=utf-8";
    response.headers.emplace_back("Location", url);
    response.body = "<html><body><a href=\"" + QString::fromUtf8(url).toHtmlEscaped().toUtf8() + "\">Continue</a></body></html>";
    return response;
}

Reply registerUser(ServerState& state, RequestContext& context)
{
    const Json body = context.body();
    if (context.queryValue("kind").value_or("user") != "user")
        fail(403, "M_GUEST_ACCESS_FORBIDDEN", "Guest access is disabled.");
    const std::string localpart = optString(body, "username").value_or(state.ids.make("user").substr(0, 12));
    std::string lowered = localpart;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!isValidLocalpart(lowered))
        fail(400, "M_INVALID_USERNAME", "User ID can only contain characters a-z, 0-9, or '=_-./+'");
    if (state.accounts.find(state.userId(lowered)))
        fail(400, "M_USER_IN_USE", "User ID already taken.");
    // The flows come first, so an empty request learns them (as homeservers answer).
    requireRegistrationAuth(state, body, lowered);
    const std::string password = requireString(body, "password");
    User& user = createAccount(state, lowered, password);
    if (optBool(body, "inhibit_login").value_or(false))
        return Reply::json({{"user_id", user.id}, {"home_server", state.options.serverName}});
    return Reply::json(startSession(state, user.id, optString(body, "device_id"),
                                    optString(body, "initial_device_display_name").value_or(""),
                                    optBool(body, "refresh_token").value_or(false)));
}

Reply available(ServerState& state, RequestContext& context)
{
    const std::string localpart = context.queryValue("username").value_or("");
    if (!isValidLocalpart(localpart))
        fail(400, "M_INVALID_USERNAME", "Invalid username.");
    if (state.accounts.find(state.userId(localpart)))
        fail(400, "M_USER_IN_USE", "User ID already taken.");
    return Reply::json({{"available", true}});
}

Reply refresh(ServerState& state, RequestContext& context)
{
    const auto session = state.accounts.takeRefreshToken(requireString(context.body(), "refresh_token"));
    if (!session)
        throw MatrixError(401, "M_UNKNOWN_TOKEN", "Unknown refresh token.", {{"soft_logout", false}});
    const std::string access = state.ids.make("syt_");
    const std::string next = state.ids.make("syr_");
    state.accounts.addAccessToken(access, *session);
    state.accounts.addRefreshToken(next, *session);
    return Reply::json({{"access_token", access}, {"refresh_token", next}});
}

} // namespace

void addAuthRoutes(Router& router, ServerState& state)
{
    router.client("GET", "login", Access::Public, [](RequestContext&) { return Reply::json(loginFlows()); });
    router.client("POST", "login", Access::Public, [&state](RequestContext& c) { return login(state, c); });
    router.client("GET", "login/sso/redirect", Access::Public, [&state](RequestContext& c) { return ssoRedirect(state, c); });
    router.client("GET", "login/sso/redirect/{idp}", Access::Public,
                  [&state](RequestContext& c) { return ssoRedirect(state, c); });
    router.client("POST", "register", Access::Public, [&state](RequestContext& c) { return registerUser(state, c); });
    router.client("GET", "register/available", Access::Public, [&state](RequestContext& c) { return available(state, c); });
    router.client("POST", "refresh", Access::Public, [&state](RequestContext& c) { return refresh(state, c); });
    router.client("POST", "logout", Access::User, [&state](RequestContext& c) {
        state.removeDevice(c.userId, c.deviceId);
        return Reply::json(Json::object());
    });
    router.client("POST", "logout/all", Access::User, [&state](RequestContext& c) {
        std::vector<std::string> devices;
        for (const auto& [id, device] : state.accounts.require(c.userId).devices)
            devices.push_back(id);
        for (const std::string& id : devices)
            state.removeDevice(c.userId, id);
        return Reply::json(Json::object());
    });
    router.client("GET", "account/whoami", Access::User, [](RequestContext& c) {
        return Reply::json({{"user_id", c.userId}, {"device_id", c.deviceId}, {"is_guest", false}});
    });
}

} // namespace tessaly::devserver
