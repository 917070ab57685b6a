/*
 * Turns a presence into a Vietnamese label and a visual state. format chooses both by the presence
 * kind and leaves the offline wording to offlineLabel, which measures from the last activity to
 * the caller's reference time and reads no clock itself.
 */
#include "core/rooms/people/presence/presence_formatter.h"

namespace tessaly::core {
namespace {

// In milliseconds, to match msecsTo: an hour is 3,600,000 and a day 86,400,000.
constexpr qint64 kMinute = 60'000;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

QString offlineLabel(const std::optional<QDateTime>& lastActive, const QDateTime& reference)
{
    if (!lastActive || !lastActive->isValid())
        return QStringLiteral("Không trực tuyến");
    const qint64 elapsed = lastActive->msecsTo(reference);
    // A last activity later than the reference reads as 0 minutes; without this, -90,000 ms would
    // be worded as -1 minutes.
    if (elapsed < 0)
        return QStringLiteral("Hoạt động 0 phút trước");
    // Units are whole and rounded down: 59 s gives 0 minutes, 90 minutes 1 hour, 47 hours 1 day.
    // With days and minutes handled first, the last line gets 1 to 23 hours.
    if (elapsed >= kDay)
        return QStringLiteral("Hoạt động %1 ngày trước").arg(elapsed / kDay);
    if (elapsed < kHour)
        return QStringLiteral("Hoạt động %1 phút trước").arg(elapsed / kMinute);
    return QStringLiteral("Hoạt động %1 giờ trước").arg(elapsed / kHour);
}

} // namespace

PresenceFormattedValue PresenceFormatter::format(const PresencePresentation& presence, const QDateTime& reference)
{
    switch (presence.kind) {
    case PresenceKind::online:
        return {QStringLiteral("Trực tuyến"), PresenceVisualState::online};
    case PresenceKind::away:
        return {QStringLiteral("Đang vắng mặt"), PresenceVisualState::away};
    case PresenceKind::offline:
        return {offlineLabel(presence.lastActive, reference), PresenceVisualState::offline};
    // A membership is not worded here, so it gets the same neutral label as an unknown presence.
    case PresenceKind::unknown:
    case PresenceKind::membershipOverride:
        break;
    }
    return {QStringLiteral("Không rõ trạng thái"), PresenceVisualState::unknown};
}

} // namespace tessaly::core
