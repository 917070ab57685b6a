/*
 * Ties the receipt history to the evidence held beside it, and empties both together with the
 * sending state on reset.
 */
#include "core/rooms/receipts/room_receipts.h"

#include "core/stores/encrypted_draft_store.h"

namespace tessaly::core {

// evidence is declared before history, so it is already constructed when passed here.
RoomReceipts::RoomReceipts() : history(evidence, EncryptedReceiptStore::instance(), EncryptedDraftStore::instance()) {}

void RoomReceipts::reset()
{
    readMarkerSent.clear();
    readMarkerInFlight.clear();
    debouncer.reset();
    flushTimers.clear();
    history.reset();
    evidence.clear();
}

} // namespace tessaly::core
