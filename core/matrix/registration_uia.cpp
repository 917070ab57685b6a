/*
 * Picks a sign-up auth flow that needs nothing beyond the typed password and builds the JSON that
 * answers its stages. openRegistrationStages works from the flows and completed stages of a
 * challenge; each name it returns can go to registrationAuth, which adds the session id. Neither
 * keeps state between calls.
 */
#include "core/matrix/registration_uia.h"

#include <algorithm>
#include <iterator>

namespace tessaly::core {
namespace {

const std::string dummyStage = "m.login.dummy";
const std::string passwordStage = "m.login.password";

bool isAnsweredByRegistration(const std::string& stage)
{
    return stage == dummyStage || stage == passwordStage;
}

} // namespace

std::optional<std::vector<std::string>> openRegistrationStages(const platform::matrix::UiaState& auth)
{
    // The first fitting flow wins. With flows [captcha, dummy] and [password, dummy] and password
    // completed, the first is skipped and [dummy] is returned.
    for (const auto& flow : auth.flows) {
        // all_of is true for an empty range, so without the empty() test an empty flow would look
        // finished.
        if (flow.empty() || !std::all_of(flow.begin(), flow.end(), isAnsweredByRegistration))
            continue;
        std::vector<std::string> open;
        std::copy_if(flow.begin(), flow.end(), std::back_inserter(open), [&auth](const std::string& stage) {
            return std::find(auth.completed.begin(), auth.completed.end(), stage) == auth.completed.end();
        });
        return open;
    }
    return std::nullopt;
}

nlohmann::ordered_json registrationAuth(const std::string& stage, const std::optional<std::string>& session,
                                        const QString& username, const QString& password)
{
    nlohmann::ordered_json auth{{"type", stage}};
    if (stage == passwordStage) {
        auth["identifier"] = {{"type", "m.id.user"}, {"user", username.toStdString()}};
        auth["password"] = password.toStdString();
    }
    if (session && !session->empty())
        auth["session"] = *session;
    return auth;
}

} // namespace tessaly::core
