#pragma once

#include "platform/matrix/latest_receipts.h"
#include "platform/matrix/store_read_cache.h"
#include "platform/matrix/sync_changes.h"
#include "platform/storage/sqlite_database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessaly::platform::matrix {

struct StoredRoom {
    std::string roomId;
    std::string membership;
};

// What sync told of a room besides its events; counts are 0 until sent.
struct StoredRoomSummary {
    UnreadNotifications unread;
    RoomSummary summary;
};

// One account's cached view: rooms, state, timeline, account data and the
// sync position. Holds no tokens.
class MatrixStore {
public:
    explicit MatrixStore(const std::string& path);

    const std::string& path() const { return path_; }

    // All of one sync answer in one transaction.
    void applySync(const SyncChanges& changes);
    // Events fetched backwards from /messages (newest first) from the token
    // `from`, and the token to page on from. Stored only while `from` is still
    // the room's paging token: a page asked before a gap reset the timeline, or
    // one another request already stored, belongs below no stored event.
    bool storeBackPage(const std::string& roomId, const std::string& from, const std::vector<StoredEvent>& events,
                       const std::optional<std::string>& end);
    // Member events fetched from /members; a stored member event that is the same or newer stays.
    void storeMembers(const std::string& roomId, const std::vector<StoredEvent>& members);

    std::optional<std::string> nextBatch();
    std::optional<std::string> prevBatch(const std::string& roomId);
    std::vector<StoredRoom> rooms();
    std::optional<StoredRoom> room(const std::string& roomId);
    StoredRoomSummary roomSummary(const std::string& roomId);
    // Valid until the next write to the store.
    const std::vector<StoredEvent>& roomState(const std::string& roomId);
    std::optional<StoredEvent> stateEvent(const std::string& roomId, const std::string& type,
                                          const std::string& stateKey);
    // The user's member state in each room that has one, in the order of rooms(), with the room's id.
    // Valid until the next write to the store.
    const std::vector<std::pair<std::string, StoredEvent>>& memberStates(const std::string& userId);
    // Moves with every write that may change a room's state; no two stores share a value.
    std::uint64_t stateGeneration() const { return cache_.stateGeneration(); }
    // The newest `limit` events, oldest first.
    std::vector<StoredEvent> timeline(const std::string& roomId, int limit);
    // The newest `limit` m.room.message and m.room.encrypted events, oldest first.
    std::vector<StoredEvent> messageTimeline(const std::string& roomId, int limit);
    // Up to `limit` events, newest first, after skipping the `skip` newest.
    std::vector<StoredEvent> timelineNewestFirst(const std::string& roomId, int skip, int limit);
    // Up to `limit` events older than the stored event eventId, newest first;
    // none when that event is not in the timeline.
    std::vector<StoredEvent> timelineBefore(const std::string& roomId, const std::string& eventId, int limit);
    // Up to `limit` events newer than the stored event eventId, oldest first;
    // none when that event is not in the timeline.
    std::vector<StoredEvent> timelineAfter(const std::string& roomId, const std::string& eventId, int limit);
    // How many events the timeline holds from the stored event eventId to the
    // newest, both counted; 0 when that event is not in the timeline.
    int timelineCountFrom(const std::string& roomId, const std::string& eventId);
    // Both events are in the timeline and eventId comes after thanEventId.
    bool isLaterInTimeline(const std::string& roomId, const std::string& eventId, const std::string& thanEventId);
    // From the timeline, else from the events stored apart from it.
    std::optional<StoredEvent> event(const std::string& roomId, const std::string& eventId);
    // The room whose timeline or events stored apart hold the event; none when no room's do.
    std::optional<std::string> roomOfEvent(const std::string& eventId);
    // An event fetched on its own (a thread's reply), kept so that event()
    // finds it again; it never shows in the timeline. A stored one stays.
    void storeHistoryEvent(const std::string& roomId, const StoredEvent& event);
    // Each user's latest public read receipt per thread, merged from every sync.
    std::vector<ReadReceiptEntry> latestReceipts(const std::string& roomId);
    // The later of a user's public and private receipt in one scope (empty thread id: unthreaded).
    std::optional<LatestReceipt> latestReceiptOf(const std::string& roomId, const std::string& threadId,
                                                 const std::string& userId);
    // Room account data when roomId is set.
    std::optional<nlohmann::ordered_json> accountData(const std::string& type,
                                                      const std::optional<std::string>& roomId = std::nullopt);

    // Shows the room read until the next sync says otherwise: no notification
    // or highlight count and, when it was marked unread, m.marked_unread false.
    void clearRoomUnread(const std::string& roomId);
    void restoreRoomUnread(const std::string& roomId, const UnreadNotifications& counts, bool markedUnread);

    // The client's own record (ids, homeserver, pickles); never a token.
    std::optional<nlohmann::ordered_json> clientRecord();
    void storeClientRecord(const nlohmann::ordered_json& record);
    // Forgets everything this account had cached.
    void clear();
    // Forgets the synced data but keeps the client's own record, so the next
    // sync starts afresh.
    void clearSynced();
    void storeAccountData(const std::string& type, const nlohmann::ordered_json& content);

private:
    void clearTables(bool keepClientRecord);
    void applyRoom(const RoomChanges& room);
    void applySummary(const RoomChanges& room);
    void applyReceipts(const RoomChanges& room);
    void insertTimeline(const std::string& roomId, const StoredEvent& event, long long ordering);
    void putState(SqliteStatement& statement, const std::string& roomId, const StoredEvent& event);
    // The stored events the redactions among events remove, in both tables.
    void applyRedactions(const std::string& roomId, const std::vector<StoredEvent>& events);
    void redactRow(const std::string& table, const std::string& roomId, const StoredEvent& redaction);
    long long orderingBound(const std::string& roomId, bool newest);
    // The newest `limit` timeline rows that meet condition (an SQL "AND ..." or nothing), oldest first.
    std::vector<StoredEvent> newestOldestFirst(const std::string& roomId, std::string_view condition, int limit);
    // Timeline rows on one side of a stored event, nearest first.
    std::vector<StoredEvent> beside(const std::string& roomId, const std::string& eventId, bool older, int limit);

    std::string path_;
    SqliteDatabase db_;
    std::optional<StoredRoom> queryRoom(const std::string& roomId);
    std::vector<StoredRoom> queryRooms();
    StoredRoomSummary queryRoomSummary(const std::string& roomId);
    std::vector<StoredEvent> queryRoomState(const std::string& roomId);
    std::optional<StoredEvent> queryStateEvent(const std::string& roomId, const std::string& type,
                                               const std::string& stateKey);
    std::optional<nlohmann::ordered_json> queryAccountData(const std::string& type, const std::string& roomKey);

    // Prepared once: it runs for every timeline event.
    SqliteStatement insertTimeline_;
    StoreReadCache<StoredRoom, StoredRoomSummary> cache_;
};

} // namespace tessaly::platform::matrix
