#pragma once

#include "platform/matrix/latest_receipts.h"

namespace tessaly::platform::matrix {

// The m.read.private receipts of an m.receipt content; a server sends a user
// only that user's own.
std::vector<ReadReceiptEntry> privateReadReceipts(const nlohmann::ordered_json& content);

} // namespace tessaly::platform::matrix
