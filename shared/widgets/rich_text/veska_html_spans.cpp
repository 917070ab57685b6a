/*
 * Turns message HTML into inline spans. buildHtmlSpans cleans the input, takes out the tables and
 * passes each stretch between them to parseNonTableHtmlSegment, which feeds text and tags in turn
 * to a SegmentParser. Tags change the parser's counters, colours and link, and text reads them to
 * style what it appends. Each stretch gets a new parser, so formatting left open before a table
 * does not continue after it. Everything lands in one output list, whose end addLineBreak inspects
 * to decide how many newlines are needed.
 */
#include "core/utils/display_name_sanitizer.h"
#include "core/utils/html_unescape_util.h"
#include "shared/widgets/rich_text/link_policy.h"
#include "shared/widgets/rich_text/regex_replace.h"
#include "shared/widgets/rich_text/veska_mention_text.h"
#include "shared/widgets/rich_text/veska_span_builder.h"

#include <QRegularExpression>
#include <algorithm>

namespace tessaly::widgets {
namespace {

using Pattern = QRegularExpression;

// The state of one stretch of HTML outside tables.
class SegmentParser {
public:
    // Keeps references to its arguments, the output list included, so it must not outlive them.
    SegmentParser(const VeskaSpanBuilder& builder, const SpanTheme& theme, const QColor& body,
                  const Participants& participants, const std::vector<WrittenName>& names, InlineSpans& out)
        : builder_(builder), theme_(theme), body_(body), participants_(participants), names_(names), out_(out)
    {
    }

    void tag(const QString& name, bool closing, const QString& attributes);
    void text(const QString& raw);

private:
    // Closing tags never take a counter below 0.
    static void count(int& counter, bool closing) { counter = closing ? std::max(0, counter - 1) : counter + 1; }
    void marker(const QString& text, const QColor& color, int weight = 700);
    QColor color() const;
    SpanStyle style() const;
    std::optional<QColor> tagColor(const QString& attributes) const;

