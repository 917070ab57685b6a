#include "devserver/json_fields.h"
#include "devserver/password_hash.h"
#include "devserver/routes.h"
#include "devserver/user_auth.h"

namespace tessaly::devserver {
namespace {

void signOutDevices(ServerState& state, const std::string& userId, const std::string& keptDevice)
{
    std::vector<std::string> ids;
    for (const auto& [id, device] : state.accounts.require(userId).devices) {
        if (id != keptDevice)
            ids.push_back(id);
    }
    for (const std::string& id : ids)
        state.removeDevice(userId, id);
}

} // namespace

void addAccountRoutes(Router& router, ServerState& state)
{
    router.client("POST", "account/password", Access::User, [&state](RequestContext& c) {
        const std::string newPassword = requireString(c.body(), "new_password");
        requireOwnPassword(state, c.userId, c.body());
        if (newPassword.empty())
            fail(400, "M_WEAK_PASSWORD", "Password is too short.");
        state.accounts.require(c.userId).passwordHash = hashPassword(newPassword, state.ids.randomBytes(16));
        // The client-server API signs the other sessions out unless asked not to.
        if (optBool(c.body(), "logout_devices").value_or(true))
            signOutDevices(state, c.userId, c.deviceId);
        return Reply::json(Json::object());
    });
    router.client("POST", "account/deactivate", Access::User, [&state](RequestContext& c) {
        requireOwnPassword(state, c.userId, c.body());
        User& user = state.accounts.require(c.userId);
        // No stored hash verifies, so the account can never sign in again.
        user.passwordHash.clear();
        if (optBool(c.body(), "erase").value_or(false)) {
            user.displayName.clear();
            user.avatarUrl.clear();
            user.accountData.clear();
        }
        signOutDevices(state, c.userId, {});
        return Reply::json({{"id_server_unbind_result", "no-support"}});
    });
}

} // namespace tessaly::devserver
