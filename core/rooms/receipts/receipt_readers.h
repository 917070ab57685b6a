#pragma once

#include "core/rooms/receipts/read_receipt_info.h"
#include "core/rooms/receipts/room_receipts.h"
#include "core/rooms/timeline/timeline_message.h"
#include "platform/matrix/room.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::platform::matrix {
class Timeline;
}

namespace tessaly::core {

// What the readers of the messages are read from.
class ReceiptReaderSources {
public:
    virtual ~ReceiptReaderSources() = default;

    virtual std::optional<platform::matrix::Room> room(const QString& roomId) = 0;
    virtual const platform::matrix::Timeline* openTimeline(const QString& roomId) = 0;
    virtual std::optional<QString> ownUserId() = 0;
};

// Who read which message of a room, as the views show it. All empty unless
// the user shares read receipts; never the user nor the message's sender;
// newest reading first. Only sent or synced messages of the room's open
// timeline have readers. The room's read evidence first takes in the
// receipts the client knows.
class ReceiptReaders {
public:
    ReceiptReaders(RoomReceipts& receipts, std::unique_ptr<ReceiptReaderSources> sources)
        : receipts_(receipts), sources_(std::move(sources))
    {
    }

    QHash<QString, std::vector<ReadReceiptInfo>> compactReadReceiptsFor(const QString& roomId,
                                                                        const std::vector<TimelineMessage>& messages);
    std::vector<ReadReceiptInfo> getEventReadReceipts(const QString& roomId, const QString& eventId);
    QSet<QString> getMessageReaders(const QString& roomId, const TimelineMessage& message);

private:
    struct ReceiptView;
    ReceiptView receiptViewOf(const QString& roomId);
    // The room (none when unknown), its read evidence brought up to date with
    // the client's receipts while the user shares his own; a failure there is ignored.
    std::optional<platform::matrix::Room> hydratedRoom(const QString& roomId, const QHash<QString, int>& positions);
    std::vector<ReadReceiptInfo> readersOf(const ReceiptView& view, const QString& eventId, const QString& senderId,
                                           const std::optional<QString>& threadRootId) const;
    ReadReceiptInfo readReceiptInfo(const platform::matrix::Room& room, const QString& userId,
                                    const MessageReadMarker& marker) const;

    RoomReceipts& receipts_;
    std::unique_ptr<ReceiptReaderSources> sources_;
};

} // namespace tessaly::core
