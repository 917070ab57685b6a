#pragma once

#include <nlohmann/json.hpp>

namespace tessaly::core {

// Whether a /versions answer offers receipts scoped to a thread: a version
// from v1.4 on, or the unstable feature for them.
bool offersThreadedReceipts(const nlohmann::ordered_json& versions);

} // namespace tessaly::core
