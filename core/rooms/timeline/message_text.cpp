/*
 * Works on message texts by pattern, without parsing HTML. cleanQuoteFallback peels quote forms
 * off the front in a fixed order: reply tags, a leading blockquote, lines starting with ">", then
 * an "In reply to" header. formatNotificationBody builds on it and reduces the result to one line.
 * Separately, decryptionFailureKindFromContent sorts an error code and message into a failure
 * kind.
 */
#include "core/rooms/timeline/message_text.h"

#include "core/rooms/timeline/event_fields.h"
#include "core/utils/html_unescape_util.h"

#include <QRegularExpression>

namespace tessaly::core {

namespace {

using Json = nlohmann::ordered_json;

const QRegularExpression& replyBlock()
{
    // Both tag spellings are accepted, and the lazy match stops at the first closing tag, so text
    // between two reply blocks survives.
    static const QRegularExpression re(QStringLiteral(R"(<(?:mx_reply|mx-reply)>[\s\S]*?<\/(?:mx_reply|mx-reply)>)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& leadingBlockquote()
{
    // Anchored to the start: a blockquote further down belongs to the answer and stays.
    static const QRegularExpression re(QStringLiteral(R"(^<blockquote\b[^>]*>[\s\S]*?<\/blockquote>\s*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Lines of a text that starts with ">" after the quoted ones and the
// "In reply to" header; empty when nothing is left.
QString afterQuotedLines(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    qsizetype i = 0;
    while (i < lines.size() && lines[i].trimmed().startsWith(QLatin1Char('>')))
        ++i;
    while (i < lines.size()
           && (lines[i].trimmed().isEmpty() || lines[i].trimmed().toLower().startsWith(QLatin1String("in reply to "))))
        ++i;
    return i < lines.size() ? lines.mid(i).join(QLatin1Char('\n')).trimmed() : QString();
}

QString afterInReplyTo(const QString& text)
{
    static const QRegularExpression header(QStringLiteral(R"(^In reply to\s+<*@[^>\n]+>*\s*(?:\n[^\n]*\n*)*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // With a user id after the header, the text behind it is the answer; without one, the whole
    // first line is taken as the header and dropped.
    const auto match = header.match(text);
    if (match.hasMatch()) {
        const QString rest = text.mid(match.capturedEnd()).trimmed();
        if (!rest.isEmpty())
            return rest;
    } else if (const qsizetype newline = text.indexOf(QLatin1Char('\n')); newline >= 0) {
        const QString rest = text.mid(newline + 1).trimmed();
        if (!rest.isEmpty())
            return rest;
    }
    return {};
}

// Case-sensitive, so callers pass needles in the case of the text, here lower case.
bool containsAny(const QString& text, std::initializer_list<const char*> needles)
{
    return std::any_of(needles.begin(), needles.end(),
                       [&](const char* needle) { return text.contains(QLatin1String(needle)); });
}

} // namespace

QString cleanQuoteFallback(const QString& input)
{
    QString text = input.trimmed();
    if (text.isEmpty())
        return text;
    // Most texts carry no markup; the patterns run only where they can match.
    if (text.contains(u'<') && text.contains(QLatin1String("reply>"), Qt::CaseInsensitive))
        text = text.remove(replyBlock()).trimmed();
    if (text.startsWith(QLatin1String("<blockquote"), Qt::CaseInsensitive))
        text = text.replace(leadingBlockquote(), QString()).trimmed();
    if (text.startsWith(QLatin1Char('>'))) {
        // An empty rest means the message is nothing but a quote; it is then kept as it stands
        // rather than shown blank.
        if (const QString rest = afterQuotedLines(text); !rest.isEmpty())
            return rest;
    }
    if (text.startsWith(QLatin1String("in reply to "), Qt::CaseInsensitive)) {
        if (const QString rest = afterInReplyTo(text); !rest.isEmpty())
            return rest;
    }
    return text;
}

bool containsHtmlMarkup(const QString& text)
{
    // Open-ended prefixes also match tags with attributes, and "<b" covers "<blockquote" as well.
    // The space in "<a " keeps "<abbr" from matching as a link.
    static const char* const tags[] = {"<p",  "<div", "<span", "<b",  "<strong", "<i",  "<em",    "<u",    "<a ", "<br",
                                       "<h1", "<h2",  "<h3",   "<ul", "<ol",     "<li", "<table", "<code", "<pre"};
    return text.contains(QLatin1Char('<')) && std::any_of(std::begin(tags), std::end(tags), [&](const char* tag) {
               return text.contains(QLatin1String(tag), Qt::CaseInsensitive);
           });
}

QString formatNotificationBody(const QString& input)
{
    static const QRegularExpression blockquote(QStringLiteral(R"(<blockquote\b[^>]*>[\s\S]*?<\/blockquote>)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression spaces(QStringLiteral(R"(\s+)"));
    const QString fallback = QStringLiteral("Bạn có tin nhắn mới");
    if (input.isEmpty())
        return fallback;
    QString text = input;
    // Unlike cleanQuoteFallback, this drops blockquotes anywhere in the text, so a message holding
    // only a blockquote ends up as the fallback.
    text.remove(replyBlock()).remove(blockquote);
    // Whitespace is collapsed last because quote removal works by line: "> hi\nok" gives "ok", but
    // joined into "> hi ok" first it would all count as quoted.
    text = HtmlUnescapeUtil::stripTags(cleanQuoteFallback(text)).replace(spaces, QStringLiteral(" ")).trimmed();
    return text.isEmpty() ? fallback : text;
}

DecryptionFailureKind decryptionFailureKindFromContent(const Json& content)
{
    const QString code = json_fields::textOf(content, "error").trimmed().toUpper();
    const auto errorMessage = event_fields::stringMember(content, "error_message");
    // The body is read as an error text only for this msgtype, and only without an error_message;
    // otherwise it could be ordinary words.
    const bool badEncrypted = json_fields::textOf(content, "msgtype") == QLatin1String("m.bad.encrypted");
    const QString message =
        (errorMessage ? *errorMessage : badEncrypted ? json_fields::textOf(content, "body") : QString()).toLower();
    // Integrity is tested first, so it wins when code and message point to different kinds.
    if (code == QLatin1String("INVALID_MAC") || code == QLatin1String("INVALID_SIGNATURE")
        || code == QLatin1String("BAD_SIGNATURE")
        || containsAny(message, {"invalid mac", "invalidmac", "invalid signature", "invalidsignature", "bad signature"})
        || message == QLatin1String("the secure channel with the sender was corrupted."))
        return DecryptionFailureKind::integrityFailure;
    if (code == QLatin1String("UNKNOWN_MESSAGE_INDEX")
        || containsAny(message, {"unknown message index", "unknownmessageindex"}))
        return DecryptionFailureKind::earlierIndex;
    if (code == QLatin1String("UNKNOWN_INBOUND_SESSION_ID") || code == QLatin1String("UNKNOWN_INBOUND_SESSION")
        || message.trimmed() == QLatin1String("the sender has not sent us the session key."))
        return DecryptionFailureKind::missingKey;
    return DecryptionFailureKind::unknown;
}

} // namespace tessaly::core
