/*
 * Places child items in a grid during the polish step and publishes its own implicit size and the
 * line offsets. Setters, added or removed children and changes of a child's implicit size only
 * request a polish, so several changes before the next frame cost one layout pass. Widths are
 * settled first, then heights, then positions.
 */
#include "shared/widgets/rich_text/rich_table_grid.h"

#include <numeric>

namespace tessaly::widgets {

RichTableGrid::RichTableGrid(QQuickItem* parent) : QQuickItem(parent) {}

void RichTableGrid::setColumns(int columns)
{
    // At least one column must remain, because updatePolish divides by this count.
    if (columns == columns_ || columns < 1)
        return;
    columns_ = columns;
    Q_EMIT gridChanged();
    polish();
}

void RichTableGrid::setLineWidth(qreal width)
{
    if (qFuzzyCompare(width, lineWidth_))
        return;
    lineWidth_ = width;
    Q_EMIT gridChanged();
    polish();
}

void RichTableGrid::setMaximumColumnWidth(qreal width)
{
    if (qFuzzyCompare(width, maximumColumnWidth_))
        return;
    maximumColumnWidth_ = width;
    Q_EMIT gridChanged();
    polish();
}

void RichTableGrid::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemChildAddedChange) {
        connect(data.item, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
        connect(data.item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    }
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange)
        polish();
}

// The Repeater that makes the cells sits among them and takes no place.
QList<QQuickItem*> RichTableGrid::cells() const
{
    QList<QQuickItem*> out;
    for (QQuickItem* child : childItems()) {
        if (!child->inherits("QQuickRepeater"))
            out << child;
    }
    return out;
}

void RichTableGrid::updatePolish()
{
    const QList<QQuickItem*> items = cells();
    // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows, the last one partly filled.
    const int rows = (int(items.size()) + columns_ - 1) / columns_;
    QList<qreal> widths(columns_, 0);
    for (qsizetype i = 0; i < items.size(); ++i)
        widths[i % columns_] = std::max(widths[i % columns_], std::min(items[i]->implicitWidth(), maximumColumnWidth_));
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->setWidth(widths[i % columns_]);
    // Heights are read after the widths are set: wrapped text grows.
    QList<qreal> heights(rows, 0);
    for (qsizetype i = 0; i < items.size(); ++i)
        heights[i / columns_] = std::max(heights[i / columns_], items[i]->implicitHeight());
    QList<qreal> columnLines;
    QList<qreal> rowLines;
    qreal y = 0;
    for (int r = 0; r < rows; ++r) {
        qreal x = 0;
        for (int c = 0; c < columns_ && r * columns_ + c < items.size(); ++c) {
            QQuickItem* cell = items[r * columns_ + c];
            cell->setPosition({x, y});
            cell->setHeight(heights[r]);
            x += widths[c] + lineWidth_;
            // x already includes the gap, so it is taken off again: with a first column of 100 and
            // a line of 1, x is 101 and the line starts at 100. One row is enough, as the rows
            // share their column widths.
            if (r == 0 && c + 1 < columns_)
                columnLines << x - lineWidth_;
        }
        y += heights[r] + lineWidth_;
        if (r + 1 < rows)
            rowLines << y - lineWidth_;
    }
    // Signals only on a real change, so a repeated polish does not make bindings re-evaluate.
    if (columnLines != columnLines_ || rowLines != rowLines_) {
        columnLines_ = columnLines;
        rowLines_ = rowLines;
        Q_EMIT linesChanged();
    }
    const qreal width = std::accumulate(widths.begin(), widths.end(), 0.0) + lineWidth_ * (columns_ - 1);
    // y has one gap too many after the last row.
    setImplicitSize(items.isEmpty() ? 0 : width, rows == 0 ? 0 : y - lineWidth_);
}

} // namespace tessaly::widgets
