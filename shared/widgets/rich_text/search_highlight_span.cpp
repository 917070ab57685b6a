/*
 * Copies a span tree with the search matches styled. The ranges are found in the plain text of the
 * whole tree, and the walk counts its way through that text with offset_, so a match that runs
 * across several spans is highlighted in each of them. The count starts at 0, so each Highlighter
 * serves one tree.
 */
#include "shared/widgets/rich_text/search_highlight_span.h"

#include "core/utils/message_search_text.h"

namespace tessaly::widgets {
namespace {

using core::SearchTextRange;

class Highlighter {
public:
    Highlighter(const QList<SearchTextRange>& ranges, SpanStyle highlight)
        : ranges_(ranges), highlight_(std::move(highlight))
    {
    }

    InlineSpan transform(const InlineSpan& span);

private:
    InlineSpan piece(const InlineSpan& source, QString text, bool matched) const;

    // Held by reference, so the list must outlive the highlighter.
    const QList<SearchTextRange>& ranges_;
    const SpanStyle highlight_;
    // Where the span being transformed starts in the tree's plain text.
    qsizetype offset_ = 0;
};

InlineSpan Highlighter::piece(const InlineSpan& source, QString text, bool matched) const
{
    // An unmatched piece has no style of its own; the source's style stays on the parent that
    // transform builds.
    InlineSpan piece = InlineSpan::textSpan(std::move(text), matched ? std::optional(highlight_) : std::nullopt);
    piece.onTap = source.onTap;
    piece.cursor = source.onTap ? MouseCursor::click : MouseCursor::basic;
    return piece;
}

InlineSpan Highlighter::transform(const InlineSpan& span)
{
    if (span.isEmbedded()) {
        // An embedded view counts as one character of the plain text.
        ++offset_;
        return span;
    }
    const QString text = span.text.value_or(QString());
    const qsizetype start = offset_;
    // Moved on before the children are visited, since their text follows this span's own.
    offset_ += text.size();
    InlineSpan out;
    out.style = span.style;
    out.onTap = span.onTap;
    out.cursor = span.cursor;
    qsizetype cursor = 0;
    for (const SearchTextRange& range : ranges_) {
        // Clips the match to this span. For "hello" starting at 10 and a match from 13 to 20, from
        // is 3 and to is 5: "hel" stays plain, "lo" is highlighted, and the rest falls to later
        // spans. The cursor relies on ranges that ascend without overlapping.
        const qsizetype from = std::max(range.start, start) - start;
        const qsizetype to = std::min(range.end, start + text.size()) - start;
        if (from >= to)
            continue;
        if (from > cursor)
            out.children.push_back(piece(span, text.mid(cursor, from - cursor), false));
        out.children.push_back(piece(span, text.mid(from, to - from), true));
        cursor = to;
    }
    if (cursor < text.size())
        out.children.push_back(piece(span, text.mid(cursor), false));
    // The original children come after the pieces, which keeps the reading order.
    for (const InlineSpan& child : span.children)
        out.children.push_back(transform(child));
    return out;
}

} // namespace

std::shared_ptr<const InlineSpan> highlightSearchSpan(std::shared_ptr<const InlineSpan> root,
                                                      const std::optional<QString>& query,
                                                      core::Brightness brightness)
{
    if (!root)
        return root;
    const QList<SearchTextRange> ranges = core::MessageSearchText::ranges(root->plainText(), query);
    if (ranges.isEmpty())
        return root;
    const bool dark = brightness == core::Brightness::dark;
    const SpanStyle highlight{.color = QColor::fromRgba(dark ? 0xFFFFF3C4 : 0xFF493200),
                              .background = QColor::fromRgba(dark ? 0xFF66501D : 0xFFFFE7A3),
                              .weight = 700};
    Highlighter highlighter(ranges, highlight);
    return std::make_shared<const InlineSpan>(highlighter.transform(*root));
}

} // namespace tessaly::widgets
