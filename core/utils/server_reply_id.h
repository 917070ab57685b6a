#pragma once

#include <QString>
#include <optional>

namespace tessaly::core {

// Whether the id names an event the server has accepted: "$" and 1 to 4,095
// characters, none a control character or white space. Only such ids are kept
// as reply targets; a local pending id is not one.
bool isServerReplyId(const std::optional<QString>& id);

} // namespace tessaly::core
