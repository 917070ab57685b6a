/*
 * Words the time elapsed between two moments in the message set of a locale key. The sets live in
 * one map shared by the whole process, which starts with English and is extended or overridden by
 * registration. Formatting picks a set, turns the gap into seconds, chooses a phrase by thresholds
 * and joins it with the optional prefix and suffix.
 */
#include "platform/ui/relative_time.h"

#include <QHash>
#include <QStringList>
#include <cmath>

namespace tessaly::platform {
namespace {

RelativeTimeMessages englishMessages()
{
    return {
        .prefixAgo = {},
        .suffixAgo = QStringLiteral("ago"),
        .lessThanOneMinute = QStringLiteral("a moment"),
        .aboutAMinute = QStringLiteral("a minute"),
        .minutes = QStringLiteral("%1 minutes"),
        .aboutAnHour = QStringLiteral("about an hour"),
        .hours = QStringLiteral("%1 hours"),
        .aDay = QStringLiteral("a day"),
        .days = QStringLiteral("%1 days"),
        .aboutAMonth = QStringLiteral("about a month"),
        .months = QStringLiteral("%1 months"),
        .aboutAYear = QStringLiteral("about a year"),
        .years = QStringLiteral("%1 years"),
    };
}

QHash<QString, RelativeTimeMessages>& registry()
{
    // Built on first use with the "en" set already in it; nothing here removes entries, so the
    // fallback in format() finds one.
    static QHash<QString, RelativeTimeMessages> sets{{QStringLiteral("en"), englishMessages()}};
    return sets;
}

// Each threshold reads its own unit unrounded; the counts shown are rounded
// half away from zero.
QString phrase(const RelativeTimeMessages& m, double seconds)
{
    const double minutes = seconds / 60;
    const double hours = minutes / 60;
    const double days = hours / 24;
    const double years = days / 365;
    const auto count = [](double value) { return qint64(std::round(value)); };
    // The checks run from short to long, so each relies on the earlier ones having failed. 89
    // seconds is "a minute", 90 seconds is 1.5 minutes and rounds to "2 minutes", and 400 days is
    // under 2 years and so "about a year".
    if (seconds < 45)
        return m.lessThanOneMinute;
    if (seconds < 90)
        return m.aboutAMinute;
    if (minutes < 45)
        return m.minutes.arg(count(minutes));
    if (minutes < 90)
        return m.aboutAnHour;
    if (hours < 24)
        return m.hours.arg(count(hours));
    if (hours < 48)
        return m.aDay;
    if (days < 30)
        return m.days.arg(count(days));
    if (days < 60)
        return m.aboutAMonth;
    if (days < 365)
        return m.months.arg(count(days / 30));
    if (years < 2)
        return m.aboutAYear;
    return m.years.arg(count(years));
}

} // namespace

void RelativeTime::setLocaleMessages(const QString& localeKey, RelativeTimeMessages messages)
{
    registry().insert(localeKey, std::move(messages));
}

bool RelativeTime::hasLocale(const QString& localeKey)
{
    return registry().contains(localeKey);
}

QString RelativeTime::format(const QDateTime& time, const QString& localeKey, const QDateTime& now)
{
    const RelativeTimeMessages& m = registry().contains(localeKey) ? registry()[localeKey]
                                                                    : registry()[QStringLiteral("en")];
    // A time in the future (clock skew) reads as the least elapsed time.
    const double seconds = std::max<qint64>(0, time.msecsTo(now)) / 1000.0;
    QStringList parts{m.prefixAgo, phrase(m, seconds), m.suffixAgo};
    // Empty texts go before the join, or the empty English prefix would leave a separator in front
    // of "5 minutes ago".
    parts.removeAll(QString());
    return parts.join(m.wordSeparator);
}

} // namespace tessaly::platform
