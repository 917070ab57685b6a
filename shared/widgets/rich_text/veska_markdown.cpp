/*
 * Tests a message body for Markdown with one regular expression and rewrites Markdown as HTML
 * through a fixed chain of replacements. Code is swapped for placeholders before the escaping and
 * put back near the end, so the rules in between never see it. The block rules need real newlines,
 * which is why these turn into br tags in the very last step. Moving a step changes what the later
 * ones can match.
 */
#include "core/utils/html_unescape_util.h"
#include "shared/widgets/rich_text/regex_replace.h"
#include "shared/widgets/rich_text/veska_mention_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace tessaly::widgets {
namespace {

using Pattern = QRegularExpression;

// The ampersand goes first: replaced last, it would turn the "&lt;" made from "<" into "&amp;lt;".
// Quotes stay as they are, so text bound for an attribute needs quotedHref as well.
QString escapeHtml(QString text)
{
    return text.replace(u'&', QLatin1String("&amp;"))
        .replace(u'<', QLatin1String("&lt;"))
        .replace(u'>', QLatin1String("&gt;"));
}

// Code is taken out first so no later step touches it.
QString holdCode(const QString& text, const Pattern& pattern, const QString& word, QStringList& held)
{
    return replaceEach(text, pattern, [&](const QRegularExpressionMatch& m) {
        held << m.captured(1);
        // The first fenced block becomes NUL, CODEBLOCK0, NUL. The closing NUL ends the index, so
        // restoring entry 1 cannot hit the start of entry 10.
        return QStringLiteral("%1%2%3%1").arg(QChar(0), word).arg(held.size() - 1);
    });
}

QString restoreCode(QString text, const QString& word, const QStringList& held, const QString& tag)
{
    // Held text missed the escaping in markdownToHtml and gets it here. Tag and code go into one
    // arg call, so a "%1" inside the code is not taken for a place marker.
    for (qsizetype i = 0; i < held.size(); ++i)
        text.replace(QStringLiteral("%1%2%3%1").arg(QChar(0), word).arg(i),
                     QStringLiteral("<%1>%2</%1>").arg(tag, escapeHtml(held[i])));
    return text;
}

// A link address goes into a double-quoted attribute: quotes must not end it.
QString quotedHref(QString url)
{
    return url.replace(u'"', QLatin1String("%22")).replace(u'\'', QLatin1String("%27"));
}

} // namespace

// A hit only says that conversion is worth trying: "2*3*4" matches here, yet the italic rule in
// markdownToHtml leaves it as it is.
bool VeskaMentionText::hasMarkdownSyntax(const QString& body)
{
    static const Pattern probe(QStringLiteral(
        "(\\*\\*[^*\\n]+\\*\\*)|(__[^_\\n]+__)|(\\*[^*\\n]+\\*)|(~~[^~\\n]+~~)|(`[^`\\n]+`)|(```[\\s\\S]+```)"
        "|(^|\\n)\\s*(>\\s+\\S)|(^|\\n)\\s*[-*]\\s+\\S|(^|\\n)#{1,6}\\s+\\S"
        "|(\\[[^\\]\\n]+\\]\\((?:https?:\\/\\/|mailto:)[^)\\s]+\\))"));
    return !body.isEmpty() && probe.match(body).hasMatch();
}

QString VeskaMentionText::markdownToHtml(const QString& markdown)
{
    static const Pattern fenced(QStringLiteral("```(?:[a-zA-Z0-9_+-]*)\\n?([\\s\\S]*?)```"));
    static const Pattern inlineCode(QStringLiteral("`([^`\\n]+)`"));
    // Looks for "&gt;" because the text is already escaped when this runs.
    static const Pattern quote(QStringLiteral("(^|\\n)\\s*&gt;\\s?(.*)"));
    static const Pattern heading(QStringLiteral("(^|\\n)(#{1,6})\\s+([^\\n]+)"));
    static const Pattern listItem(QStringLiteral("(^|\\n)\\s*[-*]\\s+([^\\n]+)"));
    static const Pattern link(QStringLiteral("\\[([^\\]\\n]+)\\]\\(((?:https?:\\/\\/|mailto:)[^)\\s]+)\\)"));
    static const Pattern boldStars(QStringLiteral("\\*\\*([^*\\n]+)\\*\\*"));
    static const Pattern boldUnderscores(QStringLiteral("__([^_\\n]+)__"));
    // The lookarounds keep marks inside words literal: "2*3*4" here and "snake_case_name" in the
    // underscore rule below.
    static const Pattern italicStar(QStringLiteral("(?<![\\w*])\\*([^*\\n]+)\\*(?![\\w*])"));
    static const Pattern italicUnderscore(QStringLiteral("(?<![\\w_])_([^_\\n]+)_(?![\\w_])"));
    static const Pattern strike(QStringLiteral("~~([^~\\n]+)~~"));
    static const QString blockWord = QStringLiteral("CODEBLOCK");
    static const QString inlineWord = QStringLiteral("INLINECODE");

    QStringList blocks;
    QStringList inlines;
    QString html = core::HtmlUnescapeUtil::unescape(markdown);
    // Fenced blocks go before inline code, whose pattern would otherwise match the inner backticks
    // of "```a```".
    html = holdCode(html, fenced, blockWord, blocks);
    html = holdCode(html, inlineCode, inlineWord, inlines);
    html = escapeHtml(html);
    html.replace(quote, QStringLiteral("\\1<blockquote>\\2</blockquote>"));
    html = replaceEach(html, heading, [](const QRegularExpressionMatch& m) {
        const QString level = QString::number(m.capturedLength(2));
        return QStringLiteral("%1<h%2>%3</h%2>").arg(m.captured(1), level, m.captured(3));
    });
    // Must precede the italic rules: in "* a * b" the bullet would otherwise pair with the second
    // star.
    html.replace(listItem, QStringLiteral("\\1<li>\\2</li>"));
    html = replaceEach(html, link, [](const QRegularExpressionMatch& m) {
        return QStringLiteral("<a href=\"%1\">%2</a>").arg(quotedHref(m.captured(2)), m.captured(1));
    });
    // Bold before italic lets them nest: "***x***" becomes "*<b>x</b>*" and then
    // "<i><b>x</b></i>".
    html.replace(boldStars, QStringLiteral("<b>\\1</b>"));
    html.replace(boldUnderscores, QStringLiteral("<b>\\1</b>"));
    html.replace(italicStar, QStringLiteral("<i>\\1</i>"));
    html.replace(italicUnderscore, QStringLiteral("<i>\\1</i>"));
    html.replace(strike, QStringLiteral("<del>\\1</del>"));
    // Reverse of the holding order: an inline span may hold a block's placeholder, which reappears
    // here and is filled by the next line.
    html = restoreCode(html, inlineWord, inlines, QStringLiteral("code"));
    html = restoreCode(html, blockWord, blocks, QStringLiteral("pre"));
    return html.replace(u'\n', QLatin1String("<br>"));
}

} // namespace tessaly::widgets
