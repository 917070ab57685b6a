#include "platform/ui/relative_time.h"

#include <QHash>
#include <QStringList>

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
    static QHash<QString, RelativeTimeMessages> sets{{QStringLiteral("en"), englishMessages()}};
    return sets;
}

QString phrase(const RelativeTimeMessages& m, qint64 seconds)
{
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (seconds < 45)
        return m.lessThanOneMinute;
    if (seconds < 90)
        return m.aboutAMinute;
    if (minutes < 45)
        return m.minutes.arg(minutes);
    if (minutes < 90)
        return m.aboutAnHour;
    if (hours < 24)
        return m.hours.arg(hours);
    if (hours < 48)
        return m.aDay;
    if (days < 30)
        return m.days.arg(days);
    if (days < 60)
        return m.aboutAMonth;
    if (days < 365)
        return m.months.arg(days / 30);
    if (days < 730)
        return m.aboutAYear;
    return m.years.arg(days / 365);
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
    // A time slightly in the future (clock skew) reads as "now".
    const qint64 seconds = std::max<qint64>(0, time.secsTo(now));
    QStringList parts{m.prefixAgo, phrase(m, seconds), m.suffixAgo};
    parts.removeAll(QString());
    return parts.join(m.wordSeparator);
}

} // namespace tessaly::platform
