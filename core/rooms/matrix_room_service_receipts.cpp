#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/receipts/sync_receipts.h"
#include "core/services/app_log_service.h"
#include "core/services/guarded_zone.h"
#include "core/services/read_receipt_privacy.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/timeline.h"
#include "platform/ui/app_lifecycle.h"

#include <typeinfo>

namespace tessaly::core {
namespace {

using platform::matrix::StoredEvent;
using platform::matrix::TimelineItem;

constexpr std::chrono::milliseconds kReadMarkerFlushDelay = ReadMarkerDebouncer::kInterval;

std::optional<QString> userIdOf(const platform::matrix::MatrixClient& client)
{
    if (!client.userId())
        return std::nullopt;
    return QString::fromStdString(*client.userId());
}

bool isServerEventId(const std::string& id)
{
    return id.starts_with('$');
}

bool isLocalEcho(const StoredEvent& event, std::optional<TimelineItem::Status> status)
{
    return status == TimelineItem::Status::Sending || status == TimelineItem::Status::Failed
        || !isServerEventId(event.eventId) || event.transactionId == event.eventId;
}

bool isThreadRelation(const StoredEvent& event)
{
    const auto relation = event.content.find("m.relates_to");
    return relation != event.content.end() && relation->is_object() && relation->value("rel_type", "") == "m.thread";
}

bool qualifies(const StoredEvent& event, std::optional<TimelineItem::Status> status, bool mainOnly)
{
    return !isLocalEcho(event, status) && !(mainOnly && isThreadRelation(event));
}

QString failureText(const std::exception& error)
{
    if (const auto* matrix = dynamic_cast<const platform::matrix::MatrixError*>(&error)) {
        QString text = QString::fromStdString(matrix->errcode());
        if (!matrix->message().empty())
            text += QStringLiteral(": ") + QString::fromStdString(matrix->message());
        return text;
    }
    return QString::fromLatin1(typeid(error).name());
}

} // namespace

bool MatrixRoomService::isReadSurfaceActive() const
{
    return platform::AppLifecycle::instance().isResumed();
}

const MessageReadEvidence& MatrixRoomService::readEvidence() const
{
    return receipts_.evidence;
}

const ReceiptHistory& MatrixRoomService::receiptHistory() const
{
    return receipts_.history;
}

std::optional<StoredEvent> MatrixRoomService::findNewestEligibleServerEvent(const QString& roomId, bool mainOnly)
{
    std::optional<StoredEvent> newest;
    if (const platform::matrix::Timeline* timeline = openTimeline(roomId)) {
        const auto& items = timeline->items();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (qualifies(it->event, it->status, mainOnly)
                && (!newest || it->event.originServerTs > newest->originServerTs))
                newest = it->event;
        }
    }
    const auto room = getRoomById(roomId);
    const std::vector<StoredEvent> last = room ? room->latestEvents(1) : std::vector<StoredEvent>{};
    if (!last.empty()) {
        const StoredEvent& lastEvent = last.back();
        if (qualifies(lastEvent, std::nullopt, mainOnly) && (!newest || newest->originServerTs <= lastEvent.originServerTs))
            newest = lastEvent;
        // A thread reply as the room's last event still beats nothing.
        else if (mainOnly && !newest && qualifies(lastEvent, std::nullopt, false))
            newest = lastEvent;
    }
    return newest;
}

QCoro::Task<void> MatrixRoomService::markAsRead(QString roomId, bool force, bool includeAllEvents)
{
    if (!isReadSurfaceActive() || !getRoomById(roomId))
        co_return;
    platform::matrix::MatrixClient* const client = &this->client();
    const int generation = session_.sessionGeneration();
    const auto current = [this, client, generation] {
        return isReadSurfaceActive() && clientOrNull() == client && session_.sessionGeneration() == generation;
    };
    const bool mainOnly = !(force || includeAllEvents);
    bool tookMark = false;
    try {
        const std::optional<StoredEvent> newest = findNewestEligibleServerEvent(roomId, mainOnly);
        if (!newest || newest->eventId.empty())
            co_return;
        const QString eventId = QString::fromStdString(newest->eventId);
        if (!force && receipts_.readMarkerSent.value(roomId) == eventId)
            co_return;
        if (!force && !receipts_.debouncer.shouldSendNow(roomId, eventId)) {
            if (receipts_.debouncer.pendingEventId(roomId))
                scheduleReadMarkerFlush(roomId);
            co_return;
        }
        if (receipts_.readMarkerInFlight.contains(roomId))
            co_return;
        receipts_.readMarkerInFlight.insert(roomId);
        tookMark = true;
        const bool sendPublic = ReadReceiptPrivacy::resolveSendPublic(userIdOf(*client));
        const auto api = client->api();
        const std::optional<std::string> receiptEvent = newest->eventId;
        co_await api->setReadMarkers(roomId.toStdString(), newest->eventId, receiptEvent, sendPublic);
        if (current()) {
            receipts_.readMarkerSent.insert(roomId, eventId);
            receipts_.debouncer.markSent(roomId, eventId);
            const std::optional<StoredEvent> now = findNewestEligibleServerEvent(roomId, mainOnly);
            if (force || (now && now->eventId == newest->eventId)) {
                QString line = QStringLiteral("✅ Marked room as read: ");
                line += roomId;
                line += QStringLiteral(" (event: ");
                line += eventId;
                line += QStringLiteral(")");
                debugConsole(line);
            }
        }
    } catch (const std::exception& error) {
        AppLogService::warn(QStringLiteral("Read marker failed: ") + failureText(error), QStringLiteral("READ"));
    }
    if (tookMark && session_.sessionGeneration() == generation && clientOrNull() == client)
        receipts_.readMarkerInFlight.remove(roomId);
}

