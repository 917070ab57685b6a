#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace tessaly::core {
class L10n;
class PendingMediaMessage;
} // namespace tessaly::core

namespace tessaly::features::chat {

// What separates a message row from its older neighbour.
enum class RowSeparator { none, date, session };

// A visible message's place between its older and newer neighbours.
struct TimelineRowPlacement {
    bool groupedWithOlder = false;
    bool groupedWithNewer = false;
    // Grouped with the newer neighbour within the same clock minute.
    bool sameMinuteAsNewer = false;
    RowSeparator separator = RowSeparator::none;

    bool firstInGroup() const { return !groupedWithOlder; }
    bool lastInGroup() const { return !groupedWithNewer; }
    bool operator==(const TimelineRowPlacement&) const = default;
};

// Neighbours are null at the ends of the list.
TimelineRowPlacement placeTimelineRow(const core::TimelineMessage* older, const core::TimelineMessage& message,
                                      const core::TimelineMessage* newer);

// "Hôm nay, 05/03", "Thứ 2, 04/03/2024"... relative to now.
QString formatDateSeparator(const QDateTime& time, const QDateTime& now, const core::L10n& l10n);
// "14:05 • Hôm qua (04/03)"...
QString formatSessionTimeSeparator(const QDateTime& time, const QDateTime& now, const core::L10n& l10n,
                                   bool twelveHour);

// Pictures and films, and files whose names say they are one.
bool isMediaMessage(const core::TimelineMessage& message);
// "sending", "sent", "synced" or "error", as the send marks read it.
QString statusName(core::MessageStatus status);
// The text of a message without its reply fallback and markup, entities
// decoded exactly once.
QString stripReplyFallbackAndHtml(const QString& text);
// An unfinished upload as its pending bubble reads it.
QVariantMap pendingMediaRow(const core::PendingMediaMessage& pending);

} // namespace tessaly::features::chat
