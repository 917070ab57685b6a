/*
 * Takes a user's request for the key of one message, throttles it, and starts the search for that
 * key in a spawned task. The caller gets its outcome without waiting for a key; the re-emissions
 * scheduled here let the timeline show one that arrives later.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/timeline/event_fields.h"
#include "core/services/guarded_zone.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/timeline.h"

#include <QPointer>

namespace tessaly::core {
namespace {

using platform::matrix::ClientEncryption;
using namespace event_fields;

// The backup first, then our other devices and the sender's; the re-emissions show whatever came.
QCoro::Task<void> askForSessionKey(QPointer<ClientEncryption> encryption, std::string roomId, std::string sessionId,
                                   std::string sender, platform::matrix::Json content)
{
    try {
        if (!encryption)
            co_return;
        const bool restored = co_await encryption->restoreRoomKey(roomId, std::move(sessionId));
        // The pointer is tested again because the encryption object may be destroyed while the
        // restore is suspended, and QPointer then reads null.
        if (!restored && encryption)
            co_await encryption->requestRoomKey(std::move(roomId), std::move(sender), std::move(content));
    } catch (...) {
        // The user may ask again once the minute is over.
    }
}

} // namespace

QCoro::Task<ManualKeyRequestOutcome> MatrixRoomService::requestKeyForMessage(QString roomId, QString eventId)
{
    platform::matrix::MatrixClient& matrix = client();
    const platform::matrix::Timeline* timeline = openTimeline(roomId);
    if (!timeline || !getRoomById(roomId))
        co_return ManualKeyRequestOutcome::unavailable;
    const std::string wanted = eventId.toStdString();
    const auto& items = timeline->items();
    const auto item = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.event.eventId == wanted; });
    if (item == items.end())
        co_return ManualKeyRequestOutcome::unavailable;
    // Content and sender are copies, so nothing below relies on the iterator into the timeline's
    // items once the timeline is emitted.
    const platform::matrix::Json content = item->event.content;
    const std::string sender = item->event.sender;
    // A refused claim sends no second request, but the timeline is still emitted at once.
    if (!keys_->manual.claimRequest(ManualKeyRequests::throttleKey(roomId, eventId, content))) {
        emitTimeline(roomId, true);
        co_return ManualKeyRequestOutcome::alreadyRequested;
    }
    keys_->forgetDecryptedState(eventId);
    // A missing field becomes an empty string, and either one being empty keeps the task from
    // being spawned.
    const QString sessionId = stringMember(content, "session_id").value_or(QString());
    const QString senderKey = stringMember(content, "sender_key").value_or(QString());
    if (auto* encryption = matrix.encryption(); encryption && !sessionId.isEmpty() && !senderKey.isEmpty())
        spawn(askForSessionKey(encryption, roomId.toStdString(), sessionId.toStdString(), sender, content));
    emitTimeline(roomId, true);
    // A re-emission scheduled under generation 4 does nothing if the service has reached 5 when it
    // falls due.
    const int generation = serviceGeneration_;
    keys_->manual.scheduleReemissions([this, roomId, generation] {
        if (serviceGeneration_ == generation)
            emitTimeline(roomId);
    });
    co_return ManualKeyRequestOutcome::requested;
}

bool MatrixRoomService::claimManualRoomBackupRetry(const QString& roomId)
{
    return keys_->manual.claimRoomBackupRetry(roomId);
}

} // namespace tessaly::core
