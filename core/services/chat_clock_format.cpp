/*
 * Formats a moment as local clock text, with the 12-hour or 24-hour form given by the caller or
 * taken from the current chat preferences.
 */
#include "core/services/chat_clock_format.h"

#include "core/services/chat_preferences_service.h"

namespace tessaly::core {

QString ChatClockFormat::clock(const QDateTime& time, bool twelveHour)
{
    const QTime local = time.toLocalTime().time();
    const QString minutes = QStringLiteral("%1").arg(local.minute(), 2, 10, QLatin1Char('0'));
    if (!twelveHour)
        return QStringLiteral("%1:%2").arg(local.hour(), 2, 10, QLatin1Char('0')).arg(minutes);
    // Hours 0 and 12 both show as 12, told apart by the period: 0 is 12 AM, 12 is 12 PM and 13 is
    // 1 PM.
    const int hour = local.hour() % 12 == 0 ? 12 : local.hour() % 12;
    const QString period = local.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    return QStringLiteral("%1:%2 %3").arg(hour).arg(minutes, period);
}

QString ChatClockFormat::clockForActiveAccount(const QDateTime& time)
{
    return clock(time, ChatPreferencesService::instance().current().twelveHourTime);
}

} // namespace tessaly::core
