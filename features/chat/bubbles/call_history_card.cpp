/*
 * Turns one call record into the strings and flags its card shows. The title joins the call's kind
 * and direction, and the detail joins the outcome text with the duration when there is one.
 * Nothing is kept between calls and the record is only read.
 */
#include "features/chat/bubbles/call_history_card.h"

#include "core/rooms/timeline/call_rows.h"

namespace tessaly::features::chat {

namespace {

// An empty optional gets the neutral wording, so a call of unknown kind is not passed off as a
// voice call.
QString kindText(const std::optional<bool>& video)
{
    if (!video)
        return QStringLiteral("Cuộc gọi");
    return *video ? QStringLiteral("Gọi video") : QStringLiteral("Gọi thoại");
}

QString directionText(core::CallHistoryDirection direction)
{
    switch (direction) {
    case core::CallHistoryDirection::incoming:
        return QStringLiteral("Gọi đến");
    case core::CallHistoryDirection::outgoing:
        return QStringLiteral("Gọi đi");
    case core::CallHistoryDirection::unknown:
        break;
    }
    // Both the unknown direction and a value outside the enumerators end here.
    return QStringLiteral("Chưa rõ chiều gọi");
}

} // namespace

QString callDurationText(qint64 durationMs)
{
    // Integer division drops the part second, so 59,999 ms is 59 s and reads "0:59"; a negative
    // duration is raised to 0 and reads "0:00".
    const qint64 seconds = std::max<qint64>(0, durationMs / 1000);
    QString text = QString::number(seconds / 60);
    text += u':';
    text += QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return text;
}

QVariantMap callHistoryCardData(const core::ProjectedCallHistory& call)
{
    QString detail = core::callOutcomeText(call.outcome);
    if (call.duration) {
        detail += QStringLiteral(" · ");
        detail += callDurationText(call.duration->count());
    }
    QString title = kindText(call.isVideo);
    title += QStringLiteral(" · ");
    title += directionText(call.direction);
    // The emptiness test has to come first, since the second condition dereferences the optional.
    const QString kind = !call.isVideo ? QStringLiteral("unknown") : *call.isVideo ? QStringLiteral("video")
                                                                               : QStringLiteral("voice");
    // The timestamp is moved to local time before formatting, so the day as well as the hour may
    // differ from the stored one.
    return {{QStringLiteral("id"), call.eventId},
            {QStringLiteral("title"), title},
            {QStringLiteral("detail"), detail},
            {QStringLiteral("time"), call.timestamp.toLocalTime().toString(QStringLiteral("dd/MM HH:mm"))},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("missed"), call.outcome == core::CallHistoryOutcome::missed},
            {QStringLiteral("outgoing"), call.direction == core::CallHistoryDirection::outgoing}};
}

} // namespace tessaly::features::chat
