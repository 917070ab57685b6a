/*
 * Exposes the embedded views of a text to QML as a flat list model, one row for each view. reset
 * converts every pill or table into a QVariantMap up front, so data only hands out stored values.
 * Afterwards place updates a row's position, visibility and fade without touching that content.
 */
#include "shared/widgets/rich_text/rich_text_embeds.h"

#include "shared/widgets/rich_text/mention_pill.h"
#include "shared/widgets/rich_text/rich_table.h"
#include "shared/widgets/rich_text/rich_text.h"

namespace tessaly::widgets {
namespace {

QString leadingName(MentionPill::Leading leading)
{
    switch (leading) {
    case MentionPill::Leading::megaphone:
        return QStringLiteral("megaphone");
    case MentionPill::Leading::avatar:
        return QStringLiteral("avatar");
    case MentionPill::Leading::atSign:
        break;
    }
    return QStringLiteral("atSign");
}

// Missing optionals become empty strings, so QML reads the same type in either case.
QVariantMap toVariant(const MentionPill& pill)
{
    return {{QStringLiteral("label"), pill.label},
            {QStringLiteral("userId"), pill.userId.value_or(QString())},
            {QStringLiteral("avatarUrl"), pill.avatarUrl.value_or(QString())},
            {QStringLiteral("roomWide"), pill.roomWide},
            {QStringLiteral("leading"), leadingName(pill.leading)},
            {QStringLiteral("background"), pill.background},
            {QStringLiteral("border"), pill.border},
            {QStringLiteral("foreground"), pill.foreground},
            {QStringLiteral("tappable"), pill.tappable()}};
}

int alignmentOf(RichTableCell::Alignment alignment)
{
    switch (alignment) {
    case RichTableCell::Alignment::center:
        return Qt::AlignHCenter;
    case RichTableCell::Alignment::right:
        return Qt::AlignRight;
    case RichTableCell::Alignment::left:
        break;
    }
    return Qt::AlignLeft;
}

// A cell without its own background takes the row's. Null content turns into an empty RichText.
QVariantMap cellVariant(const RichTableCell& cell, const QColor& rowBackground)
{
    return {{QStringLiteral("content"),
             QVariant::fromValue(RichText(cell.content))},
            {QStringLiteral("header"), cell.header},
            {QStringLiteral("alignment"), alignmentOf(cell.alignment)},
            {QStringLiteral("background"), cell.background.value_or(rowBackground)}};
}

// The cells row by row, short rows filled up, so a grid of `columns` lays them out.
QVariantMap toVariant(const RichTable& table)
{
    // The longest row sets the count; a table without rows gives 0 columns and an empty list.
    std::size_t columns = 0;
    for (const RichTableRow& row : table.rows)
        columns = std::max(columns, row.cells.size());
    QVariantList cells;
    for (const RichTableRow& row : table.rows) {
        for (const RichTableCell& cell : row.cells)
            cells << cellVariant(cell, row.background);
        // Cells are found by position alone, so a short row would pull the next row's cells
        // forward. Rows of 3 and 2 cells give 3 columns and 6 entries, the last one an empty cell
        // with the second row's background.
        for (std::size_t i = row.cells.size(); i < columns; ++i)
            cells << cellVariant(RichTableCell{}, row.background);
    }
    return {{QStringLiteral("columns"), int(columns)},
            {QStringLiteral("cells"), cells},
            {QStringLiteral("frameBorder"), table.frameBorder},
            {QStringLiteral("gridLine"), table.gridLine}};
}

} // namespace

void RichTextEmbeds::reset(const std::vector<std::shared_ptr<const EmbeddedView>>& views)
{
    // The reset signals must enclose the swap, or attached views would keep using old rows.
    // Placements start again from their default, so place has to be called anew.
    beginResetModel();
    rows_.clear();
    for (const auto& view : views) {
        Row row;
        if (const auto* pill = std::get_if<MentionPill>(view.get())) {
            row.kind = QStringLiteral("pill");
            row.pill = toVariant(*pill);
        } else {
            row.kind = QStringLiteral("table");
            row.table = toVariant(std::get<RichTable>(*view));
        }
        rows_.push_back(std::move(row));
    }
    endResetModel();
}

void RichTextEmbeds::place(int row, const Placement& placement)
{
    // Out-of-range rows are ignored, and an equal placement emits nothing, which spares delegates
    // needless updates during repeated layouts.
    if (row < 0 || row >= rowCount() || rows_[row].placement == placement)
        return;
    rows_[row].placement = placement;
    // The three roles come from one placement and are announced together; the content roles are
    // left out because they change only in reset.
    Q_EMIT dataChanged(index(row), index(row), {PositionRole, ShownRole, FadeRole});
}

int RichTextEmbeds::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant RichTextEmbeds::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rows_[index.row()];
    switch (role) {
    case KindRole:
        return row.kind;
    case PillRole:
        return row.pill;
    case TableRole:
        return row.table;
    case PositionRole:
        return row.placement.position;
    case ShownRole:
        return row.placement.shown;
    case FadeRole:
        return row.placement.fade;
    default:
        return {};
    }
}

QHash<int, QByteArray> RichTextEmbeds::roleNames() const
{
    return {{KindRole, "kind"},         {PillRole, "pill"},   {TableRole, "table"},
            {PositionRole, "position"}, {ShownRole, "shown"}, {FadeRole, "fade"}};
}

} // namespace tessaly::widgets
