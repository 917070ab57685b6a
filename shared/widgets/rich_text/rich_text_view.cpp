/*
 * Lays out a span tree as a text document and paints it, optionally cut after a number of lines.
 * New content or alignment goes through rebuild, which refills the document and the embed model
 * and then calls relayout; a new width, line limit, fade setting or embed size needs only
 * relayout. That step stores the cut, the visible height and the embed places, and paint and
 * fadeAt only read them, so they are right only after a relayout. Mouse events turn into a
 * selection or a tap action, never both for the same press.
 */
#include "shared/widgets/rich_text/rich_text_view.h"

#include "core/services/spawn_task.h"
#include "core/theme/app_typography.h"
#include "shared/widgets/rich_text/link_launcher.h"
#include "shared/widgets/rich_text/mention_pill.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace tessaly::widgets {
namespace {

const QString kEllipsis = QStringLiteral("\u2026");
// The fade keeps the first 76 % of the shown text and then runs out.
constexpr qreal kFadeStart = 0.76;

// Only the font families come from the theme style here; its size and weight are not applied.
QFont defaultFont()
{
    const core::AppTextStyle style = core::AppTypography::bodyMedium();
    QFont font;
    QStringList families{style.family.value_or(QString())};
    families << style.fallback.value_or(QStringList());
    font.setFamilies(families);
    return font;
}

QTextCharFormat formatAtLineEnd(const LaidOutLine& line)
{
    const QTextLine text = line.block.layout()->lineAt(line.index);
    QTextCursor cursor(line.block);
    // Steps onto the line's last character and then past it, because charFormat describes the
    // character before the cursor. A line starting at 20 with 10 characters gives position 29,
    // moved to 30. The max covers an empty line, which would otherwise give a position before its
    // own start.
    cursor.setPosition(line.block.position() + std::max(text.textStart(), text.textStart() + text.textLength() - 1));
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return cursor.charFormat();
}

} // namespace

RichTextView::RichTextView(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    document_.document().setDefaultFont(defaultFont());
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    setAcceptHoverEvents(true);
}

void RichTextView::setContent(const RichText& content)
{
    // Setting equal content again must not rebuild, since a rebuild drops the user's selection.
    if (content == content_)
        return;
    content_ = content;
    rebuild();
    Q_EMIT contentChanged();
}

void RichTextView::setMaximumLineCount(int count)
{
    if (count == maximumLineCount_)
        return;
    maximumLineCount_ = count;
    relayout();
}

void RichTextView::setFadeOut(bool fade)
{
    if (fade == fadeOut_)
        return;
    fadeOut_ = fade;
    relayout();
}

void RichTextView::setSelectable(bool selectable)
{
    if (selectable == selectable_)
        return;
    selectable_ = selectable;
    // keyPressEvent copies whatever is selected without asking selectable_, so the selection has
    // to go together with the permission.
    if (!selectable)
        setSelection(-1, -1);
    Q_EMIT selectableChanged();
}

void RichTextView::setHorizontalAlignment(int alignment)
{
    if (Qt::Alignment(alignment) == alignment_)
        return;
    alignment_ = Qt::Alignment(alignment);
    // The alignment is handed to the document along with the content, so a relayout alone would
    // not pick it up.
    rebuild();
    Q_EMIT contentChanged();
}

void RichTextView::rebuild()
{
    // The positions belong to the old text, so they are dropped before the document changes under
    // them.
    setSelection(-1, -1);
    document_.setContent(content_.root(), alignment_);
    std::vector<std::shared_ptr<const EmbeddedView>> views;
    for (const EmbedSlot& slot : document_.embeds())
        views.push_back(slot.view);
    // The model needs one row per embed slot, in the same order, before relayout, because
    // placeEmbeds addresses rows by slot index.
    embeds_.reset(views);
    relayout();
}

void RichTextView::setEmbedSize(int index, qreal width, qreal height)
{
    auto& places = document_.embeds();
    // Ignoring an unchanged size ends the loop in which a delegate reports its size, is placed
    // again and reports the same size once more.
    if (index < 0 || std::size_t(index) >= places.size() || places[index].size == QSizeF(width, height))
        return;
    places[index].size = QSizeF(width, height);
    // The embed takes up one character in the text. Marking it dirty makes Qt lay out its block
    // again with the new size.
    document_.document().markContentsDirty(places[index].position, 1);
    relayout();
}

void RichTextView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Wrapping depends on the width alone. Height changes are skipped, also because relayout
    // itself sets the implicit height.
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}

