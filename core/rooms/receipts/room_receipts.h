#pragma once

#include "core/rooms/receipts/message_read_evidence.h"
#include "core/rooms/receipts/read_marker_debouncer.h"
#include "core/rooms/receipts/receipt_history.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QTimer>
#include <memory>

namespace tessaly::core {

// The room service's reading side: what it marked read, what it is sending,
// the read evidence of other users and its history on the device.
struct RoomReceipts {
    // Over the process's receipt store, saved by the draft store's flushes too.
    RoomReceipts();

    MessageReadEvidence evidence;
    ReadMarkerDebouncer debouncer;
    ReceiptHistory history;
    // Marker key (room id, or room id + ":main") -> event last marked.
    QHash<QString, QString> readMarkerSent;
    QSet<QString> readMarkerInFlight;
    QHash<QString, std::shared_ptr<QTimer>> flushTimers;

    void reset();
};

} // namespace tessaly::core
