/*
 * Holds one room's visible events as a list, oldest first: a contiguous window of events that the
 * store also has, plus local echoes of messages not yet confirmed by a sync. load fills the
 * window, loadOlder and loadNewer move it, and applySync appends new events and turns echoes into
 * synced items. send and retry mark an echo as sending and leave the request to transmit, which
 * finds it again by transaction id. newerStored_ is true while the store holds events past the
 * window's end; then new events are not appended but paged in later. Changes to the list are
 * announced through changed().
 */
#include "platform/matrix/timeline.h"

#include "platform/matrix/event_redaction.h"
#include "platform/matrix/matrix_ids.h"
#include "platform/matrix/matrix_store.h"

#include <QDateTime>
#include <QPointer>
#include <QUuid>
#include <algorithm>
#include <unordered_set>

namespace tessaly::platform::matrix {
namespace {

// Tells window items from echoes. An echo that was sent already has an event id but is not yet
// synced, so it must not serve as an anchor for paging in the store.
bool isStoredItem(const TimelineItem& item)
{
    return item.status == TimelineItem::Status::Synced && !item.event.eventId.empty();
}

// The oldest or the newest item that the store holds, or none.
const TimelineItem* storedEnd(const std::vector<TimelineItem>& items, bool newest)
{
    // The reverse search skips the echoes that usually sit at the end of the list. The pointer is
    // good until the list changes.
    if (newest) {
        const auto it = std::find_if(items.rbegin(), items.rend(), isStoredItem);
        return it == items.rend() ? nullptr : &*it;
    }
    const auto it = std::find_if(items.begin(), items.end(), isStoredItem);
    return it == items.end() ? nullptr : &*it;
}

// Up to limit stored events older than the items, newest first; none when
// the store does not hold the oldest of them.
std::vector<StoredEvent> storedBeforeItems(MatrixStore& store, const std::string& roomId,
                                           const std::vector<TimelineItem>& items, int limit)
{
    // With nothing but echoes in the list there is no event to page from, and the result is empty.
    const TimelineItem* oldest = storedEnd(items, false);
    return oldest ? store.timelineBefore(roomId, oldest->event.eventId, limit) : std::vector<StoredEvent>();
}

// Includes the ids of sent echoes, so a stored copy of the same event is not added beside its
// echo.
std::unordered_set<std::string> itemIds(const std::vector<TimelineItem>& items)
{
    std::unordered_set<std::string> known;
    known.reserve(items.size());
    for (const TimelineItem& item : items)
        known.insert(item.event.eventId);
    return known;
}

} // namespace

Timeline::Timeline(MatrixApi& api, MatrixStore& store, std::string roomId, QObject* parent)
    : QObject(parent), api_(api), store_(store), roomId_(requireRoomId(roomId))
{
}

// The encrypted event is kept next to its decrypted form, which lets redecrypt and rereadTrust run
// the decryption again later. Without a decrypt_ hook the item simply has no decrypted form.
TimelineItem Timeline::makeItem(StoredEvent event) const
{
    TimelineItem item{std::move(event)};
    if (item.event.type == "m.room.encrypted" && decrypt_)
        item.decrypted = decrypt_(item.event);
    return item;
}

// Finds an item that is sending, sent or failed; once synced, it is no longer found here. The
// pointer leads into items_ and must not be kept across an insertion, an erasure or a co_await.
TimelineItem* Timeline::echo(const std::string& transactionId)
{
    const auto it = std::find_if(items_.begin(), items_.end(), [&](const TimelineItem& item) {
        return item.status != TimelineItem::Status::Synced && item.event.transactionId == transactionId;
    });
    return it == items_.end() ? nullptr : &*it;
}

void Timeline::load(int limit)
{
    // Synced items are dropped because they are read afresh below. Echoes survive a reload, since
    // the list may be the sole place that holds them.
    std::erase_if(items_, [](const TimelineItem& item) { return item.status == TimelineItem::Status::Synced; });
    std::vector<TimelineItem> stored;
    for (StoredEvent& event : store_.timeline(roomId_, limit))
        stored.push_back(makeItem(std::move(event)));
    // Stored events go in front, so the remaining echoes stay at the end. The window now reaches
    // the newest stored event, hence the flag is cleared.
    items_.insert(items_.begin(), std::make_move_iterator(stored.begin()), std::make_move_iterator(stored.end()));
    newerStored_ = false;
    emit changed();
}

std::string Timeline::newTransactionId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// Shows the message before any request is made: the echo is appended and announced, then
// transmitted. An empty transactionId gets a fresh one; the id used is returned and serves as the
// handle for retry and discardFailed.
std::string Timeline::send(const std::string& type, Json content, std::string transactionId)
{
    StoredEvent event;
    event.type = type;
    event.content = std::move(content);
    event.originServerTs = QDateTime::currentMSecsSinceEpoch();
    event.transactionId = transactionId.empty() ? newTransactionId() : std::move(transactionId);
    TimelineItem item{std::move(event), TimelineItem::Status::Sending};
    // Copied before the item is moved into the list, because listeners of changed() may alter
    // items_ and no pointer into it can be relied on afterwards.
    const std::string sentId = *item.event.transactionId;
    items_.push_back(std::move(item));
    emit changed();
    transmit(sentId);
    return sentId;
}

void Timeline::retry(const std::string& transactionId)
{
    TimelineItem* item = echo(transactionId);
    // An item that is still sending or already sent is left alone, so a repeated call does not
    // start a second request. The transaction id stays the same, which lets the server recognise a
    // message that did arrive the first time.
    if (!item || item->status != TimelineItem::Status::Failed)
        return;
    item->status = TimelineItem::Status::Sending;
    item->error.clear();
    item->failure = nullptr;
    emit changed();
    transmit(transactionId);
}

void Timeline::restoreFailed(const std::string& type, Json content, const std::string& transactionId,
                             qint64 originServerTs, std::string error)
{
    // Looks at items of every status, not just echoes, so a message that a sync already brought
    // back is not shown a second time as failed.
    if (itemOf(transactionId))
        return;
    StoredEvent event;
    event.type = type;
    event.content = std::move(content);
    event.originServerTs = originServerTs;
    event.transactionId = transactionId;
    TimelineItem item{std::move(event), TimelineItem::Status::Failed};
    item.error = std::move(error);
    items_.push_back(std::move(item));
    emit changed();
}

bool Timeline::discardFailed(const std::string& transactionId)
{
    // Limited to failed items: a message still being sent cannot be withdrawn this way. Returns
    // false when nothing matched, and then changed() stays silent.
    const auto dropped = std::erase_if(items_, [&](const TimelineItem& item) {
        return item.status == TimelineItem::Status::Failed && item.event.transactionId == transactionId;
    });
    if (dropped > 0)
        emit changed();
    return dropped > 0;
}

// Unlike echo, this also finds an item after its sync has arrived, as long as the event carries
// the transaction id.
const TimelineItem* Timeline::itemOf(const std::string& transactionId) const
{
    const auto it = std::find_if(items_.begin(), items_.end(),
                                 [&](const TimelineItem& item) { return item.event.transactionId == transactionId; });
    return it == items_.end() ? nullptr : &*it;
}

// Takes the id by value because the coroutine outlives the caller's string. An unsynced item with
// that id must exist on entry; send and retry see to that.
QCoro::Task<void> Timeline::transmit(std::string transactionId)
{
    QPointer<Timeline> self(this);
    const TimelineItem* item = echo(transactionId);
    // Type and content are copied before the first wait, since the item may move or vanish while
    // the coroutine is suspended.
    const std::string type = item->event.type;
    Json content = item->event.content;
    std::string eventId;
    std::string failure;
    std::exception_ptr failed;
    try {
        OutgoingRoomEvent outgoing =
            co_await outgoingRoomEvent(Room(store_, roomId_), type, std::move(content), encrypt_);
        // The timeline can be destroyed during any wait, so this is checked before roomId_ and
        // api_ are used again.
        if (!self)
            co_return;
        eventId = co_await api_.sendMessageEvent(roomId_, outgoing.type, transactionId, std::move(outgoing.content));
    } catch (const std::exception& error) {
        failure = error.what();
        failed = std::current_exception();
    }
    if (!self)
        co_return;
    // The sync may have brought the event back first; then it is already synced.
    TimelineItem* sent = echo(transactionId);
    // The item is looked up anew because items_ may have been reallocated during the request. It
    // can also be gone because it was discarded.
    if (!sent)
        co_return;
    if (failure.empty()) {
        // Sent is not the final state: the item remains an echo until a sync brings the event back
        // and applySync replaces it.
        sent->status = TimelineItem::Status::Sent;
        sent->event.eventId = eventId;
    } else {
        sent->status = TimelineItem::Status::Failed;
        sent->error = failure;
        sent->failure = failed;
    }
    emit changed();
}

void Timeline::redecrypt(const std::string& sessionId)
{
    if (!decrypt_)
        return;
    bool updated = false;
    for (TimelineItem& item : items_) {
        const Json& content = item.event.content;
        const auto session = content.find("session_id");
        // Nothing but events encrypted with this very session are tried; a new key cannot help the
        // others.
        if (item.event.type != "m.room.encrypted" || session == content.end() || *session != sessionId)
            continue;
        // A decrypted form that still has the encrypted type stands for a failed attempt, so it is
        // tried again just like a missing one.
        const bool unreadable = !item.decrypted || item.decrypted->type == "m.room.encrypted";
        if (!unreadable)
            continue;
        item.decrypted = decrypt_(item.event);
        updated = true;
    }
    if (updated)
        emit changed();
}

void Timeline::rereadTrust(const std::vector<std::string>& senders)
{
    if (!decrypt_)
        return;
    bool updated = false;
    for (TimelineItem& item : items_) {
        // The counterpart of redecrypt's test: items that cannot be read are left to redecrypt.
        const bool readable = item.decrypted && item.decrypted->type != "m.room.encrypted";
        if (!readable || std::find(senders.begin(), senders.end(), item.event.sender) == senders.end())
            continue;
        std::optional<DecryptedEvent> again = decrypt_(item.event);
        // A result that is missing or carries the same trust is thrown away, so a readable item is
        // not lost and listeners are not woken for nothing.
        if (!again || again->senderTrust == item.decrypted->senderTrust)
            continue;
        item.decrypted = std::move(again);
        updated = true;
    }
    if (updated)
        emit changed();
}

void Timeline::applySync(const SyncChanges& changes)
{
    const auto room = std::find_if(changes.rooms.begin(), changes.rooms.end(),
                                   [this](const RoomChanges& r) { return r.roomId == roomId_; });
    if (room == changes.rooms.end() || room->timeline.empty())
        return;
    if (room->limited) {
        // The items before the gap are not contiguous any more; keep only pending echoes.
        std::erase_if(items_, [](const TimelineItem& item) { return item.status == TimelineItem::Status::Synced; });
        // The window is now empty and the events below are the newest there are, so they can be
        // appended directly.
        newerStored_ = false;
    }
    if (newerStored_) {
        // The newest events are read from the store once paged to; an echo they confirm goes now.
        for (const StoredEvent& event : room->timeline)
            if (event.transactionId)
                std::erase_if(items_, [&](const TimelineItem& item) {
                    return item.status != TimelineItem::Status::Synced && item.event.transactionId == event.transactionId;
                });
        // The new events stay out of the list, but a redaction among them can still hit an item in
        // the window.
        redactItems(room->timeline);
        emit changed();
        return;
    }
    for (const StoredEvent& event : room->timeline) {
        // A confirmed echo is replaced in place, so the message keeps its position. This also
        // covers an echo marked failed whose message reached the server after all.
        TimelineItem* pending = event.transactionId ? echo(*event.transactionId) : nullptr;
        if (pending) {
            *pending = makeItem(event);
            continue;
        }
        const bool known = std::any_of(items_.begin(), items_.end(),
                                       [&](const TimelineItem& item) { return item.event.eventId == event.eventId; });
        if (!known)
            items_.push_back(makeItem(event));
    }
    // Runs after the appending so that a redaction finds its target even when both came in the
    // same answer.
    redactItems(room->timeline);
    emit changed();
}

void Timeline::redactItems(const std::vector<StoredEvent>& events)
{
    for (const StoredEvent& redaction : events) {
        if (!redaction.redacts)
            continue;
        const auto target = std::find_if(items_.begin(), items_.end(), [&](const TimelineItem& item) {
            return item.event.eventId == *redaction.redacts;
        });
        // What was decrypted goes with the content.
        if (target != items_.end() && redactEvent(target->event, redaction))
            target->decrypted.reset();
    }
}

bool Timeline::canLoadOlder() const
{
    // Asks for a single event as a probe, and merely when the store has no token for fetching more
    // from the server.
    return store_.prevBatch(roomId_).has_value() || !storedBeforeItems(store_, roomId_, items_, 1).empty();
}

QCoro::Task<int> Timeline::loadOlder(int limit)
{
    QPointer<Timeline> self(this);
    // A restart opens on the newest stored events only; the rest of the store comes before the server.
    std::vector<StoredEvent> events = storedBeforeItems(store_, roomId_, items_, limit);
    // The server is asked just when the store has nothing older. Without a token to continue from
    // there is nothing more to fetch, and the result is 0.
    while (events.empty()) {
        const std::optional<std::string> from = store_.prevBatch(roomId_);
        if (!from)
            co_return 0;
        loadingOlder_ = true;
        Json page;
        try {
            page = co_await api_.messages(roomId_, from, Direction::Backward, limit);
        } catch (...) {
            if (self)
                loadingOlder_ = false;
            throw;
        }
        if (self)
            loadingOlder_ = false;
        for (const Json& event : page["chunk"])
            events.push_back(parseEvent(event));
        std::optional<std::string> end;
        if (page.contains("end") && page["end"].is_string())
            end = page["end"].get<std::string>();
        const bool stored = store_.storeBackPage(roomId_, *from, events, end);
        if (!self)
            co_return stored ? static_cast<int>(events.size()) : 0;
        if (stored)
            break;
        // A gap reset the timeline, or another request stored this page, meanwhile: go on from where the store is now.
        events = storedBeforeItems(store_, roomId_, items_, limit);
    }
    // The page comes newest first.
    const std::unordered_set<std::string> known = itemIds(items_);
    std::vector<TimelineItem> older;
    older.reserve(events.size());
    // Walks the page backwards to restore the list's order: a page of e9, e8, e7 is put in front
    // as e7, e8, e9.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (!known.contains(it->eventId))
            older.push_back(makeItem(*it));
    }
    items_.insert(items_.begin(), std::make_move_iterator(older.begin()), std::make_move_iterator(older.end()));
    // Must follow the insertion, as the page can hold both a redaction and the event it redacts.
    redactItems(events);
    // Growth at the old end is paid for at the new end; if items are dropped there, newerStored_
    // becomes true and loadNewer can bring them back.
    dropBeyondRetained(true);
    emit changed();
    co_return static_cast<int>(events.size());
}

