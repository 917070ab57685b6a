#pragma once

#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace tessaly::features::auth {

// The line telling which extra step a homeserver's registration flows will
// ask for (e-mail, registration token, terms), or none.
std::optional<QString> registrationUiaHint(const QUrl& homeserver, const std::vector<nlohmann::ordered_json>& flows);

} // namespace tessaly::features::auth
