/*
 * Builds rich text spans, layers their styles and flattens a span tree to plain text. The text
 * comes out in reading order, a span's own text before that of its children.
 */
#include "shared/widgets/rich_text/inline_span.h"


namespace tessaly::widgets {
namespace {

// An unset source leaves the target as it was, which is how inheritance works in merged.
template <class T>
void take(std::optional<T>& into, const std::optional<T>& from)
{
    if (from)
        into = from;
}

} // namespace

SpanStyle SpanStyle::merged(const SpanStyle& over) const
{
    // Starts from this style: weight 400 and italic, merged with weight 700 alone, gives weight
    // 700 and still italic.
    SpanStyle out = *this;
    take(out.color, over.color);
    take(out.background, over.background);
    take(out.weight, over.weight);
    take(out.italic, over.italic);
    take(out.size, over.size);
    take(out.height, over.height);
    take(out.letterSpacing, over.letterSpacing);
    take(out.family, over.family);
    take(out.decoration, over.decoration);
    take(out.decorationColor, over.decorationColor);
    return out;
}

void InlineSpan::appendPlainText(QString& out) const
{
    // An embedded view stands for one character, and the span's text and children are then not
    // read.
    if (embed) {
        out += QChar(QChar::ObjectReplacementCharacter);
        return;
    }
    if (text)
        out += *text;
    for (const InlineSpan& child : children)
        child.appendPlainText(out);
}

QString InlineSpan::plainText() const
{
    QString out;
    appendPlainText(out);
    return out;
}

InlineSpan InlineSpan::textSpan(QString text, std::optional<SpanStyle> style)
{
    InlineSpan span;
    span.text = std::move(text);
    span.style = std::move(style);
    return span;
}

InlineSpan InlineSpan::embedded(EmbeddedView view)
{
    InlineSpan span;
    // Copies of the span share this one view, which is const so that none can change it for the
    // others.
    span.embed = std::make_shared<const EmbeddedView>(std::move(view));
    return span;
}

} // namespace tessaly::widgets
