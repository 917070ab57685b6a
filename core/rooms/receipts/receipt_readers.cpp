/*
 * Answers who has read a message by putting the room's read evidence together with its open
 * timeline. The public queries build a ReceiptView, which also lets the evidence take in the
 * client's receipts, and pass it to readersOf for the message at hand. Because of that first step
 * a query can change the evidence and schedule a save of the history, so the queries are not
 * const. Message status is tested before readersOf runs, while readersOf itself tests the room,
 * the user's setting and the timeline item.
 */
#include "core/rooms/receipts/receipt_readers.h"

#include "core/rooms/timeline/event_fields.h"
#include "core/services/read_receipt_privacy.h"
#include "core/utils/display_name_sanitizer.h"
#include "platform/matrix/timeline.h"

#include <algorithm>

namespace tessaly::core {
namespace {

using platform::matrix::TimelineItem;

// Has to accept the same states as the overload below: getEventReadReceipts tests the timeline
// item's status, the other two queries the message's, and a difference would give one message
// readers in one query and none in another.
bool isConfirmed(MessageStatus status)
{
    return status == MessageStatus::sent || status == MessageStatus::synced;
}

bool isConfirmed(TimelineItem::Status status)
{
    return status == TimelineItem::Status::Sent || status == TimelineItem::Status::Synced;
}

// Read as the timeline shows the message: decrypted first.
std::optional<QString> threadRootOf(const TimelineItem& item)
{
    const auto& relation = event_fields::relatesTo(item);
    // Other relations, such as a reply or an edit, do not put the message in a thread.
    if (event_fields::stringMember(relation, "rel_type") != QStringLiteral("m.thread"))
        return std::nullopt;
    return event_fields::stringMember(relation, "event_id");
}

// Readers with the same time keep the order in which they were gathered.
void newestFirst(std::vector<ReadReceiptInfo>& readers)
{
    std::stable_sort(readers.begin(), readers.end(),
                     [](const ReadReceiptInfo& a, const ReadReceiptInfo& b) { return a.readAt > b.readAt; });
}

} // namespace

// Resolved once per call: the room, its open timeline's positions and the user's setting.
struct ReceiptReaders::ReceiptView {
    std::optional<platform::matrix::Room> room;
    // Borrowed from the sources, not owned. When null, item() finds nothing, so no message has
    // readers.
    const platform::matrix::Timeline* timeline = nullptr;
    ReadMarkerQuery query;

    // The result points into the timeline's own list, so use it only while that list stays
    // unchanged.
    const TimelineItem* item(const QString& eventId) const
    {
        if (!timeline)
            return nullptr;
        const std::string wanted = eventId.toStdString();
        const auto& items = timeline->items();
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&](const TimelineItem& it) { return it.event.eventId == wanted; });
        return found == items.end() ? nullptr : &*found;
    }
};

ReceiptReaders::ReceiptView ReceiptReaders::receiptViewOf(const QString& roomId)
{
    const platform::matrix::Timeline* timeline = sources_->openTimeline(roomId);
    QHash<QString, int> positions;
    if (timeline) {
        const auto& items = timeline->items();
        // Positions count back from the end: of three items the first gets 2 and the last 0.
        // Should an id occur twice, the later item's position replaces the earlier one.
        for (std::size_t i = 0; i < items.size(); ++i)
            positions.insert(QString::fromStdString(items[i].event.eventId), static_cast<int>(items.size() - 1 - i));
    }
    // Hydration reads the positions, so they may be moved into the query only after this line.
    ReceiptView view{hydratedRoom(roomId, positions), timeline, {}};
    view.query.roomId = roomId;
    view.query.ownUserId = sources_->ownUserId();
    // A setting that is not cached yet counts as not sharing, which leaves every reader list
    // empty.
    view.query.sharesReceipts = ReadReceiptPrivacy::cachedValue(view.query.ownUserId).value_or(false);
    view.query.positions = std::move(positions);
    return view;
}

std::optional<platform::matrix::Room> ReceiptReaders::hydratedRoom(const QString& roomId,
                                                                      const QHash<QString, int>& positions)
{
    std::optional<platform::matrix::Room> room = sources_->room(roomId);
    // An uncached setting differs from true as well, so the evidence is fed only when the setting
    // is known to be on. The room is returned either way.
    if (!room || ReadReceiptPrivacy::cachedValue(sources_->ownUserId()) != true)
        return room;
    // Receipts sync brought while the evidence did not listen (receipts not
    // shared, history not restored yet) are known to the client only.
    try {
        // The history is scheduled for saving only when hydrate returns true.
        if (receipts_.evidence.hydrate(roomId, room->latestReceipts(), positions))
            receipts_.history.scheduleSave();
    } catch (const std::exception&) {
        // The readers shown stay those the evidence already had.
    }
    return room;
}