int Timeline::loadNewer(int limit)
{
    const TimelineItem* newest = storedEnd(items_, true);
    if (!newerStored_ || !newest || limit <= 0)
        return 0;
    // One more than asked tells whether the newest stored event is reached.
    std::vector<StoredEvent> events = store_.timelineAfter(roomId_, newest->event.eventId, limit + 1);
    // With a limit of 20, 21 events are requested. If 21 come, more remain and the surplus one is
    // removed; 20 or fewer mean the end is reached and syncs append again.
    newerStored_ = static_cast<int>(events.size()) > limit;
    if (newerStored_)
        events.pop_back();
    const std::unordered_set<std::string> known = itemIds(items_);
    std::vector<TimelineItem> newer;
    newer.reserve(events.size());
    for (StoredEvent& event : events)
        if (!known.contains(event.eventId))
            newer.push_back(makeItem(std::move(event)));
    // The base of the reverse iterator points just behind the newest stored item, so the new
    // events land there and the echoes after it stay last.
    const auto after = std::find_if(items_.rbegin(), items_.rend(), isStoredItem).base();
    items_.insert(after, std::make_move_iterator(newer.begin()), std::make_move_iterator(newer.end()));
    dropBeyondRetained(false);
    emit changed();
    // Moving the items out does not shrink the vector, so its size is still the number inserted.
    return static_cast<int>(newer.size());
}

