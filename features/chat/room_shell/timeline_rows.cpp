/*
 * Holds the rules that decide how a message sits among its neighbours, together with the texts and
 * values its row shows. Placement compares a message with the older and newer one by local day,
 * sender, type and time gap, and picks at most one separator. The separator formatters then turn
 * that choice into text relative to a given now. The remaining functions are independent helpers
 * that recognise media, clean message text and describe send and upload states. Nothing here keeps
 * state between calls except regular expressions built once.
 */
#include "features/chat/room_shell/timeline_rows.h"

#include "core/l10n/app_localizations.h"
#include "core/l10n/four_language_text.h"
#include "core/media/pending_media_message.h"
#include "core/rooms/timeline/message_text.h"
#include "core/services/chat_clock_format.h"
#include "core/utils/html_unescape_util.h"

#include <QLocale>
#include <QRegularExpression>
#include <cstdlib>

namespace tessaly::features::chat {
namespace {

using core::FourLanguageText;
using core::MessageType;
using core::TimelineMessage;

constexpr FourLanguageText kToday{"Hôm nay", "Today", "ថ្ងៃនេះ", "今天"};
constexpr FourLanguageText kYesterday{"Hôm qua", "Yesterday", "ម្សិលមិញ", "昨天"};

bool isNotice(const TimelineMessage& message)
{
    return message.isSystemNotice || message.type == MessageType::notice;
}

qint64 minutesApart(const TimelineMessage& a, const TimelineMessage& b)
{
    // Whole minutes, rounded down, whichever message is earlier: 299 seconds give 4 and 300 give
    // 5.
    return std::llabs(a.timestamp.secsTo(b.timestamp) / 60);
}

QDate localDay(const QDateTime& time)
{
    // Days are compared in the user's time zone, since a date in UTC could put a separator at the
    // wrong midnight.
    return time.toLocalTime().date();
}

bool sameMinute(const QDateTime& a, const QDateTime& b)
{
    const QDateTime x = a.toLocalTime();
    const QDateTime y = b.toLocalTime();
    // The date is compared as well, so 14:05 today and 14:05 yesterday do not match.
    return x.date() == y.date() && x.time().hour() == y.time().hour() && x.time().minute() == y.time().minute();
}

// Same sender, neither a notice nor undecryptable, close in time.
bool groupable(const TimelineMessage& a, const TimelineMessage& b)
{
    // Because minutes are rounded down, a gap of 4:59 still groups and one of 5:00 does not.
    return !isNotice(a) && !isNotice(b) && a.senderId == b.senderId && a.type != MessageType::encrypted &&
           b.type != MessageType::encrypted && minutesApart(a, b) < 5;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString dayMonth(const QDate& day)
{
    return twoDigits(day.day()) + u'/' + twoDigits(day.month());
}

QString weekdayName(const QDate& day, const core::L10n& l10n)
{
    const QString name = QLocale(l10n.languageCode()).toString(day, QStringLiteral("ddd"));
    if (!name.isEmpty())
        return name;
    // Used when the locale gives no short day name. dayOfWeek() runs from 1 for Monday to 7 for
    // Sunday, so Sunday reads index 6, "CN".
    static const char* const kFixed[] = {"Thứ 2", "Thứ 3", "Thứ 4", "Thứ 5", "Thứ 6", "Thứ 7", "CN"};
    return QString::fromUtf8(kFixed[day.dayOfWeek() - 1]);
}

} // namespace

TimelineRowPlacement placeTimelineRow(const TimelineMessage* older, const TimelineMessage& message,
                                      const TimelineMessage* newer)
{
    TimelineRowPlacement placement;
    const QDate day = localDay(message.timestamp);
    const bool dayChange = older && localDay(older->timestamp) != day;
    // The gap must reach a full 30 minutes: 29:59 counts as 29 and gives no separator. A day
    // change takes precedence, so a row never needs both kinds.
    const bool sessionGap = older && !dayChange && minutesApart(*older, message) > 29;
    // Both directions use the same symmetric test and the same day check, so when two neighbours
    // are placed in turn they agree on whether they are joined. Messages at 23:59 and 00:01 stay
    // apart although only two minutes separate them.
    placement.groupedWithOlder = older && !dayChange && groupable(message, *older);
    placement.groupedWithNewer = newer && localDay(newer->timestamp) == day && groupable(message, *newer);
    placement.sameMinuteAsNewer = placement.groupedWithNewer && sameMinute(message.timestamp, newer->timestamp);
    // The oldest message in the list has nothing above it to compare with, so it gets a date
    // separator.
    if (dayChange || !older)
        placement.separator = RowSeparator::date;
    else if (sessionGap)
        placement.separator = RowSeparator::session;
    return placement;
}

QString formatDateSeparator(const QDateTime& time, const QDateTime& now, const core::L10n& l10n)
{
    const QDate day = localDay(time);
    const QDate today = localDay(now);
    if (day == today)
        return kToday.in(l10n) + QStringLiteral(", ") + dayMonth(day);
    if (day == today.addDays(-1))
        return kYesterday.in(l10n) + QStringLiteral(", ") + dayMonth(day);
    QString text = weekdayName(day, l10n) + QStringLiteral(", ") + dayMonth(day);
    // The year appears only when it differs from the current one, even for a day less than a year
    // ago: 30 December seen on 5 January shows it.
    if (day.year() != today.year())
        text += u'/' + QString::number(day.year());
    return text;
}

QString formatSessionTimeSeparator(const QDateTime& time, const QDateTime& now, const core::L10n& l10n,
                                   bool twelveHour)
{
    const QDate day = localDay(time);
    const QDate today = localDay(now);
    QString text = core::ChatClockFormat::clock(time, twelveHour) + QStringLiteral(" • ");
    if (day == today)
        text += kToday.in(l10n);
    else if (day == today.addDays(-1))
        text += kYesterday.in(l10n) + QStringLiteral(" (") + dayMonth(day) + u')';
    else if (day.year() == today.year())
        text += dayMonth(day);
    else
        text += dayMonth(day) + u'/' + QString::number(day.year());
    return text;
}

bool isMediaMessage(const TimelineMessage& message)
{
    // Images and videos count even before they have a media URL; the other types need one.
    if (message.type == MessageType::image || message.type == MessageType::video)
        return true;
    if (!message.mediaUrl || message.mediaUrl->isEmpty())
        return false;
    // With a URL present, only audio and file messages still have to prove themselves by name.
    if (message.type != MessageType::audio && message.type != MessageType::file)
        return true;
    // Lower case lets "IMG.JPG" match ".jpg". A missing name becomes empty, matches no ending and
    // yields false.
    const QString name = message.filename.value_or(QString()).toLower();
    for (const char* ending : {".png", ".jpg", ".jpeg", ".webp", ".gif", ".heic", ".mp4", ".mov"})
        if (name.endsWith(QLatin1String(ending)))
            return true;
    return false;
}

QString stripReplyFallbackAndHtml(const QString& text)
{
    // The lazy match stops at the first closing tag, so text between two reply blocks survives.
    // [\s\S] is used because a plain dot would not cross line breaks.
    static const QRegularExpression replyBlock(QStringLiteral("<(?:mx_reply|mx-reply)>[\\s\\S]*?</(?:mx_reply|mx-reply)>"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression link(QStringLiteral("<a\\b[^>]*>(.*?)</a>"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString cleaned = text;
    // The reply block has to go while its tags are still there. Once tags are stripped, the quoted
    // text could no longer be told from the message's own.
    cleaned.remove(replyBlock);
    cleaned = core::cleanQuoteFallback(cleaned);
    cleaned.replace(link, QStringLiteral("\\1"));
    // One pass: "&amp;lt;" stays "&lt;" as its writer meant.
    return core::HtmlUnescapeUtil::stripTags(cleaned);
}

QString statusName(core::MessageStatus status)
{
    // There is no default label, which lets compilers warn about a status without a case; such a
    // value would return an empty string.
    switch (status) {
    case core::MessageStatus::sending:
        return QStringLiteral("sending");
    case core::MessageStatus::sent:
        return QStringLiteral("sent");
    case core::MessageStatus::synced:
        return QStringLiteral("synced");
    case core::MessageStatus::error:
        return QStringLiteral("error");
    }
    return {};
}

QVariantMap pendingMediaRow(const core::PendingMediaMessage& pending)
{
    const std::optional<double> progress = pending.progressFraction();
    return QVariantMap{{QStringLiteral("stage"), core::nameOf(pending.job().stage())},
                       {QStringLiteral("kind"), core::nameOf(pending.job().kind())},
                       {QStringLiteral("inFlight"), pending.isInFlight()},
                       {QStringLiteral("failed"), pending.hasFailed()},
                       {QStringLiteral("canRetry"), pending.canRetry()},
                       {QStringLiteral("canCancel"), pending.canCancel()},
                       {QStringLiteral("statusText"), pending.statusText()},
                       {QStringLiteral("aspectRatio"), pending.safeAspectRatio()},
                       // -1 while the total is unknown.
                       {QStringLiteral("progress"), progress.value_or(-1.0)}};
}

} // namespace tessaly::features::chat