void RichTextView::relayout()
{
    // Setting the implicit size can resize the item, which comes back here through geometryChange.
    // The nested call is dropped; the outer one reads width() after setImplicitWidth and so
    // already sees the new width.
    if (relayingOut_)
        return;
    relayingOut_ = true;
    const qreal natural = document_.naturalWidth();
    setImplicitWidth(natural);
    // Without a width yet, the text is laid out at its natural width.
    document_.layout(width() > 0 ? width() : natural);
    const std::vector<LaidOutLine> lines = document_.lines();
    lineCount_ = int(lines.size());
    truncated_ = maximumLineCount_ > 0 && lineCount_ > maximumLineCount_;
    cut_ = {};
    visibleHeight_ = document_.document().size().height();
    if (truncated_) {
        const LaidOutLine& last = lines[maximumLineCount_ - 1];
        // The visible part ends where the first hidden line begins. With a limit of 3, that is the
        // top of lines[3], which exists because truncated_ requires more than 3 lines.
        visibleHeight_ = lines[maximumLineCount_].rect.top();
        const QTextCharFormat format = formatAtLineEnd(last);
        const qreal ellipsisWidth = QFontMetricsF(format.font()).horizontalAdvance(kEllipsis);
        const qreal textEnd = last.rect.left() + last.block.layout()->lineAt(last.index).naturalTextWidth();
        // The ellipsis follows the text directly, or moves left over it when there is no room.
        // With width 200 and an ellipsis 12 wide, text ending at 150 puts it at 150, and text
        // ending at 195 puts it at 188. The max keeps it at 0 in an item narrower than the
        // ellipsis.
        cut_ = {last, std::min(textEnd, std::max<qreal>(0, width() - ellipsisWidth))};
    }
    setImplicitHeight(visibleHeight_);
    placeEmbeds(visibleHeight_);
    // Cleared before the signal, so a handler that changes the width or the line limit gets a
    // relayout of its own.
    relayingOut_ = false;
    update();
    Q_EMIT layoutChanged();
}

// Opacity for an embed, following the same ramp as the mask in paint, which does not reach the
// delegates. At a visible height of 100, y = 76 gives 1, y = 88 gives 0.5 and y = 100 gives 0. A
// height of 0 returns early and avoids the division.
qreal RichTextView::fadeAt(qreal y) const
{
    if (!fadeOut_ || visibleHeight_ <= 0)
        return 1;
    const qreal t = y / visibleHeight_;
    return t <= kFadeStart ? 1 : std::clamp((1 - t) / (1 - kFadeStart), 0.0, 1.0);
}

void RichTextView::placeEmbeds(qreal visibleHeight)
{
    const auto& places = document_.embeds();
    for (std::size_t i = 0; i < places.size(); ++i) {
        const QRectF& rect = places[i].rect;
        // An embed is shown whole or not at all. The half pixel absorbs rounding: at a visible
        // height of 40, a bottom edge of 40.3 still counts as inside.
        bool shown = rect.bottom() <= visibleHeight + 0.5;
        // On the last shown line an embed must also end before the ellipsis, or the two would
        // overlap.
        if (cut_.lastLine && rect.top() >= cut_.lastLine->rect.top())
            shown = shown && rect.right() <= cut_.ellipsisX + 0.5;
        embeds_.place(int(i), {rect.topLeft(), shown, fadeAt(rect.center().y())});
    }
}

void RichTextView::paint(QPainter* painter)
{
    QAbstractTextDocumentLayout::PaintContext context;
    if (selectionAnchor_ >= 0 && selectionAnchor_ != selectionPosition_) {
        QTextCursor cursor(&document_.document());
        // Anchor first, then position with KeepAnchor, so a selection dragged backwards works as
        // well.
        cursor.setPosition(selectionAnchor_);
        cursor.setPosition(selectionPosition_, QTextCursor::KeepAnchor);
        QTextCharFormat highlight;
        highlight.setBackground(QGuiApplication::palette().highlight());
        highlight.setForeground(QGuiApplication::palette().highlightedText());
        context.selections.append({cursor, highlight});
    }
    painter->save();
    if (cut_.lastLine) {
        const QRectF line = cut_.lastLine->rect;
        // The document draws all its lines, so the clip does the cutting: full width above the
        // last shown line, and on that line only up to the ellipsis.
        QRegion shown(0, 0, qCeil(width()), qFloor(line.top()));
        shown += QRect(0, qFloor(line.top()), qCeil(cut_.ellipsisX), qCeil(visibleHeight_ - line.top()));
        painter->setClipRegion(shown);
    }
    document_.document().documentLayout()->draw(painter, context);
    // The clip has to be lifted before the ellipsis is drawn, since the ellipsis lies just outside
    // it.
    painter->restore();
    if (cut_.lastLine) {
        const QTextCharFormat format = formatAtLineEnd(*cut_.lastLine);
        const QTextLine line = cut_.lastLine->block.layout()->lineAt(cut_.lastLine->index);
        painter->setFont(format.font());
        painter->setPen(format.foreground().color());
        // drawText expects the baseline, hence the line's top plus its ascent.
        painter->drawText(QPointF(cut_.ellipsisX, cut_.lastLine->rect.top() + line.ascent()), kEllipsis);
    }
    if (fadeOut_) {
        QLinearGradient mask(0, 0, 0, visibleHeight_);
        mask.setColorAt(0, Qt::black);
        mask.setColorAt(kFadeStart, Qt::black);
        mask.setColorAt(1, Qt::transparent);
        // DestinationIn multiplies what is already painted by the mask's alpha, so this comes last
        // to fade the ellipsis too. Only the alpha of the mask colours matters, not the black.
        painter->setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter->fillRect(QRectF(0, 0, width(), visibleHeight_), mask);
    }
}

