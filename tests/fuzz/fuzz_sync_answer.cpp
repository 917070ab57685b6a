// A /sync answer body from a hostile homeserver, read as the sync loop reads
// it, stored, and read back from the store as the next start does.
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/sync_changes.h"
#include "tests/fuzz/fuzz_qt.h"

#include <cstdint>

using namespace tessaly::platform::matrix;

namespace {

// One store for the run, emptied for each input so that a crash repeats alone.
MatrixStore& store()
{
    static MatrixStore store(":memory:");
    return store;
}

void readBack(MatrixStore& db, const SyncChanges& changes)
{
    db.nextBatch();
    for (const auto& [type, content] : changes.accountData)
        db.accountData(type);
    for (const RoomChanges& room : changes.rooms) {
        db.room(room.roomId);
        db.roomSummary(room.roomId);
        db.roomState(room.roomId);
        db.latestReceipts(room.roomId);
        const auto events = db.timeline(room.roomId, 50);
        if (!events.empty())
            db.timelineCountFrom(room.roomId, events.front().eventId);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    tessaly::fuzz::startQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    MatrixStore& db = store();
    db.clear();
    try {
        const SyncChanges changes = SyncChanges::parse(parseObject(body));
        db.applySync(changes);
        readBack(db, changes);
    } catch (const MatrixError&) {
        // A malformed answer: the loop reports a failed sync and asks again.
        // Any other exception escapes and counts as a fault.
    }
    return 0;
}
