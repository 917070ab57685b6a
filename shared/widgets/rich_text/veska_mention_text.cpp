/*
 * Recognises HTML bodies by a list of marker strings and reduces HTML to what the rich text may
 * show. The reduction works on text with regular expressions, without a parse tree: whole elements
 * are removed first, then the attributes of the remaining tags are filtered one by one, and last
 * the whitespace and stray closing tags at the edges are tidied. The attribute filter leaves the
 * verdict on link targets to isOpenableLinkTarget.
 */
#include "shared/widgets/rich_text/veska_mention_text.h"

#include "shared/widgets/rich_text/link_policy.h"
#include "shared/widgets/rich_text/regex_replace.h"

#include <QRegularExpression>
#include <array>

namespace tessaly::widgets {
namespace {

using Pattern = QRegularExpression;

// One attribute of a tag: its name and its value, quoted or bare.
const Pattern& attributePattern()
{
    // For ' href="x"' group 1 is the name, group 2 the value with its quotes, and the whole match
    // includes the leading space. A name cannot contain "/", so the slash of a self-closing tag is
    // never taken for an attribute.
    static const Pattern attribute(QStringLiteral("\\s*([^\\s\"'>/=]+)(?:\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+))?"));
    return attribute;
}

// True means the attribute is dropped. Names are compared in lower case, and every name that
// begins with "on" goes, whatever its value.
bool isHostileAttribute(const QString& name, QString value)
{
    const QString lower = name.toLower();
    if (lower.startsWith(QLatin1String("on")))
        return true;
    // The span parser reads "href=" wherever it stands, so "data-href" counts too.
    if (!lower.endsWith(QLatin1String("href")))
        return false;
    // The pattern keeps the quotes in the value, but the link check needs the bare address. A bare
    // value passes through unchanged.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\''))
        value = value.mid(1, value.size() - 2);
    return !isOpenableLinkTarget(value);
}

// Keeps a tag's attributes except event handlers and links that may not leave the app.
QString cleanTag(const QRegularExpressionMatch& tag)
{
    const QString attributes = tag.captured(2);
    QString kept;
    for (auto it = attributePattern().globalMatch(attributes); it.hasNext();) {
        const auto attribute = it.next();
        if (!isHostileAttribute(attribute.captured(1), attribute.captured(2)))
            kept += attribute.captured(0);
    }
    // The attribute loop skips the closing slash, so it is added back: "<br />" comes out as
    // "<br/>".
    const QString rest = attributes.trimmed().endsWith(u'/') ? QStringLiteral("/") : QString();
    // One arg call for all three parts matters: kept may contain "%20", which a chained call could
    // read as a place marker.
    return QStringLiteral("<%1%2%3>").arg(tag.captured(1), kept, rest);
}

QString cleanTags(const QString& html)
{
    // Needs whitespace after the tag name, so closing tags and tags without attributes pass
    // through untouched.
    static const Pattern tag(QStringLiteral("<([a-zA-Z][a-zA-Z0-9]*)(\\s[^>]*)>"));
    return replaceEach(html, tag, cleanTag);
}

} // namespace

bool VeskaMentionText::isHtml(const QString& body)
{
    // Markers end in ">" or a space where the bare prefix would catch longer names: "<b" alone
    // would also match "<button". They must be lower case, since they are compared with the
    // lowered body.
    static const std::array<QLatin1String, 39> markers{
        QLatin1String("<!doctype"), QLatin1String("<!--"),    QLatin1String("<html"),   QLatin1String("<head"),
        QLatin1String("<body"),     QLatin1String("<style"),  QLatin1String("<script"), QLatin1String("<h1"),
        QLatin1String("<h2"),       QLatin1String("<h3"),     QLatin1String("<h4"),     QLatin1String("<h5"),
        QLatin1String("<h6"),       QLatin1String("<p>"),     QLatin1String("<p "),     QLatin1String("<ul>"),
        QLatin1String("<ul "),      QLatin1String("<ol>"),    QLatin1String("<ol "),    QLatin1String("<li>"),
        QLatin1String("<li "),      QLatin1String("<span"),   QLatin1String("<b "),     QLatin1String("<b>"),
        QLatin1String("<strong>"),  QLatin1String("<i>"),     QLatin1String("<em>"),    QLatin1String("</div>"),
        QLatin1String("<div "),     QLatin1String("<a "),     QLatin1String("<br"),     QLatin1String("<table"),
        QLatin1String("<blockquote"), QLatin1String("<code"), QLatin1String("<pre"),    QLatin1String("<del>"),
        QLatin1String("<s>"),       QLatin1String("<u>"),     QLatin1String("<font")};
    const QString lower = body.toLower();
    for (const QLatin1String& marker : markers) {
        if (lower.contains(marker))
            return true;
    }
    return false;
}

QString VeskaMentionText::sanitizeHtml(const QString& html)
{
    // The patterns run in this order. Paired script elements must go before the lone tags, or only
    // the tags would vanish and the script's code would stay behind as text.
    static const std::array<Pattern, 9> dropped{
        Pattern(QStringLiteral("<(?:mx_reply|mx-reply)>[\\s\\S]*?<\\/(?:mx_reply|mx-reply)>"), kAnyCase),
        Pattern(QStringLiteral("<!DOCTYPE[\\s\\S]*?>"), kAnyCase),
        Pattern(QStringLiteral("<!--[\\s\\S]*?-->")),
        Pattern(QStringLiteral("<head[\\s\\S]*?<\\/head>"), kAnyCase),
        Pattern(QStringLiteral("<style[\\s\\S]*?<\\/style>"), kAnyCase),
        Pattern(QStringLiteral("<script[\\s\\S]*?<\\/script>"), kAnyCase),
        // A script tag left without its pair is dropped too.
        Pattern(QStringLiteral("<\\/?script\\b[^>]*>"), kAnyCase),
        Pattern(QStringLiteral("<(?:meta|link|base)[^>]*>"), kAnyCase),
        Pattern(QStringLiteral("<\\/?(?:html|body)[^>]*>"), kAnyCase)};
    // Only whitespace that contains a newline is removed between tags: "</li>", newline, "<li>"
    // closes up, while a single space between two tags stays.
    static const Pattern breaksBetweenTags(QStringLiteral(">\\s*\\n+\\s*<"));
    static const Pattern leadingClose(QStringLiteral("^<\\/(?:div|p|span|blockquote)>\\s*"));
    static const std::array<QLatin1String, 4> closes{QLatin1String("</div>"), QLatin1String("</p>"),
                                                     QLatin1String("</span>"), QLatin1String("</blockquote>")};

    QString out = html.trimmed();
    for (const Pattern& pattern : dropped)
        out.remove(pattern);
    out = cleanTags(out);
    out.replace(breaksBetweenTags, QStringLiteral("><"));
    const auto startsWithClose = [&out] {
        return std::any_of(closes.begin(), closes.end(), [&out](QLatin1String c) { return out.startsWith(c); });
    };
    // The anchor lets each pass take one tag, so "</div></p>x" needs two. The array closes and
    // leadingClose must name the same tags: one listed only in closes would make this loop
    // endless.
    while (startsWithClose())
        out.remove(leadingClose);
    // Trimmed again because the removals can expose whitespace at either end.
    return out.trimmed();
}

} // namespace tessaly::widgets