void RichTextView::activate(const TapAction& action)
{
    switch (action.kind) {
    case TapAction::Kind::openLink:
        core::spawn(LinkLauncher::launch(action.target));
        break;
    case TapAction::Kind::openPermalink:
        Q_EMIT permalinkActivated(action.target);
        break;
    case TapAction::Kind::showUserProfile:
        Q_EMIT userActivated(action.target);
        break;
    }
}

void RichTextView::mousePressEvent(QMouseEvent* event)
{
    // True only while the right button is the sole one held down.
    if (event->buttons() == Qt::RightButton) {
        Q_EMIT secondaryPressed(event->globalPosition());
        return;
    }
    pressedAction_ = document_.actionAt(event->position());
    // A press with nothing to tap or select is ignored, so items underneath can have it.
    if (event->button() != Qt::LeftButton || (!pressedAction_ && !selectable_)) {
        event->ignore();
        return;
    }
    if (selectable_) {
        // Without focus, keyPressEvent would not receive the copy shortcut.
        forceActiveFocus(Qt::MouseFocusReason);
        const int at = document_.document().documentLayout()->hitTest(event->position(), Qt::FuzzyHit);
        // Anchor and position start out equal, which counts as no selection and clears the
        // previous one. Dragging then moves only the position.
        setSelection(at, at);
    }
}

void RichTextView::mouseMoveEvent(QMouseEvent* event)
{
    if (!selectable_ || selectionAnchor_ < 0)
        return;
    setSelection(selectionAnchor_, document_.document().documentLayout()->hitTest(event->position(), Qt::FuzzyHit));
}

void RichTextView::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap needs press and release on an equal action with no text selected in between, so
    // dragging across a link does not open it.
    const bool selecting = selectionAnchor_ >= 0 && selectionAnchor_ != selectionPosition_;
    const auto released = document_.actionAt(event->position());
    if (event->button() == Qt::LeftButton && pressedAction_ && released == pressedAction_ && !selecting)
        activate(*released);
    pressedAction_.reset();
}

void RichTextView::hoverEnterEvent(QHoverEvent* event)
{
    showCursorFor(event->position());
}

void RichTextView::hoverMoveEvent(QHoverEvent* event)
{
    showCursorFor(event->position());
}

void RichTextView::showCursorFor(const QPointF& point)
{
    if (document_.cursorAt(point) == MouseCursor::click)
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(selectable_ ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void RichTextView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy) && !selectedText().isEmpty()) {
        QGuiApplication::clipboard()->setText(selectedText());
        return;
    }
    // Other keys, and a copy with nothing selected, are left to the parent items.
    event->ignore();
}

void RichTextView::setSelection(int anchor, int position)
{
    if (anchor == selectionAnchor_ && position == selectionPosition_)
        return;
    selectionAnchor_ = anchor;
    selectionPosition_ = position;
    update();
    Q_EMIT selectionChanged();
}

QString RichTextView::selectedText() const
{
    if (selectionAnchor_ < 0 || selectionAnchor_ == selectionPosition_)
        return {};
    const int from = std::min(selectionAnchor_, selectionPosition_);
    const int to = std::max(selectionAnchor_, selectionPosition_);
    QString out;
    std::size_t slot = 0;
    const auto& places = document_.embeds();
    // The raw text keeps one placeholder character per embed, so indexes into it match document
    // positions.
    const QString text = document_.document().toRawText();
    for (int i = from; i < to && i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QChar::ObjectReplacementCharacter) {
            // Slots are in text order, so this index only moves forward during the loop. A pill is
            // copied as its label after an at sign; other embeds add nothing.
            while (slot < places.size() && places[slot].position < i)
                ++slot;
            if (slot < places.size())
                if (const auto* pill = std::get_if<MentionPill>(places[slot].view.get()))
                    out += u'@' + pill->label;
        } else {
            out += c == QChar::ParagraphSeparator ? QChar(u'\n') : c;
        }
    }
    return out;
}

} // namespace tessaly::widgets
