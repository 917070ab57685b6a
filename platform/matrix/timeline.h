#pragma once

#include "platform/matrix/decrypted_event.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/outgoing_room_event.h"
#include "platform/matrix/sync_changes.h"

#include <QObject>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::platform::matrix {

class MatrixStore;

struct TimelineItem {
    enum class Status { Sending, Sent, Synced, Failed };

    StoredEvent event;
    Status status = Status::Synced;
    // Filled by the decrypt hook for m.room.encrypted events, with the
    // sender's trust when it could be read.
    std::optional<DecryptedEvent> decrypted;
    // Why the last send failed: its text, and the error itself for its status and errcode.
    std::string error;
    std::exception_ptr failure;
};

// One room's events, oldest first: what the store holds, pages fetched
// backwards, and local echoes of what this client sends. With a retained
// bound it keeps a window of that many stored events: older pages push the
// newest out, and those are read from the store again by loadNewer.
class Timeline : public QObject {
    Q_OBJECT
public:
    using DecryptHook = std::function<std::optional<DecryptedEvent>(const StoredEvent&)>;

    Timeline(MatrixApi& api, MatrixStore& store, std::string roomId, QObject* parent = nullptr);

    const std::vector<TimelineItem>& items() const { return items_; }
    const std::string& roomId() const { return roomId_; }
    void setDecryptHook(DecryptHook hook) { decrypt_ = std::move(hook); }
    // Without it nothing is sent to an encrypted room.
    void setEncryptHook(RoomEventEncryptor hook) { encrypt_ = std::move(hook); }
    // Decrypts again the events of that Megolm session that are still unreadable.
    void redecrypt(const std::string& sessionId);
    // Reads again the trust of the senders' decrypted events, after their device lists changed.
    void rereadTrust(const std::vector<std::string>& senders);

    // At most this many stored events stay in the items; 0 keeps all.
    void setRetainedEvents(int count) { retained_ = count; }
    // The newest stored events replace the stored items; local echoes stay.
    void load(int limit);
    // Adds a local echo at once and sends it under the transaction id (a
    // new one when empty); returns the transaction id.
    std::string send(const std::string& type, Json content, std::string transactionId = {});
    static std::string newTransactionId();
    // Sends a failed echo again with its transaction id.
    void retry(const std::string& transactionId);
    // Puts back, failed with that text, a send of an earlier run that the
    // server never confirmed; nothing when the transaction id is here already.
    void restoreFailed(const std::string& type, Json content, const std::string& transactionId,
                       qint64 originServerTs, std::string error);
    // Drops a failed echo; false when there is none of that transaction id.
    bool discardFailed(const std::string& transactionId);
    // The item sent under that transaction id, in whatever state; none when not here.
    const TimelineItem* itemOf(const std::string& transactionId) const;
    // Slot for SyncLoop::synced.
    void applySync(const SyncChanges& changes);
    // Adds up to limit older events: those the store already holds first,
    // then pages from /messages, which it stores; returns how many were
    // added (0 at the start of the room). A page that comes back after a gap
    // reset the room is dropped, and paging goes on below the new events.
    QCoro::Task<int> loadOlder(int limit);
    // False once the start of the room was reached.
    bool canLoadOlder() const;
    // While a loadOlder call waits for its page.
    bool isLoadingOlder() const { return loadingOlder_; }
    // Older pages pushed the newest events out of the items; until they are
    // read again, synced events are only stored.
    bool canLoadNewer() const { return newerStored_; }
    // Adds up to limit stored events newer than the items; returns how many.
    int loadNewer(int limit);
    // The event is stored after the newest of the items, out of the window.
    bool isStoredAfterItems(const std::string& eventId) const;
    // The store first, then the server.
    QCoro::Task<std::optional<StoredEvent>> eventById(std::string eventId);

signals:
    void changed();

private:
    QCoro::Task<void> transmit(std::string transactionId);
    TimelineItem makeItem(StoredEvent event) const;
    TimelineItem* echo(const std::string& transactionId);
    // Applies the redactions among events to the items.
    void redactItems(const std::vector<StoredEvent>& events);
    // Drops the stored items beyond the retained bound, from the newest end or the oldest.
    void dropBeyondRetained(bool newest);

    MatrixApi& api_;
    MatrixStore& store_;
    std::string roomId_;
    std::vector<TimelineItem> items_;
    DecryptHook decrypt_;
    RoomEventEncryptor encrypt_;
    bool loadingOlder_ = false;
    int retained_ = 0;
    bool newerStored_ = false;
};

} // namespace tessaly::platform::matrix
