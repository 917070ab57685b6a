#pragma once

#include "core/rooms/receipts/message_read_evidence.h"

#include <QSet>

namespace tessaly::platform::matrix {
struct SyncChanges;
}

namespace tessaly::core {

// Files the receipts of every joined room of the sync. A room whose receipts
// cannot be read is reported and skipped; the other rooms are still recorded.
// Returns the rooms recorded.
QSet<QString> recordSyncReceipts(MessageReadEvidence& evidence, const platform::matrix::SyncChanges& changes);

} // namespace tessaly::core
