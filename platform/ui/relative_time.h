#pragma once

#include <QDateTime>
#include <QString>

namespace tessaly::platform {

// The texts of one relative-time style. Texts with %1 take the count.
struct RelativeTimeMessages {
    QString prefixAgo;
    QString suffixAgo;
    QString lessThanOneMinute;
    QString aboutAMinute;
    QString minutes;
    QString aboutAnHour;
    QString hours;
    QString aDay;
    QString days;
    QString aboutAMonth;
    QString months;
    QString aboutAYear;
    QString years;
    QString wordSeparator = QStringLiteral(" ");
};

// "5 minutes ago" style formatter with message sets registered per locale key.
class RelativeTime {
public:
    static void setLocaleMessages(const QString& localeKey, RelativeTimeMessages messages);
    static bool hasLocale(const QString& localeKey);
    // Falls back to the "en" set when the key has no messages.
    static QString format(const QDateTime& time, const QString& localeKey,
                          const QDateTime& now = QDateTime::currentDateTime());
};

} // namespace tessaly::platform
