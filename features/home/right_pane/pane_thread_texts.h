#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

namespace tessaly::features::chat {

// The texts and colours of the desktop pane's threads tab. Dates compare by
// local calendar day against the given now; the language is a label set's
// code ("vi", "en", "km" or "zh"), English for any other.

// A thread row's date: "12:05 AM" today, the word for yesterday, else the
// month and day.
QString paneThreadListDate(const QDateTime& at, const QDateTime& now, const QString& language);
// The open thread's day: "Hôm nay, 05/03", "Hôm qua, 04/03", else "T2, 03/02/2025".
QString paneThreadDateHeader(const QDateTime& at, const QDateTime& now, const QString& language);
// A message's time: "09:05", with " • 03/02" on another day, "/2025" in another year.
QString paneThreadTime(const QDateTime& at, const QDateTime& now);
// A root read from its raw event loses the quoted reply it starts with.
QString cleanThreadMessageBody(const QString& body);
// The same name always gets the same of eight colours; index 2 is the accent.
QColor paneUserColor(const QString& name, const QColor& accent);

// The empty list of the threads tab. Partial: older pages remain, or the
// filter is "unread" or "my" while pages came.
struct PaneThreadListEmpty {
    QString title;
    QString subtitle;
};
PaneThreadListEmpty paneThreadListEmpty(const QString& filter, bool partial);

} // namespace tessaly::features::chat