    const VeskaSpanBuilder& builder_;
    const SpanTheme& theme_;
    const QColor& body_;
    const Participants& participants_;
    const std::vector<WrittenName>& names_;
    InlineSpans& out_;
    // Depths rather than flags: with b and strong both open, closing one leaves the text bold.
    int bold_ = 0;
    int italic_ = 0;
    int underline_ = 0;
    int strike_ = 0;
    int code_ = 0;
    int quote_ = 0;
    // Not a depth but the current level, 1 to 4, or 0 outside headings.
    int heading_ = 0;
    // The innermost colour is last and wins.
    std::vector<QColor> colors_;
    std::optional<QString> link_;
};

void SegmentParser::marker(const QString& text, const QColor& color, int weight)
{
    out_.push_back(InlineSpan::textSpan(text, SpanStyle{.color = color, .weight = weight}));
}

std::optional<QColor> SegmentParser::tagColor(const QString& attributes) const
{
    static const Pattern styleColor(QStringLiteral("color:\\s*(#[0-9a-fA-F]{3,8}|[a-zA-Z]+)"), kAnyCase);
    static const Pattern attributeColor(QStringLiteral("color=[\"\\x27](#[0-9a-fA-F]{3,8}|[a-zA-Z]+)[\"\\x27]"),
                                        kAnyCase);
    // A colour in the style is tried first, so it beats a color attribute on the same tag.
    auto match = styleColor.match(attributes);
    if (!match.hasMatch())
        match = attributeColor.match(attributes);
    return match.hasMatch() ? VeskaSpanBuilder::parseHtmlColor(match.captured(1), theme_.dark) : std::nullopt;
}

void SegmentParser::tag(const QString& name, bool closing, const QString& attributes)
{
    static const Pattern href(QStringLiteral("href=[\"\\x27]([^\"\\x27]+)[\"\\x27]"));
    const QColor accent = theme_.primary;
    if (name == QLatin1String("b") || name == QLatin1String("strong")) {
        count(bold_, closing);
    } else if (name == QLatin1String("i") || name == QLatin1String("em")) {
        count(italic_, closing);
    } else if (name == QLatin1String("u")) {
        count(underline_, closing);
    } else if (name == QLatin1String("del") || name == QLatin1String("s") || name == QLatin1String("strike")) {
        count(strike_, closing);
    } else if (name == QLatin1String("code") || name == QLatin1String("pre")) {
        count(code_, closing);
    } else if (name == QLatin1String("blockquote")) {
        count(quote_, closing);
        // The bar is drawn once, at the start of the quote. Until the closing tag, style() makes
        // the text italic through quote_.
        if (!closing) {
            VeskaSpanBuilder::addLineBreak(out_, 1);
            marker(QStringLiteral("\u258D "), theme_.dark ? rgb(0xFF3B82F6) : accent);
        }
    } else if (name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6') {
        // h4 to h6 share level 4, and a closing heading tag of any level ends the heading.
        heading_ = closing ? 0 : std::min(name[1].unicode() - u'0', 4);
        // Two newlines leave an empty line above the heading; one after it starts the following
        // text on a new line.
        VeskaSpanBuilder::addLineBreak(out_, closing ? 1 : 2);
    } else if (name == QLatin1String("p") || name == QLatin1String("div")) {
        // Runs for opening and closing tags alike. Since addLineBreak only tops up, a closing p
        // followed by an opening one still gives a single newline.
        VeskaSpanBuilder::addLineBreak(out_, 1);
    } else if (name == QLatin1String("ul") || name == QLatin1String("ol") || name == QLatin1String("br")) {
        if (!closing)
            VeskaSpanBuilder::addLineBreak(out_, 1);
    } else if (name == QLatin1String("li")) {
        VeskaSpanBuilder::addLineBreak(out_, 1);
        if (!closing)
            marker(QStringLiteral("\u2022 "), theme_.dark ? rgb(0xFF60A5FA) : accent);
    } else if (name == QLatin1String("hr")) {
        if (!closing) {
            VeskaSpanBuilder::addLineBreak(out_, 1);
            // The newline is part of the rule's own span, so a following addLineBreak counts it
            // and adds no second one.
            out_.push_back(InlineSpan::textSpan(QString(14, QChar(0x2500)) + u'\n',
                                                SpanStyle{.color = theme_.dark ? rgb(0x3DFFFFFF) : rgb(0xFFE0E0E0)}));
        }
    } else if (name == QLatin1String("span") || name == QLatin1String("font")) {
        if (closing && !colors_.empty())
            colors_.pop_back();
        else if (!closing)
            if (const auto color = tagColor(attributes))
                colors_.push_back(*color);
    } else if (name == QLatin1String("a")) {
        // A target that isOpenableLinkTarget refuses is not stored, so outside another link its
        // text is built like ordinary text.
        const auto target = href.match(attributes);
        if (closing)
            link_.reset();
        else if (target.hasMatch() && isOpenableLinkTarget(target.captured(1)))
            link_ = target.captured(1);
    }
}

// From strongest to weakest: a colour set by a tag, then heading, code and body. Code inside a
// heading therefore takes the heading's colour.
QColor SegmentParser::color() const
{
    if (!colors_.empty())
        return colors_.back();
    if (heading_ > 0)
        return theme_.dark ? rgb(0xFF93C5FD) : rgb(0xFF003366);
    if (code_ > 0)
        return theme_.dark ? rgb(0xFFF472B6) : rgb(0xFFC026D3);
    return body_;
}

SpanStyle SegmentParser::style() const
{
    // A heading decides size and line height even around code, while code still adds its font and
    // background. Code in an h2 is monospace at 15.5 with height 1.4.
    const bool inHeading = heading_ > 0;
    const bool inCode = code_ > 0;
    SpanStyle style{
        .color = color(), .weight = inHeading || bold_ > 0 ? 700 : 400, .italic = italic_ > 0 || quote_ > 0};
    if (inHeading)
        style.size = heading_ == 1 ? 17 : (heading_ == 2 ? 15.5 : 14.5);
    else if (inCode)
        style.size = 13.5;
    if (inCode) {
        style.family = QStringLiteral("monospace");
        style.background = theme_.dark ? rgb(0x1AFFFFFF) : rgb(0xFFF1F5F9);
    }
    if (inHeading)
        style.height = 1.4;
    else if (inCode)
        style.height = 1.35;
    const bool underlined = underline_ > 0 || link_.has_value();
    // There is one decoration value, so strike-through and underline together need the combined
    // one. A link counts as underlined.
    if (strike_ > 0)
        style.decoration = underlined ? TextDecoration::underlineLineThrough : TextDecoration::lineThrough;
    else
        style.decoration = underlined ? TextDecoration::underline : TextDecoration::none;
    style.decorationColor = link_ ? theme_.link : *style.color;
    return style;
}

void SegmentParser::text(const QString& raw)
{
    // Two tags in a row leave an empty stretch between them.
    if (raw.isEmpty())
        return;
    // Unescaped only after the tags were split off, so an escaped angle bracket shows up as a
    // character and does not start a tag.
    const QString text = core::HtmlUnescapeUtil::unescape(raw);
    const SpanStyle segment = style();
    if (!link_) {
        for (InlineSpan& span : builder_.buildSpans(theme_, *segment.color, participants_, names_, text)) {
            // Only plain leaf text takes the segment's style; embedded, nested or tappable spans
            // stay as buildSpans made them.
            if (!span.isEmbedded() && span.children.empty() && !span.onTap)
                span.style = span.style.value_or(segment).merged(segment);
            out_.push_back(std::move(span));
        }
        return;
    }
    // Only permalinks to a user, whose id starts with an at sign, become pills. Others go on as
    // normal links.
    if (const auto userId = matrixPermalinkId(*link_); userId && userId->startsWith(u'@')) {
        const auto member = builder_.findMember(*userId, participants_);
        const QString trimmed = text.trimmed();
        // The written link text is kept as the name unless it is a raw id or invalid; then the
        // name is resolved from the member and the id.
        const QString name = core::DisplayNameSanitizer::isRawOrInvalid(trimmed)
                                 ? VeskaSpanBuilder::resolveMemberName(member, *userId)
                                 : trimmed;
        out_.push_back(VeskaSpanBuilder::buildMentionPillSpan(member ? member->avatarUrl : std::nullopt, theme_, false,
                                                              name, *userId));
        return;
    }
    SpanStyle linkStyle = segment;
    // The link colour replaces any colour from the surrounding tags, while weight, size and
    // decoration stay.
    linkStyle.color = theme_.link;
    InlineSpan span = InlineSpan::textSpan(text, linkStyle);
    span.onTap = linkTapAction(*link_);
    span.cursor = MouseCursor::click;
    out_.push_back(std::move(span));
}

} // namespace

InlineSpans VeskaSpanBuilder::buildHtmlSpans(const SpanTheme& theme, const QColor& body,
                                             const Participants& participants, const QString& html) const
{
    // The lazy group stops at the first closing tag, so two tables in one message are two matches,
    // and it also runs across newlines.
    static const Pattern table(QStringLiteral("<table\\b[^>]*>([\\s\\S]*?)<\\/table>"), kAnyCase);
    const QString clean = VeskaMentionText::sanitizeHtml(html);
    // Worked out once and shared by all the stretches.
    const std::vector<WrittenName> names = writtenNames(participants);
    InlineSpans out;
    qsizetype last = 0;
    for (auto it = table.globalMatch(clean); it.hasNext();) {
        const auto match = it.next();
        parseNonTableHtmlSegment(theme, body, participants, names, clean.mid(last, match.capturedStart() - last), out);
        // When nothing can be built, the table is left out, along with the line breaks around it.
        if (auto built = buildTable(theme, body, participants, match.captured(1))) {
            addLineBreak(out, 1);
            out.push_back(std::move(*built));
            addLineBreak(out, 1);
        }
        last = match.capturedEnd();
    }
    // The text after the last table, or the whole message when it has none.
    parseNonTableHtmlSegment(theme, body, participants, names, clean.mid(last), out);
    return out;
}

void VeskaSpanBuilder::parseNonTableHtmlSegment(const SpanTheme& theme, const QColor& body,
                                                const Participants& participants,
                                                const std::vector<WrittenName>& names, const QString& segment,
                                                InlineSpans& out) const
{
    static const Pattern tag(QStringLiteral("<(\\/)?([a-zA-Z0-9]+)([^>]*)>"));
    SegmentParser parser(*this, theme, body, participants, names, out);
    qsizetype last = 0;
    for (auto it = tag.globalMatch(segment); it.hasNext();) {
        const auto match = it.next();
        // The text before a tag goes first, so it is styled by the state the tag has yet to
        // change. For "a", a b tag and "c", "a" comes out at normal weight and "c" bold.
        parser.text(segment.mid(last, match.capturedStart() - last));
        parser.tag(match.captured(2).toLower(), match.capturedLength(1) > 0, match.captured(3));
        last = match.capturedEnd();
    }
    parser.text(segment.mid(last));
}

// Makes sure the output ends in at least count newlines, rather than adding that many. If the last
// span is "a" plus one newline, a count of 2 adds one and a count of 1 adds none. Empty output
// stays empty, so a message does not begin with a blank line.
void VeskaSpanBuilder::addLineBreak(InlineSpans& out, int count)
{
    if (out.empty())
        return;
    int present = 0;
    for (auto it = out.rbegin(); it != out.rend(); ++it) {
        // Newlines before an embedded view do not count, since the view itself comes last.
        if (it->isEmbedded() || !it->text)
            break;
        // Empty spans are invisible, so the search goes on to the one before.
        if (it->text->isEmpty())
            continue;
        for (auto c = it->text->crbegin(); c != it->text->crend() && *c == u'\n'; ++c)
            ++present;
        break;
    }
    if (present < count)
        out.push_back(InlineSpan::textSpan(QString(count - present, u'\n')));
}

// Gives no colour for values it can't read, and the caller then leaves the current colour alone.
std::optional<QColor> VeskaSpanBuilder::parseHtmlColor(const QString& value, bool dark)
{
    const QString v = value.trimmed().toLower();
    if (v.startsWith(u'#')) {
        QString digits = v.mid(1);
        // Doubles each digit of the short form: "1af" becomes "11aaff".
        if (digits.size() == 3)
            digits = QString(2, digits[0]) + QString(2, digits[1]) + QString(2, digits[2]);
        static const Pattern sixDigits(QStringLiteral("^[0-9a-f]{6}\\z"));
        // tagColor lets 3 to 8 digits through, but only 3 and 6 are accepted here.
        if (!sixDigits.match(digits).hasMatch())
            return std::nullopt;
        const uint number = digits.toUInt(nullptr, 16);
        // Very dark colours would vanish on a dark background: 1a1a1a lies below 222222 and
        // becomes light blue.
        if (dark && number < 0x222222)
            return rgb(0xFF93C5FD);
        if (dark && (digits.startsWith(QLatin1String("cc")) || digits.startsWith(QLatin1String("ee"))
                     || digits.startsWith(QLatin1String("ff00"))))
            return rgb(0xFFF87171);
        // The six digits carry no alpha, so the top byte is set to make the colour opaque.
        return rgb(0xFF000000 + number);
    }
    struct Named {
        QLatin1String name;
        QRgb dark;
        QRgb light;
    };
    // Names outside this table give no colour. The value was lowercased above, so "Red" matches
    // too.
    static const Named named[] = {{QLatin1String("red"), 0xFFF87171, 0xFFDC2626},
                                  {QLatin1String("blue"), 0xFF60A5FA, 0xFF2563EB},
                                  {QLatin1String("green"), 0xFF4ADE80, 0xFF16A34A},
                                  {QLatin1String("orange"), 0xFFF59E0B, 0xFFF59E0B}};
    for (const Named& n : named) {
        if (v == n.name)
            return rgb(dark ? n.dark : n.light);
    }
    return std::nullopt;
}

} // namespace tessaly::widgets
