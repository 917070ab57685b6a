/*
 * Turns the room's current messages, pending uploads, receipts and preferences into one flat list
 * of rows, with the bottom of the screen at index 0. Pending uploads come first, then visible
 * messages newest to oldest, then a history row if older messages can be asked for. Each message
 * row is worked out with its two neighbours and copies what it needs, so the finished rows hold no
 * pointers into the sources.
 */
#include "features/chat/room_shell/timeline_list_rows.h"

namespace tessaly::features::chat {
namespace {

using core::TimelineMessage;

// The order inside matters: the frame needs the placement and whether there are readers, and the
// content is built from the finished frame. The caller must pass a non-null sources.visible and an
// index within it.
TimelineRow messageRow(const TimelineRowSources& sources, int index, const core::L10n& l10n,
                       const QHash<QString, const TimelineMessage*>& byId)
{
    const std::vector<TimelineMessage>& visible = *sources.visible;
    const TimelineMessage& message = visible[static_cast<size_t>(index)];
    // The list runs newest first, so the older neighbour is at index + 1. With three messages,
    // index 0 has no newer neighbour and index 2 has no older one.
    const TimelineMessage* older = index + 1 < static_cast<int>(visible.size()) ? &visible[index + 1] : nullptr;
    const TimelineMessage* newer = index > 0 ? &visible[index - 1] : nullptr;
    const bool twelveHour = sources.preferences.twelveHourTime;
    TimelineRow row;
    row.kind = TimelineRowKind::message;
    row.key = message.eventId;
    row.message = message;
    row.placement = placeTimelineRow(older, message, newer);
    if (row.placement.separator == RowSeparator::date)
        row.separatorText = formatDateSeparator(message.timestamp, sources.now, l10n);
    else if (row.placement.separator == RowSeparator::session)
        row.separatorText = formatSessionTimeSeparator(message.timestamp, sources.now, l10n, twelveHour);
    if (sources.preferences.showReadReceipts && sources.receipts)
        row.readers = sources.receipts->value(message.eventId);
    if (message.replyToEventId) {
        // A reply whose target is not in byId leaves row.replied empty.
        if (const TimelineMessage* replied = byId.value(*message.replyToEventId))
            row.replied = *replied;
    }
    MessageRowInputs inputs;
    inputs.bubbleRadius = sources.bubbleRadius;
    inputs.compact = sources.compact;
    inputs.alwaysShowTimestamps = sources.preferences.alwaysShowTimestamps;
    inputs.enableBigEmoji = sources.preferences.enableBigEmoji;
    inputs.placement = row.placement;
    inputs.hasReaders = !row.readers.empty();
    row.frame = frameMessageRow(message, inputs);
    row.content = bubbleContent(message, row.frame, sources.mapSearchBase);
    // The callback is tested before the call because calling an empty std::function throws.
    row.canRetry = message.isMe && message.status == core::MessageStatus::error && sources.canRetry &&
                   sources.canRetry(message);
    if (!message.isMe && row.placement.firstInGroup() && sources.senderStatusLabel)
        row.senderStatusLabel = sources.senderStatusLabel(message.senderId);
    row.timeText = formatBubbleTimestamp(message.timestamp, row.placement.lastInGroup(), sources.now, twelveHour);
    row.fullTime = message.timestamp.toLocalTime().toString(QStringLiteral("HH:mm:ss - dd/MM/yyyy"));
    return row;
}

} // namespace

std::vector<TimelineRow> buildTimelineRows(const TimelineRowSources& sources, const core::L10n& l10n)
{
    // Rows are large and a long history has thousands: grown one by one, the
    // vector would copy them over and over and hold up to twice their room.
    std::vector<TimelineRow> rows;
    const std::size_t pendingRows = sources.pending ? sources.pending->size() : 0;
    // The extra one is for the history row: 2 uploads and 50 messages reserve 53.
    rows.reserve(pendingRows + (sources.visible ? sources.visible->size() : 0) + 1);
    if (sources.pending) {
        // Uploads are stored oldest first, so walking backwards puts the newest one nearest the
        // bottom, at index 0.
        for (auto it = sources.pending->rbegin(); it != sources.pending->rend(); ++it) {
            TimelineRow row;
            row.kind = TimelineRowKind::pending;
            row.key = it->localId();
            row.pending = *it;
            rows.push_back(std::move(row));
        }
    }
    QHash<QString, const TimelineMessage*> byId;
    if (sources.all) {
        // The map points into *sources.all, which must not change during the build. If an event id
        // occurs twice, the later entry wins.
        for (const TimelineMessage& message : *sources.all)
            byId.insert(message.eventId, &message);
    }
    if (sources.visible) {
        for (int index = 0; index < static_cast<int>(sources.visible->size()); ++index)
            rows.push_back(messageRow(sources, index, l10n, byId));
    }
    if (sources.hasOlder) {
        // The row's kind is not set here because TimelineRow starts out as history.
        TimelineRow history;
        history.key = QStringLiteral("history");
        rows.push_back(std::move(history));
    }
    return rows;
}

} // namespace tessaly::features::chat