void MatrixRoomService::scheduleReadMarkerFlush(const QString& roomId)
{
    // Dropped from inside its own timeout, or replaced by the next one.
    std::shared_ptr<QTimer> timer(new QTimer, [](QTimer* done) {
        done->stop();
        done->deleteLater();
    });
    timer->setSingleShot(true);
    connect(timer.get(), &QTimer::timeout, this, [this, roomId, generation = serviceGeneration_] {
        if (generation != serviceGeneration_)
            return;
        receipts_.flushTimers.remove(roomId);
        if (receipts_.debouncer.pendingEventId(roomId))
            spawn(markAsRead(roomId));
    });
    timer->start(kReadMarkerFlushDelay);
    receipts_.flushTimers.insert(roomId, std::move(timer));
}

QCoro::Task<void> MatrixRoomService::sendReadReceipt(QString roomId, QString eventId)
{
    if (!isReadSurfaceActive() || !getRoomById(roomId))
        co_return;
    platform::matrix::MatrixClient* const client = &this->client();
    const int generation = session_.sessionGeneration();
    try {
        const std::optional<QString> userId = userIdOf(*client);
        if (userId)
            receipts_.history.scheduleSave();
        const bool sendPublic = ReadReceiptPrivacy::resolveSendPublic(userId);
        if (!isReadSurfaceActive() || clientOrNull() != client || session_.sessionGeneration() != generation)
            co_return;
        const auto api = client->api();
        const std::optional<std::string> receiptEvent = eventId.toStdString();
        co_await api->setReadMarkers(roomId.toStdString(), eventId.toStdString(), receiptEvent, sendPublic);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Error sending read receipt: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> MatrixRoomService::primeReadReceiptPrivacy()
{
    auto* client = clientOrNull();
    if (!client || !client->userId())
        co_return;
    const std::optional<QString> userId = userIdOf(*client);
    const bool wasCached = ReadReceiptPrivacy::cachedValue(userId).has_value();
    ReadReceiptPrivacy::isEnabled(userId);
    if (!wasCached && clientOrNull() == client && userIdOf(*client) == userId)
        checkAndRefreshOpenTimelinesFiltered();
}

void MatrixRoomService::recordIncomingReceipts(const platform::matrix::SyncChanges& changes)
{
    auto* client = clientOrNull();
    if (!client || ReadReceiptPrivacy::cachedValue(userIdOf(*client)) != true)
        return;
    const QSet<QString> recorded = recordSyncReceipts(receipts_.evidence, changes);
    for (const QString& roomId : recorded) {
        Q_EMIT receiptUpdates(roomId);
        emitTimeline(roomId, true);
    }
    if (!recorded.isEmpty())
        receipts_.history.scheduleSave();
}

QCoro::Task<void> MatrixRoomService::loadPersistedReceiptTimestamps()
{
    if (receipts_.history.hasOwner())
        co_return;
    auto* client = clientOrNull();
    if (!client || !client->userId() || client->homeserver().isEmpty())
        co_return;
    const int generation = session_.sessionGeneration();
    const std::string userId = *client->userId();
    const QUrl homeserver = client->homeserver();
    std::optional<DraftOwner> owner;
    try {
        owner.emplace(homeserver.toString(), QString::fromStdString(userId));
    } catch (const DraftUnavailable&) {
        co_return;
    }
    const ReceiptHistory::IsCurrent current = [this, client, generation, userId, homeserver] {
        return clientOrNull() == client && session_.sessionGeneration() == generation && client->userId() == userId
            && client->homeserver() == homeserver;
    };
    const int serviceGeneration = serviceGeneration_;
    const bool restored = co_await receipts_.history.load(*owner, current);
    if (restored && serviceGeneration == serviceGeneration_) {
        Q_EMIT receiptUpdates(QString());
        checkAndRefreshOpenTimelinesFiltered();
    }
}

void MatrixRoomService::resetReceipts()
{
    receipts_.reset();
    Q_EMIT receiptUpdates(QString());
}

} // namespace tessaly::core
