/*
 * Opens, shares and drops the room timelines of MatrixRoomService. getTimelineStream hands out one
 * controller per room and opens its timeline through getOrCreateTimeline, which builds it from
 * stored events and, with a login, queues loadInitialRoomData for history and keys. timelines_
 * holds the shared state: open timelines, controllers, open tokens, leases and the order of use
 * that trimming follows. Work that finishes late compares token, generations and client again
 * before it emits, so disposing or resetting a room makes its old answers fall away.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/timeline/main_timeline_rows.h"
#include "core/rooms/timeline/room_message_snapshot.h"
#include "core/security/local_decrypted_message_store.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/timeline.h"

#include <QPointer>

namespace tessaly::core {
namespace {

// Bounds for the first screen: loading asks for at most 3 pages of 40, so 120 events, and stops
// earlier once 25 rows are there.
constexpr int kHistoryRequests = 3;
constexpr int kHistoryPage = 40;
constexpr int kFirstScreenMessages = 25;
constexpr qsizetype kTrimmedMessages = 80;

// What the room shows first stays when a trimmed room keeps its list: the
// messages still in flight, then the newest ones.
std::vector<TimelineMessage> shortenedForTrim(const std::vector<TimelineMessage>& messages)
{
    // Expects the newest message first. With 200 messages and a failed one at index 150, the
    // failed one goes first and indexes 0 to 79 follow, 81 in all; a failed one at index 5 is kept
    // once, because its id is already known in the second pass.
    std::vector<TimelineMessage> kept;
    QSet<QString> ids;
    const auto keep = [&](const TimelineMessage& message) {
        if (!ids.contains(message.id)) {
            ids.insert(message.id);
            kept.push_back(message);
        }
    };
    for (const auto& message : messages)
        if (message.status == MessageStatus::sending || message.status == MessageStatus::error)
            keep(message);
    for (qsizetype i = 0; i < std::min<qsizetype>(kTrimmedMessages, messages.size()); ++i)
        keep(messages[i]);
    return kept;
}

// Dropping a timeline from inside one of its own signals must wait.
std::shared_ptr<platform::matrix::Timeline> ownedTimeline(platform::matrix::Timeline* timeline)
{
    // The last shared owner only schedules the deletion, so a timeline dropped by its own signal
    // handler lives until control is back in the event loop.
    return {timeline, [](platform::matrix::Timeline* open) { open->deleteLater(); }};
}

} // namespace

int MatrixRoomService::sessionGenerationNow() const
{
    return session_.sessionGeneration();
}

TimelineStream MatrixRoomService::getTimelineStream(const QString& roomId)
{
    auto controller = timelines_.controllers.value(roomId);
    if (!controller) {
        controller = std::make_shared<TimelineController>();
        // Registered before anything is opened, because initializeTimeline emits only for a room
        // that has a controller.
        timelines_.controllers.insert(roomId, controller);
        try {
            if (getCachedMessages(roomId).empty()) {
                const auto snapshot = LocalDecryptedMessageStore::instance().getRoomMessagesSnapshot(roomId);
                const QString ownUserId = QString::fromStdString(client().userId().value_or(std::string()));
                if (auto restored = restoreMessagesFromSnapshot(snapshot, ownUserId); !restored.empty())
                    cacheMessages(roomId, std::move(restored));
            }
            initializeTimeline(roomId);
        } catch (const std::exception& error) {
            // After this call returned, so that its listeners see it.
            QMetaObject::invokeMethod(
                this,
                [this, roomId, controller, message = QString::fromUtf8(error.what())] {
                    if (timelines_.controllers.value(roomId) == controller)
                        controller->addError(message);
                },
                Qt::QueuedConnection);
        }
    }
    markTimelineUsed(roomId);
    return TimelineStream(*this, roomId, std::move(controller));
}

void MatrixRoomService::initializeTimeline(const QString& roomId)
{
    auto* timeline = getOrCreateTimeline(roomId);
    if (timeline && openTimeline(roomId) == timeline && timelines_.controllers.contains(roomId)) {
        keys_->bindSessionKeyListener(roomId);
        emitTimeline(roomId, true);
    }
}

platform::matrix::Timeline* MatrixRoomService::getOrCreateTimeline(const QString& roomId)
{
    markTimelineUsed(roomId);
    if (auto* open = openTimeline(roomId))
        return open;
    // A token names one open of the room. Disposing removes it, so the next open gets a higher
    // number and callbacks of the earlier one no longer match.
    if (!timelines_.openTokens.contains(roomId))
        timelines_.openTokens.insert(roomId, ++timelines_.lastOpenToken);
    // The open holds a lease of its own, so that its own trim keeps the room.
    const TimelineLease lease = retainRoomTimeline(roomId);
    try {
        createTimeline(roomId, timelines_.openTokens.value(roomId));
    } catch (...) {
        releaseTimelineLease(roomId, lease);
        throw;
    }
    releaseTimelineLease(roomId, lease);
    // Looked up anew, since releasing the lease trims again: if the limit is exceeded and the
    // other open rooms are active or leased, this one may go and the result is null. It is also
    // null for a room that getRoomById does not know.
    return openTimeline(roomId);
}

platform::matrix::Timeline* MatrixRoomService::openTimeline(const QString& roomId) const
{
    return timelines_.open.value(roomId).get();
}

void MatrixRoomService::createTimeline(const QString& roomId, quint64 token)
{
    if (!getRoomById(roomId))
        return;
    auto& client = this->client();
    auto api = client.api();
    auto store = client.options().database;
    auto timeline = ownedTimeline(new platform::matrix::Timeline(*api, *store, roomId.toStdString()));
    // What it works on stays until the timeline itself is gone.
    connect(timeline.get(), &QObject::destroyed, [api, store] {});
    connect(&client, &platform::matrix::MatrixClient::synced, timeline.get(), &platform::matrix::Timeline::applySync);
    client.configureTimeline(*timeline);
    timeline->setRetainedEvents(RoomTimelines::kRetainedEvents);
    const int serviceGeneration = serviceGeneration_;
    const int sessionGeneration = session_.sessionGeneration();
    QPointer<platform::matrix::MatrixClient> opener(&client);
    const auto isCurrent = [this, roomId, token, serviceGeneration, sessionGeneration, opener] {
        return serviceGeneration_ == serviceGeneration && session_.sessionGeneration() == sessionGeneration &&
               opener && session_.clientOrNull() == opener && timelines_.openTokens.value(roomId) == token;
    };
    connect(timeline.get(), &platform::matrix::Timeline::changed, this, [this, roomId, isCurrent] {
        if (isCurrent())
            emitTimeline(roomId);
    });
    timeline->load(RoomTimelines::kStoredEventsOnOpen);
    restoreUnconfirmed(roomId, *timeline);
    timelines_.open.insert(roomId, timeline);
    markTimelineUsed(roomId);
    trimTimelinesLru();
    // Without a login the timeline stays open with its stored content, and neither the key
    // listener nor the history load is started.
    if (!session_.isLoggedIn())
        return;
    keys_->bindSessionKeyListener(roomId);
    emitTimeline(roomId, true);
    keys_->redecryptAfterKeyRestoreIfStale(roomId);
    KeyedWorkQueue::Job<bool> job = [this, roomId, timeline, sessionGeneration] {
        return loadInitialRoomData(roomId, timeline, sessionGeneration);
    };
    // The room was just opened: its history comes before other queued work. Keyed by the open too: the job of
    // an earlier open still running ends without touching this timeline, so this open needs one of its own.
    const QString key = QStringLiteral("history:") + roomId + u':' + QString::number(token);
    timelines_.initialLoads.schedule<bool>(key, std::move(job), sessionGeneration, true);
}

// The arguments are copies because the coroutine outlives its caller, and the shared pointer keeps
// the timeline alive across the waits. False means the open was overtaken; true means listeners
// got the list after the history and key steps, even if a history request failed.
QCoro::Task<bool> MatrixRoomService::loadInitialRoomData(QString roomId,
                                                        std::shared_ptr<platform::matrix::Timeline> timeline,
                                                        int sessionGeneration)
{
    QPointer<platform::matrix::MatrixClient> roomClient(session_.clientOrNull());
    const quint64 token = timelines_.openTokens.value(roomId);
    const int serviceGeneration = serviceGeneration_;
    const auto isCurrent = [&] {
        return serviceGeneration_ == serviceGeneration && timelines_.openTokens.value(roomId) == token && roomClient &&
               session_.clientOrNull() == roomClient && session_.sessionGeneration() == sessionGeneration &&
               timelines_.open.value(roomId) == timeline;
    };
    if (!isCurrent())
        co_return false;
    const auto room = getRoomById(roomId);
    // A paging run already fetching asks for the same page.
    for (int request = 0; request < kHistoryRequests && timeline->canLoadOlder() && !timeline->isLoadingOlder();
         ++request) {
        // Counts rows, not fetched events. If 10 rows are stored and the first page adds 12, 22 is
        // below 25 and a second page is asked for.
        ProjectionContext context = projectionContextFor(roomId, room ? &*room : nullptr);
        if (countMainTimelineRows(timeline->items(), context) >= kFirstScreenMessages)
            break;
        try {
            co_await timeline->loadOlder(kHistoryPage);
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("⚠️ Error requesting initial history for ") + roomId + QStringLiteral(": ") +
                         QString::fromUtf8(error.what()));
            // A failed request ends only the paging; keys are still loaded for what is there.
            break;
        }
        if (!isCurrent())
            co_return false;
    }
    if (!isCurrent())
        co_return false;
    // The copy still refers to locals of this coroutine, so it is valid only until the coroutine
    // ends.
    std::function<bool()> current = isCurrent;
    const bool keysCurrent = co_await keys_->loadInitialRoomKeys(roomId, current);
    if (!keysCurrent || !isCurrent())
        co_return false;
    emitTimeline(roomId, true);
    co_return true;
}

void MatrixRoomService::markTimelineUsed(const QString& roomId)
{
    // Keeps each room once, the least recently used at the front and the latest at the end.
    timelines_.lru.removeAll(roomId);
    timelines_.lru.append(roomId);
}

TimelineLease MatrixRoomService::retainRoomTimeline(const QString& roomId)
{
    const TimelineLease lease{++timelines_.lastLease};
    timelines_.leases[roomId].insert(lease.id);
    markTimelineUsed(roomId);
    return lease;
}

void MatrixRoomService::releaseTimelineLease(const QString& roomId, TimelineLease lease)
{
    if (const auto held = timelines_.leases.find(roomId); held != timelines_.leases.end()) {
        held->remove(lease.id);
        // trimTimelinesLru only asks whether the room has an entry, so an empty set left here
        // would pin the room for good.
        if (held->isEmpty())
            timelines_.leases.erase(held);
    }
    trimTimelinesLru();
}

void MatrixRoomService::trimTimelinesLru()
{
    // Works on a copy, because disposing edits the list and roomId refers into the one being
    // walked.
    const QStringList order = timelines_.lru;
    for (const QString& roomId : order) {
        if (timelines_.open.size() <= RoomTimelines::kMaxOpen)
            return;
        // The active room and leased rooms are passed over, so more than kMaxOpen timelines can
        // stay open.
        if (roomId == activeRoomId_ || timelines_.leases.contains(roomId) || !timelines_.open.contains(roomId))
            continue;
        timelines_.lru.removeAll(roomId);
        disposeTimelineInternal(roomId, true);
    }
}

// An explicit close does not ask for leases, and it leaves the cached messages at full length.
void MatrixRoomService::disposeTimeline(const QString& roomId)
{
    timelines_.lru.removeAll(roomId);
    disposeTimelineInternal(roomId, false);
}

void MatrixRoomService::disposeTimelineInternal(const QString& roomId, bool trimmed)
{
    // Without its token the room fails the isCurrent checks of createTimeline and
    // loadInitialRoomData, so work still under way ends without emitting.
    timelines_.openTokens.remove(roomId);
    keys_->unbind(roomId);
    if (const auto timeline = timelines_.open.take(roomId))
        disconnect(timeline.get(), &platform::matrix::Timeline::changed, this, nullptr);
    if (const auto controller = timelines_.controllers.take(roomId))
        controller->close();
    timelines_.emitTimers.remove(roomId);
    eventPositions_.remove(roomId);
    threads_.serverMessages.remove(roomId);
    if (trimmed) {
        const auto cached = roomList_.state.cachedMessages.find(roomId);
        if (cached != roomList_.state.cachedMessages.end() && cached->size() > static_cast<size_t>(kTrimmedMessages))
            *cached = shortenedForTrim(*cached);
    }
}

void MatrixRoomService::forgetOpenTimelines()
{
    // Controllers, tokens and leases stay, so current listeners keep their stream and the next
    // getOrCreateTimeline builds the timeline anew.
    timelines_.open.clear();
    roomList_.state.cachedMessages.clear();
    timelines_.cachedOrder.clear();
}

void MatrixRoomService::resetTimelines()
{
    // Tokens go first, so that callbacks fired during the rest of the reset no longer match their
    // open.
    timelines_.openTokens.clear();
    timelines_.leases.clear();
    timelines_.initialLoads.cancelPending();
    // Listeners stay subscribed to the old controllers and see the account's end.
    for (const auto& controller : std::as_const(timelines_.controllers))
        controller->add({});
    timelines_.controllers.clear();
    for (const auto& timeline : std::as_const(timelines_.open))
        disconnect(timeline.get(), &platform::matrix::Timeline::changed, this, nullptr);
    timelines_.open.clear();
    eventPositions_.clear();
    timelines_.lru.clear();
    timelines_.emitTimers.clear();
    timelines_.annotations.clear();
    timelines_.decryptedCaches.clear();
    timelines_.cachedOrder.clear();
}

} // namespace tessaly::core
