/*
 * Decides from keywords whether a text speaks of something to do at some time. The trimmed text
 * goes through one regex for actions and three for times. An action with a time is enough, a few
 * strong words count alone, and a time can also pair with weaker words found as plain substrings.
 * The regexes are function-local statics, built on first use and shared by later calls.
 */
#include "core/utils/smart_date_keyword_detector.h"

#include <QRegularExpression>
#include <QStringList>

namespace tessaly::core {
namespace {

// Unicode properties make \b and case folding treat Vietnamese letters as letters.
QRegularExpression pattern(const char* text)
{
    return QRegularExpression(QString::fromUtf8(text), QRegularExpression::CaseInsensitiveOption
                                                           | QRegularExpression::UseUnicodePropertiesOption);
}

const QRegularExpression& taskActionRegex()
{
    static const QRegularExpression regex = pattern(
        R"(\b(deadline|hạn chót|hạn cuối|họp|cuộc họp|gặp mặt|lịch hẹn|hẹn gặp|nộp|gửi báo cáo|hoàn thành|làm xong|xong trước|gửi trước|nhắc tôi|nhắc nhở|nhớ làm|nhớ gửi|giao cho|giao việc|phân công|task)\b)");
    return regex;
}

const QRegularExpression& relativeTimeRegex()
{
    static const QRegularExpression regex = pattern(
        R"(\b(hôm nay|ngày mai|sáng mai|chiều mai|tối mai|ngày kia|hôm sau|tuần sau|cuối tuần|thứ [2-7]|thứ hai|thứ ba|thứ tư|thứ năm|thứ sáu|thứ bảy|chủ nhật|t[2-7]|cn)\b)");
    return regex;
}

const QRegularExpression& clockTimeRegex()
{
    // Takes 9h, 9h30, 14:05 and "3 giờ chiều". Only the number of digits is checked, so 99:99
    // matches too.
    static const QRegularExpression regex = pattern(
        R"((\b[0-9]{1,2}h(?:[0-9]{1,2})?\b|\b[0-9]{1,2}:[0-9]{2}\b|\b[0-9]{1,2}\s*(?:giờ|tiếng)\s*(?:sáng|trưa|chiều|tối)?\b))");
    return regex;
}

const QRegularExpression& calendarDateRegex()
{
    static const QRegularExpression regex = pattern(
        R"((\bngày\s+[0-9]{1,2}(?:\s*[\/\-]\s*[0-9]{1,2})?\b|\b[0-9]{1,2}[\/\-][0-9]{1,2}(?:[\/\-][0-9]{2,4})?\b))");
    return regex;
}

bool containsAny(const QString& text, const QStringList& words)
{
    for (const QString& word : words) {
        if (text.contains(word))
            return true;
    }
    return false;
}

} // namespace

bool SmartDateKeywordDetector::hasTaskOrDateIntent(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Counted in UTF-16 units: "họp 9h" in precomposed letters has exactly six and goes on to
    // match.
    if (trimmed.size() < 6)
        return false;
    const bool hasTaskAction = taskActionRegex().match(trimmed).hasMatch();
    const bool hasDate = relativeTimeRegex().match(trimmed).hasMatch() || clockTimeRegex().match(trimmed).hasMatch()
        || calendarDateRegex().match(trimmed).hasMatch();
    if (hasTaskAction && hasDate)
        return true;
    const QString lower = trimmed.toLower();
    if (containsAny(lower, {QStringLiteral("deadline"), QStringLiteral("hạn chót"), QStringLiteral("hạn cuối"),
                            QStringLiteral("nhắc tôi"), QStringLiteral("nhắc nhở")}))
        return true;
    if (!hasDate)
        return false;
    // As a whole word with a date it has already returned above; this finds it joined to other
    // letters, as in "họpnhóm 9h".
    if (lower.contains(QStringLiteral("họp")))
        return true;
    // Too weak to count alone: "xong 9h" passes, while "xong rồi" has stopped at the date test.
    return containsAny(lower, {QStringLiteral("gửi"), QStringLiteral("nộp"), QStringLiteral("xong"),
                               QStringLiteral("trước")});
}

} // namespace tessaly::core