// Expects the caller to have checked the message's status. Without a room, a shared setting or a
// timeline item the list is empty, which callers cannot tell from a message nobody has read.
std::vector<ReadReceiptInfo> ReceiptReaders::readersOf(const ReceiptView& view, const QString& eventId,
                                                          const QString& senderId,
                                                          const std::optional<QString>& threadRootId) const
{
    std::vector<ReadReceiptInfo> readers;
    const TimelineItem* item = view.item(eventId);
    if (!view.room || !view.query.sharesReceipts || !item)
        return readers;
    // Works on a copy, since compactReadReceiptsFor uses one view for many messages and the fields
    // set below belong to a single one.
    ReadMarkerQuery query = view.query;
    query.eventId = eventId;
    query.originServerTs = item->event.originServerTs;
    query.senderId = senderId;
    query.threadRootId = threadRootId;
    const QHash<QString, MessageReadMarker> markers = receipts_.evidence.readMarkers(query);
    for (auto it = markers.cbegin(); it != markers.cend(); ++it)
        readers.push_back(readReceiptInfo(*view.room, it.key(), it.value()));
    newestFirst(readers);
    return readers;
}

ReadReceiptInfo ReceiptReaders::readReceiptInfo(const platform::matrix::Room& room, const QString& userId,
                                                   const MessageReadMarker& marker) const
{
    const std::string id = userId.toStdString();
    // A name the sanitizer finds raw or invalid is replaced below by a cleaned form of the user
    // id, so views need no fallback of their own.
    const QString name = QString::fromStdString(room.memberDisplayName(id));
    ReadReceiptInfo info{userId,
                         DisplayNameSanitizer::isRawOrInvalid(name) ? DisplayNameSanitizer::cleanMatrixId(userId) : name,
                         std::nullopt,
                         QDateTime::fromMSecsSinceEpoch(marker.readAtMs),
                         marker.timeIsExact};
    // The avatar comes from the member event whose state key is the user id. It stays unset when
    // the event is missing or avatar_url is absent or not a string.
    if (const auto member = room.state("m.room.member", id)) {
        const auto avatar = member->content.find("avatar_url");
        if (avatar != member->content.end() && avatar->is_string())
            info.avatarUrl = QString::fromStdString(avatar->get<std::string>());
    }
    return info;
}

// Builds the view once for the whole list, so positions and hydration are not repeated per
// message. Messages without readers get no entry, so a missing key means no readers.
QHash<QString, std::vector<ReadReceiptInfo>> ReceiptReaders::compactReadReceiptsFor(
    const QString& roomId, const std::vector<TimelineMessage>& messages)
{
    QHash<QString, std::vector<ReadReceiptInfo>> receipts;
    const ReceiptView view = receiptViewOf(roomId);
    for (const TimelineMessage& message : messages) {
        // The hash lookup drops messages outside the open timeline before readersOf searches the
        // items one by one.
        if (!isConfirmed(message.status) || !view.query.positions.contains(message.eventId))
            continue;
        std::vector<ReadReceiptInfo> readers = readersOf(view, message.eventId, message.senderId, message.threadRootId);
        if (!readers.empty())
            receipts.insert(message.eventId, std::move(readers));
    }
    return receipts;
}

// Has only an event id to go on, so sender and thread root are read from the timeline item instead
// of a TimelineMessage.
std::vector<ReadReceiptInfo> ReceiptReaders::getEventReadReceipts(const QString& roomId, const QString& eventId)
{
    const ReceiptView view = receiptViewOf(roomId);
    const TimelineItem* item = view.item(eventId);
    if (!item || !isConfirmed(item->status))
        return {};
    return readersOf(view, eventId, QString::fromStdString(item->event.sender), threadRootOf(*item));
}

QSet<QString> ReceiptReaders::getMessageReaders(const QString& roomId, const TimelineMessage& message)
{
    QSet<QString> readers;
    // Tested before the view is built, so an unconfirmed message causes no hydration.
    if (!isConfirmed(message.status))
        return readers;
    // The loop keeps the returned vector alive; the temporary view is needed only while that
    // vector is built.
    for (const ReadReceiptInfo& reader :
         readersOf(receiptViewOf(roomId), message.eventId, message.senderId, message.threadRootId))
        readers.insert(reader.userId);
    return readers;
}

} // namespace tessaly::core
