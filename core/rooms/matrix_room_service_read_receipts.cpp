/*
 * Answers who has read which message by handing each question to readers_, and lets views listen
 * for receipt changes. ReaderSources is the narrow view of the service offered for that work:
 * rooms, open timelines and the own user id. It keeps a plain reference, so the service has to
 * outlive it.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"

namespace tessaly::core {

// The rooms and timelines the readers are read from.
class MatrixRoomService::ReaderSources : public ReceiptReaderSources {
public:
    explicit ReaderSources(MatrixRoomService& service) : service_(service) {}

    std::optional<platform::matrix::Room> room(const QString& roomId) override
    {
        return service_.getRoomById(roomId);
    }
    const platform::matrix::Timeline* openTimeline(const QString& roomId) override
    {
        return service_.openTimeline(roomId);
    }
    std::optional<QString> ownUserId() override { return service_.session_.userId(); }

private:
    MatrixRoomService& service_;
};

std::unique_ptr<ReceiptReaderSources> MatrixRoomService::makeReaderSources()
{
    return std::make_unique<ReaderSources>(*this);
}

QHash<QString, std::vector<ReadReceiptInfo>> MatrixRoomService::compactReadReceiptsFor(
    const QString& roomId, const std::vector<TimelineMessage>& messages)
{
    return readers_.compactReadReceiptsFor(roomId, messages);
}

std::vector<ReadReceiptInfo> MatrixRoomService::getEventReadReceipts(const QString& roomId, const QString& eventId)
{
    return readers_.getEventReadReceipts(roomId, eventId);
}

QSet<QString> MatrixRoomService::getMessageReaders(const QString& roomId, const TimelineMessage& message)
{
    return readers_.getMessageReaders(roomId, message);
}

// An empty room id in the signal means that all rooms may have changed, so it passes each filter:
// a listener for room A hears "" and A, but not B. Qt drops the connection when context is
// destroyed, so the listener may use what context owns.
QMetaObject::Connection MatrixRoomService::receiptUpdatesFor(const QString& roomId, QObject* context,
                                                             std::function<void(const QString&)> listener)
{
    return connect(this, &MatrixRoomService::receiptUpdates, context, [roomId, listener](const QString& changed) {
        if (changed.isEmpty() || changed == roomId)
            listener(changed);
    });
}

} // namespace tessaly::core