bool Timeline::isStoredAfterItems(const std::string& eventId) const
{
    const TimelineItem* newest = storedEnd(items_, true);
    // While the window reaches the newest stored event nothing can lie after it, so the store is
    // not asked.
    return newerStored_ && newest && store_.isLaterInTimeline(roomId_, eventId, newest->event.eventId);
}

void Timeline::dropBeyondRetained(bool newest)
{
    if (retained_ <= 0)
        return;
    // Echoes neither count toward the limit nor get dropped. With retained_ at 200 and 230 stored
    // items, the excess is 30, and drop matches the first 30 stored items it meets.
    auto excess = static_cast<std::ptrdiff_t>(std::count_if(items_.begin(), items_.end(), isStoredItem)) - retained_;
    if (excess <= 0)
        return;
    const auto drop = [&excess](const TimelineItem& item) { return isStoredItem(item) && excess-- > 0; };
    if (newest) {
        // Erased from the end: the reversed range keeps the oldest.
        const auto kept = std::remove_if(items_.rbegin(), items_.rend(), drop);
        items_.erase(items_.begin(), kept.base());
        newerStored_ = true;
    } else {
        items_.erase(std::remove_if(items_.begin(), items_.end(), drop), items_.end());
    }
}

// Looks in the store first and asks the server otherwise. A fetched event is returned without
// being added to the list or the store.
QCoro::Task<std::optional<StoredEvent>> Timeline::eventById(std::string eventId)
{
    requireEventId(eventId);
    if (std::optional<StoredEvent> stored = store_.event(roomId_, eventId))
        co_return stored;
    const Json event = co_await api_.event(roomId_, eventId);
    co_return parseEvent(event);
}

} // namespace tessaly::platform::matrix
