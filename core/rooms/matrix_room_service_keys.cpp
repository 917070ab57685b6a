/*
 * Connects the room service with the object that does its key work, in both directions. KeySources
 * lets RoomKeys read the service's rooms, timelines and caches, while ServiceKeyWork gives the
 * encryption core a narrow way into the service. makeRoomKeys builds both and registers the
 * second. A restore call from the encryption core thus passes through ServiceKeyWork, the service
 * and RoomKeys in turn.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/timeline/event_fields.h"
#include "core/security/matrix_crypto_service.h"
#include "platform/matrix/timeline.h"

namespace tessaly::core {
namespace {

using platform::matrix::StoredEvent;
using platform::matrix::Timeline;
using platform::matrix::TimelineItem;

// The encryption core's hold on the room service around a key restore.
class ServiceKeyWork : public RoomKeyWork {
public:
    explicit ServiceKeyWork(MatrixRoomService& rooms) : rooms_(rooms) {}

    QCoro::Task<void> beginAutomaticKeyRestore() override { return rooms_.beginAutomaticKeyRestore(); }
    void finishAutomaticKeyRestore() override { rooms_.finishAutomaticKeyRestore(); }
    QCoro::Task<void> loadAutomaticRoomKeysFromBackup(QString roomId,
                                                      std::function<QCoro::Task<void>()> loader) override
    {
        return rooms_.loadAutomaticRoomKeysFromBackup(std::move(roomId), std::move(loader));
    }
    void refreshTimeline(const QString& roomId) override { rooms_.refreshTimeline(roomId); }
    void refreshAllTimelines() override { rooms_.refreshAllTimelines(); }
    void reloadActiveTimelinesAfterKeyRestore() override { rooms_.reloadActiveTimelinesAfterKeyRestore(); }
    void invalidateDecryptedBodyCache(const QStringList& eventIds) override
    {
        rooms_.invalidateDecryptedBodyCache(eventIds);
    }
    std::optional<std::vector<StoredEvent>> timelineFor(const QString& roomId) const override
    {
        return rooms_.timelineFor(roomId);
    }

private:
    // A plain reference, so the service must outlive this object, which makeRoomKeys stores in the
    // RoomKeys it returns.
    MatrixRoomService& rooms_;
};

} // namespace

// The rooms, timelines and caches of the service as its key work reads them.
class MatrixRoomService::KeySources : public RoomKeySources {
public:
    explicit KeySources(MatrixRoomService& service) : service_(service) {}

    platform::matrix::MatrixClient* client() override { return service_.clientOrNull(); }
    // This asks the session directly, whereas client() goes through the service's own
    // clientOrNull. requireClient() returns a reference, so it cannot report a missing client as
    // null.
    platform::matrix::MatrixClient* sessionClient() override { return service_.session_.clientOrNull(); }
    platform::matrix::MatrixClient& requireClient() override { return service_.client(); }
    int sessionGeneration() override { return service_.session_.sessionGeneration(); }
    int serviceGeneration() override { return service_.serviceGeneration_; }
    bool knowsRoom(const QString& roomId) override { return service_.getRoomById(roomId).has_value(); }
    bool isUrgent(const QString& roomId) override
    {
        // Either condition is enough: the active room is urgent even with no open timeline, and a
        // room with an open timeline is urgent even when it is not the active one.
        return roomId == service_.activeRoomId_ || service_.timelines_.open.contains(roomId);
    }
    Timeline* openTimeline(const QString& roomId) override { return service_.openTimeline(roomId); }
    QStringList openRoomIds() override { return service_.timelines_.open.keys(); }
    // A room without a token gives 0, the default of value(), and not an error.
    quint64 openToken(const QString& roomId) override { return service_.timelines_.openTokens.value(roomId); }
    DecryptedEventCaches& decryptedCaches() override { return service_.timelines_.decryptedCaches; }
    const std::vector<TimelineMessage>* cachedMessages(const QString& roomId) override
    {
        const auto cached = service_.roomList_.state.cachedMessages.constFind(roomId);
        // The pointer leads into the cache itself, so a change to the cache can invalidate it; use
        // it before anything that may write there. Null means that nothing is cached for the room,
        // which differs from a cached empty vector.
        return cached == service_.roomList_.state.cachedMessages.cend() ? nullptr : &*cached;
    }
    void emitTimeline(const QString& roomId, bool immediate) override { service_.emitTimeline(roomId, immediate); }
    void redecryptRoomListPreviews() override { service_.roomList_.redecryptRoomListPreviews(); }

private:
    MatrixRoomService& service_;
};

std::unique_ptr<RoomKeys> MatrixRoomService::makeRoomKeys()
{
    auto later = [this](std::chrono::milliseconds delay, std::function<void()> task) {
        // The service is the timer's context object, so Qt drops a task that is still waiting when
        // the service is destroyed.
        QTimer::singleShot(delay, this, std::move(task));
    };
    auto keys = std::make_unique<RoomKeys>(std::make_unique<KeySources>(*this), std::move(later));
    keys->work = std::make_unique<ServiceKeyWork>(*this);
    // Only a raw pointer is handed over. The RoomKeys object returned here keeps the ownership, so
    // the pointer is valid just as long as that object holds its work.
    MatrixCryptoService::instance().setRoomKeyWork(keys->work.get());
    return keys;
}

QCoro::Task<void> MatrixRoomService::loadAutomaticRoomKeysFromBackup(QString roomId,
                                                                     std::function<QCoro::Task<void>()> loader)
{
    return keys_->loadAutomaticRoomKeysFromBackup(std::move(roomId), std::move(loader));
}

void MatrixRoomService::invalidateDecryptedBodyCache(const QStringList& eventIds)
{
    for (const QString& eventId : eventIds)
        keys_->forgetDecryptedState(eventId);
}

QCoro::Task<void> MatrixRoomService::beginAutomaticKeyRestore()
{
    return keys_->beginAutomaticKeyRestore();
}

void MatrixRoomService::finishAutomaticKeyRestore()
{
    keys_->finishAutomaticKeyRestore();
}

void MatrixRoomService::reloadActiveTimelinesAfterKeyRestore()
{
    keys_->reloadActiveTimelinesAfterKeyRestore();
}

bool MatrixRoomService::needsRedecryptAfterKeyRestore(const QString& roomId) const
{
    return keys_->needsRedecryptAfterKeyRestore(roomId);
}

bool MatrixRoomService::isEventStillUndecrypted(const QString& roomId, const QString& eventId) const
{
    return keys_->isEventStillUndecrypted(roomId, eventId);
}

// Returns copies of the effective events, which stay usable after the timeline changes. A room
// with no open timeline gives nullopt, while an open timeline without items gives an empty vector.
std::optional<std::vector<StoredEvent>> MatrixRoomService::timelineFor(const QString& roomId) const
{
    const Timeline* timeline = openTimeline(roomId);
    if (!timeline)
        return std::nullopt;
    std::vector<StoredEvent> events;
    events.reserve(timeline->items().size());
    for (const TimelineItem& item : timeline->items())
        events.push_back(event_fields::effectiveEvent(item));
    return events;
}

} // namespace tessaly::core
