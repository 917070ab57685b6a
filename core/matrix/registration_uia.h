#pragma once

#include "platform/matrix/uia_state.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::core {

// The stages still open, in order, of the first flow made only of stages a
// registration answers by itself (m.login.dummy, and m.login.password with the
// password typed for the account); nothing when no flow is. Empty once that flow is done.
std::optional<std::vector<std::string>> openRegistrationStages(const platform::matrix::UiaState& auth);

// The auth object that answers one of those stages for the new account.
nlohmann::ordered_json registrationAuth(const std::string& stage, const std::optional<std::string>& session,
                                        const QString& username, const QString& password);

} // namespace tessaly::core
