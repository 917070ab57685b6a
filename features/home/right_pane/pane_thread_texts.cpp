/*
 * Turns times, message bodies, names and filter states into the texts and colours the threads tab
 * shows. The functions keep no state and take now, language and accent from the caller, so equal
 * input gives equal output within one time zone. The three date functions convert both times to
 * local time before comparing calendar days, and share the small helpers at the top for padding
 * and language choice.
 */
#include "features/home/right_pane/pane_thread_texts.h"

#include <QLocale>
#include <QStringList>

#include <array>

namespace tessaly::features::chat {
namespace {

// Pads with a zero to two places: 5 gives "05" and 12 stays "12".
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString dayMonth(const QDate& day)
{
    return twoDigits(day.day()) + u'/' + twoDigits(day.month());
}

// English is the fallback, so a code such as "fr" gets the English text.
QString inLanguage(const QString& language, const char* vi, const char* en, const char* km, const char* zh)
{
    if (language == QLatin1String("zh"))
        return QString::fromUtf8(zh);
    if (language == QLatin1String("vi"))
        return QString::fromUtf8(vi);
    if (language == QLatin1String("km"))
        return QString::fromUtf8(km);
    return QString::fromUtf8(en);
}

QString yesterdayWord(const QString& language)
{
    return inLanguage(language, "Hôm qua", "Yesterday", "ម្សិលមិញ", "昨天");
}

QLocale localeOf(const QString& language)
{
    if (language == QLatin1String("vi"))
        return QLocale(QLocale::Vietnamese);
    if (language == QLatin1String("km"))
        return QLocale(QLocale::Khmer);
    if (language == QLatin1String("zh"))
        return QLocale(QLocale::Chinese);
    return QLocale(QLocale::English);
}

// The day before the local midnight of now: a day of 23 or 25 hours stays one day.
QDate yesterdayOf(const QDateTime& now)
{
    const QDateTime midnight = now.toLocalTime().date().startOfDay();
    return midnight.addSecs(-86400).date();
}

} // namespace

QString paneThreadListDate(const QDateTime& at, const QDateTime& now, const QString& language)
{
    const QDateTime local = at.toLocalTime();
    const QDate day = local.date();
    if (day == now.toLocalTime().date()) {
        const int hour = local.time().hour();
        // Maps the 24-hour clock to 12 hours: 0 gives 12 AM, 12 gives 12 PM and 13 gives 1 PM.
        const int twelve = hour % 12 == 0 ? 12 : hour % 12;
        return QString::number(twelve) + u':' + twoDigits(local.time().minute()) +
               (hour < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
    }
    if (day == yesterdayOf(now))
        return yesterdayWord(language);
    const QLocale locale = localeOf(language);
    const QString month = locale.monthName(day.month(), QLocale::ShortFormat);
    // Covers a locale without month names: 5 March becomes "3/5", month first.
    if (month.isEmpty())
        return QString::number(day.month()) + u'/' + QString::number(day.day());
    // Chinese is written with numbers, so 5 March becomes "3月5日" and the month name is not used.
    if (language == QLatin1String("zh"))
        return QString::number(day.month()) + QStringLiteral("月") + QString::number(day.day()) + QStringLiteral("日");
    // Vietnamese and Khmer put the day before the month; the English form below puts it after, as
    // in "Mar 5".
    if (language == QLatin1String("vi") || language == QLatin1String("km"))
        return QString::number(day.day()) + u' ' + month;
    return month + u' ' + QString::number(day.day());
}

QString paneThreadDateHeader(const QDateTime& at, const QDateTime& now, const QString& language)
{
    const QDate day = at.toLocalTime().date();
    if (day == now.toLocalTime().date())
        return inLanguage(language, "Hôm nay", "Today", "ថ្ងៃនេះ", "今天") + QStringLiteral(", ") + dayMonth(day);
    if (day == yesterdayOf(now))
        return yesterdayWord(language) + QStringLiteral(", ") + dayMonth(day);
    // Starts on Monday to match dayOfWeek(), which counts from 1 for Monday to 7 for Sunday;
    // Sunday therefore reads index 6, "CN".
    static const std::array<const char*, 7> fallback{"Thứ 2", "Thứ 3", "Thứ 4", "Thứ 5", "Thứ 6", "Thứ 7", "CN"};
    QString weekday = localeOf(language).dayName(day.dayOfWeek(), QLocale::ShortFormat);
    if (weekday.isEmpty())
        weekday = QString::fromUtf8(fallback[size_t(day.dayOfWeek() - 1)]);
    return weekday + QStringLiteral(", ") + dayMonth(day) + u'/' + QString::number(day.year());
}

QString paneThreadTime(const QDateTime& at, const QDateTime& now)
{
    const QDateTime local = at.toLocalTime();
    const QDate today = now.toLocalTime().date();
    QString text = twoDigits(local.time().hour()) + u':' + twoDigits(local.time().minute());
    if (local.date() == today)
        return text;
    // The date depends on the calendar day, not the time passed. Just after midnight on 1 January
    // 2026, a message from ten minutes before the year ended reads "23:50 • 31/12/2025" or
    // similar, with the year.
    text += QStringLiteral(" • ") + dayMonth(local.date());
    if (local.date().year() != today.year())
        text += u'/' + QString::number(local.date().year());
    return text;
}

QString cleanThreadMessageBody(const QString& body)
{
    // Only a body that opens with a quote is touched; a quote further down is part of the message.
    if (body.isEmpty() || !body.startsWith(u'>'))
        return body;
    QString cleaned;
    const qsizetype blank = body.indexOf(QStringLiteral("\n\n"));
    // Everything after the first blank line is the reply. In "> a\n> b\n\nhello" the blank line is
    // found at 7, so the text from 9 on, "hello", is kept. Later paragraphs stay too, even quoted
    // ones.
    if (blank >= 0 && blank + 2 < body.size()) {
        cleaned = body.mid(blank + 2).trimmed();
    } else {
        // With no blank line, or nothing after it, the quoted lines are removed one by one: ">
        // a\nhello" gives "hello".
        QStringList kept;
        for (const QString& line : body.split(u'\n'))
            if (!line.trimmed().startsWith(u'>'))
                kept.append(line);
        cleaned = kept.join(u'\n').trimmed();
    }
    // A body that is nothing but a quote is shown whole rather than as an empty message.
    return cleaned.isEmpty() ? body : cleaned;
}

QColor paneUserColor(const QString& name, const QColor& accent)
{
    // The entry at index 2 is only a placeholder, because that index returns the accent instead.
    static const std::array<QRgb, 8> palette{0xFF2E7D32, 0xFF8E24AA, 0, 0xFFD84315,
                                             0xFF00838F, 0xFFC2185B, 0xFF4527A0, 0xFF0288D1};
    if (name.isEmpty())
        return QColor::fromRgba(palette[0]);
    unsigned sum = 0;
    // Adds up the UTF-16 units, so letter order does not matter. "An" gives 65 + 110 = 175, and
    // 175 % 8 = 7 picks the last colour; "B" gives 66, index 2, the accent.
    for (const QChar unit : name)
        sum += unit.unicode();
    const size_t index = sum % palette.size();
    return index == 2 ? accent : QColor::fromRgba(palette[index]);
}

PaneThreadListEmpty paneThreadListEmpty(const QString& filter, bool partial)
{
    const bool unread = filter == QLatin1String("unread");
    const bool mine = filter == QLatin1String("my");
    QString title;
    // The partial titles come first because nothing found in the loaded pages does not prove there
    // is nothing at all. "all" has a single title, and only its subtitle changes when partial.
    if (unread && partial)
        title = QStringLiteral("Chưa có luồng chưa đọc trong phần đã tải");
    else if (mine && partial)
        title = QStringLiteral("Chưa có luồng bạn tham gia trong phần đã tải");
    else if (unread)
        title = QStringLiteral("Không có luồng chưa đọc");
    else if (mine)
        title = QStringLiteral("Bạn chưa tham gia luồng nào");
    else
        title = QStringLiteral("Không có luồng thảo luận nào");
    QString subtitle;
    // Partial wins over the filter here, so all three filters share the hint to load more.
    if (partial)
        subtitle = QStringLiteral("Danh sách mới tải một phần; tải thêm để kiểm tra các luồng cũ hơn.");
    else if (mine)
        subtitle = QStringLiteral("Hãy phản hồi vào một luồng hoặc bắt đầu luồng mới để theo dõi tại đây.");
    else if (unread)
        subtitle = QStringLiteral("Không còn luồng chưa đọc trong danh sách hiện có.");
    else
        subtitle = QStringLiteral("Phòng này chưa có luồng thảo luận riêng biệt (Threads). Bạn có thể mở luồng bằng "
                                  "cách nhấn chuột phải vào tin nhắn.");
    return {title, subtitle};
}

} // namespace tessaly::features::chat
