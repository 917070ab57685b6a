/*
 * Decides which interactive auth stage a registration must pass and checks the client's answer to
 * it. A configured token takes precedence over the configured stage, and m.login.dummy is the
 * fallback. requireRegistrationAuth() wraps that choice, refusing outright when registration is
 * disabled and extending the challenge on its way out when the e-mail flow is on.
 */
#include "devserver/registration_auth.h"

#include "devserver/json_fields.h"
#include "devserver/user_auth.h"

namespace tessaly::devserver {
namespace {

// The password stage of a registration: the new user's name and the same password again.
void checkRepeatedPassword(ServerState& state, const Json& body, const std::string& localpart, const Json& auth)
{
    const auto identifier = optObject(auth, "identifier");
    const std::string named = identifier ? optString(*identifier, "user").value_or("") : "";
    // For the localpart "ann" the stage may name "ann", "@ann" or the full id that state.userId()
    // builds.
    if (named != localpart && named != "@" + localpart && named != state.userId(localpart))
        forbidden("The password stage names another user.");
    if (optString(auth, "password").value_or("") != optString(body, "password").value_or(""))
        forbidden("The passwords differ.");
}

// The one stage the options name.
void requireOptionsStage(ServerState& state, const Json& body, const std::string& localpart)
{
    const Options& options = state.options;
    if (!options.registrationToken.empty()) {
        requireInteractiveAuth(state, body, "m.login.registration_token", Json::object(), [&](const Json& auth) {
            if (optString(auth, "token").value_or("") != options.registrationToken)
                forbidden("Invalid registration token.");
        });
    } else if (options.registrationStage == "m.login.password") {
        // The callback compares against the request body itself, so the password has to be sent
        // both there and in the auth object.
        requireInteractiveAuth(state, body, options.registrationStage, Json::object(),
                               [&](const Json& auth) { checkRepeatedPassword(state, body, localpart, auth); });
    } else {
        requireInteractiveAuth(state, body, "m.login.dummy", Json::object(), [](const Json&) {});
    }
}

} // namespace

void requireRegistrationAuth(ServerState& state, const Json& body, const std::string& localpart)
{
    const Options& options = state.options;
    if (options.registrationDisabled)
        forbidden("Registration has been disabled");
    try {
        requireOptionsStage(state, body, localpart);
    } catch (const MatrixError& challenge) {
        // Only the 401 challenge lists flows. Other errors, such as the 403 for a wrong token, are
        // rethrown unchanged.
        if (!options.registrationEmailFlow || challenge.status() != 401)
            throw;
        // Offered second and never completed: a client has to pick the flow it can finish.
        Json extra = challenge.extra();
        extra["flows"].push_back({{"stages", Json::array({"m.login.email.identity"})}});
        // A new exception is needed because the caught one is const; status, code and message
        // carry over.
        throw MatrixError(challenge.status(), challenge.errcode(), challenge.what(), std::move(extra));
    }
}

} // namespace tessaly::devserver
