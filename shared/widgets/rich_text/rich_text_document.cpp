/*
 * Converts a span tree into a QTextDocument and answers questions about the result: line
 * rectangles, tap targets and the room for embedded views. setContent rebuilds the text along with
 * two side tables, one of tap targets and one of embeds, and the character formats carry indexes
 * into them. layout must follow, since it sets the width and then records where the embeds landed.
 * The embeds' sizes are read through the text-object callback while Qt lays out the text.
 */
#include "shared/widgets/rich_text/rich_text_document.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPicture>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace tessaly::widgets {
namespace {

constexpr int kEmbedObject = QTextFormat::UserObject + 1;
constexpr int kEmbedIndex = QTextFormat::UserProperty + 1;
// Style sizes are logical pixels; the document measures in points at 96 dpi.
constexpr double kPointsPerPixel = 0.75;

QString familyOf(const QString& family)
{
    if (family == QLatin1String("monospace"))
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return family;
}

// Unset fields leave the format alone, which is how a child span keeps what it inherited.
void applyStyle(QTextCharFormat& format, const SpanStyle& style)
{
    if (style.color)
        format.setForeground(*style.color);
    if (style.background)
        format.setBackground(*style.background);
    if (style.weight)
        format.setFontWeight(*style.weight);
    if (style.italic)
        format.setFontItalic(*style.italic);
    if (style.size)
        format.setFontPointSize(*style.size * kPointsPerPixel);
    if (style.letterSpacing) {
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(*style.letterSpacing);
    }
    if (style.family)
        format.setFontFamilies(QStringList{familyOf(*style.family)});
    // Both flags are written each time, so a child's decoration replaces the inherited one instead
    // of adding to it.
    if (style.decoration) {
        const TextDecoration d = *style.decoration;
        format.setFontUnderline(d == TextDecoration::underline || d == TextDecoration::underlineLineThrough);
        format.setFontStrikeOut(d == TextDecoration::lineThrough || d == TextDecoration::underlineLineThrough);
    }
    if (style.decorationColor)
        format.setUnderlineColor(*style.decorationColor);
}

} // namespace

RichTextDocument::RichTextDocument()
{
    // Qt's default margin would shift the line rectangles and widen the natural width.
    document_.setDocumentMargin(0);
    document_.documentLayout()->registerHandler(kEmbedObject, this);
}

void RichTextDocument::setContent(const std::shared_ptr<const InlineSpan>& root, Qt::Alignment alignment)
{
    document_.clear();
    // Both tables are emptied with the text, because its formats refer to them by index and
    // numbering restarts at 0.
    anchors_.clear();
    embeds_.clear();
    if (!root)
        return;
    QTextCursor cursor(&document_);
    QTextBlockFormat block;
    block.setAlignment(alignment);
    if (root->style && root->style->height && root->style->size) {
        // Lines are `height` times the size apart, counted from the text;
        // an embedded view that is taller only adds its own height.
        QTextCharFormat rootFormat;
        rootFormat.setFont(document_.defaultFont());
        applyStyle(rootFormat, *root->style);
        const qreal natural = QFontMetricsF(rootFormat.font()).lineSpacing();
        // With size 16 and height 1.5 the target is 24; if the font's natural spacing is 19, 5 is
        // added between lines. A target below the natural spacing gives 0.
        block.setLineHeight(std::max(0.0, *root->style->height * *root->style->size - natural),
                            QTextBlockFormat::LineDistanceHeight);
    }
    cursor.setBlockFormat(block);
    cursor.beginEditBlock();
    append(cursor, *root, QTextCharFormat());
    cursor.endEditBlock();
}

// Walks depth first, a span's own text before its children. The format is copied at each level, so
// a style or tap on one span doesn't reach its siblings. An embed ends the walk for its span:
// style, tap and children are not looked at.
void RichTextDocument::append(QTextCursor& cursor, const InlineSpan& span, const QTextCharFormat& inherited)
{
    QTextCharFormat format = inherited;
    if (span.embed) {
        format.setObjectType(kEmbedObject);
        format.setProperty(kEmbedIndex, int(embeds_.size()));
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        format.setAnchor(false);
        embeds_.push_back({.view = span.embed, .position = cursor.position()});
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
        return;
    }
    if (span.style)
        applyStyle(format, *span.style);
    if (span.onTap) {
        format.setAnchor(true);
        // The href is just an index into anchors_; a nested tap action replaces the outer one for
        // its own subtree.
        format.setAnchorHref(QString::number(anchors_.size()));
        anchors_.push_back({*span.onTap, span.cursor});
    }
    if (span.text && !span.text->isEmpty())
        cursor.insertText(*span.text, format);
    for (const InlineSpan& child : span.children)
        append(cursor, child, format);
}

void RichTextDocument::layout(qreal width)
{
    document_.setTextWidth(width);
    placeEmbeds();
}

qreal RichTextDocument::naturalWidth()
{
    // Measures without wrapping, then puts the earlier width back.
    const qreal width = document_.textWidth();
    document_.setTextWidth(-1);
    const qreal natural = document_.idealWidth();
    document_.setTextWidth(width);
    return natural;
}

// The layout tells where objects go only while drawing: draw once, unseen.
void RichTextDocument::placeEmbeds()
{
    if (embeds_.empty())
        return;
    QPicture unseen;
    QPainter painter(&unseen);
    // Lets drawObject tell this pass from a real paint.
    placing_ = true;
    document_.documentLayout()->draw(&painter, QAbstractTextDocumentLayout::PaintContext());
    placing_ = false;
}

std::vector<LaidOutLine> RichTextDocument::lines() const
{
    std::vector<LaidOutLine> out;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        const QPointF origin = document_.documentLayout()->blockBoundingRect(block).topLeft();
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            out.push_back({block, i, layout->lineAt(i).rect().translated(origin)});
    }
    return out;
}

// The pointer leads into anchors_ and holds only until the next setContent. Text without an anchor
// yields an empty href, which fails to parse and gives null.
const RichTextDocument::Anchor* RichTextDocument::anchorAt(const QPointF& point) const
{
    bool ok = false;
    const auto index = document_.documentLayout()->anchorAt(point).toULongLong(&ok);
    return ok && index < anchors_.size() ? &anchors_[index] : nullptr;
}

std::optional<TapAction> RichTextDocument::actionAt(const QPointF& point) const
{
    const Anchor* anchor = anchorAt(point);
    return anchor ? std::optional(anchor->action) : std::nullopt;
}

MouseCursor RichTextDocument::cursorAt(const QPointF& point) const
{
    const Anchor* anchor = anchorAt(point);
    return anchor ? anchor->cursor : MouseCursor::basic;
}

QSizeF RichTextDocument::intrinsicSize(QTextDocument*, int, const QTextFormat& format)
{
    const auto index = std::size_t(format.property(kEmbedIndex).toInt());
    return index < embeds_.size() ? embeds_[index].size : QSizeF();
}

// Stores the rectangle only and paints nothing.
void RichTextDocument::drawObject(QPainter*, const QRectF& rect, QTextDocument*, int, const QTextFormat& format)
{
    const auto index = std::size_t(format.property(kEmbedIndex).toInt());
    if (placing_ && index < embeds_.size())
        embeds_[index].rect = rect;
}

} // namespace tessaly::widgets
