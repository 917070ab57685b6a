/*
 * Turns the inside of an HTML table into one embedded RichTable span. Rows are matched first, then
 * the cells in each row, and every cell's content goes back through buildHtmlSpans, so links,
 * mentions and formatting work there as in the rest of the body. Colours come from the theme and
 * from whether a row or cell is a header.
 */
#include "shared/widgets/rich_text/rich_table.h"
#include "shared/widgets/rich_text/regex_replace.h"
#include "shared/widgets/rich_text/veska_span_builder.h"

#include <QRegularExpression>

namespace tessaly::widgets {
namespace {

using Pattern = QRegularExpression;

// Plain text search, case-sensitive, with no space or one after the colon of text-align.
bool alignedTo(const QString& attributes, const QString& side)
{
    return attributes.contains(QStringLiteral("align=\"%1\"").arg(side))
           || attributes.contains(QStringLiteral("align='%1'").arg(side))
           || attributes.contains(QStringLiteral("text-align: %1").arg(side))
           || attributes.contains(QStringLiteral("text-align:%1").arg(side));
}

RichTableCell::Alignment alignmentOf(const QString& attributes, bool header)
{
    if (alignedTo(attributes, QStringLiteral("center")))
        return RichTableCell::Alignment::center;
    if (alignedTo(attributes, QStringLiteral("right")))
        return RichTableCell::Alignment::right;
    // Without an explicit centre or right, header cells are centred and others go left.
    return header ? RichTableCell::Alignment::center : RichTableCell::Alignment::left;
}

QColor rowBackground(bool header, std::size_t placed, bool dark)
{
    if (header)
        return dark ? rgb(0xFF1E293B) : rgb(0xFFF1F5F9);
    // Alternates by the number of rows already placed, header included: after a header at 0, the
    // first body row has 1 and gets the tinted shade, the next has 2 and gets the base shade.
    if (placed % 2 == 0)
        return dark ? rgb(0xFF0F172A) : rgb(0xFFFFFFFF);
    return dark ? withOpacity(0xFFFFFFFF, 0.02) : rgb(0xFFF8FAFC);
}

} // namespace

std::optional<InlineSpan> VeskaSpanBuilder::buildTable(const SpanTheme& theme, const QColor& body,
                                                       const Participants& participants, const QString& inner) const
{
    static const Pattern rowPattern(QStringLiteral("<tr\\b[^>]*>([\\s\\S]*?)<\\/tr>"), kAnyCase);
    // The word boundary keeps "<thead>" from matching as a "th" cell, and the back-reference makes
    // a cell end at the closing tag of its own kind.
    static const Pattern cellPattern(QStringLiteral("<(th|td)\\b([^>]*)>([\\s\\S]*?)<\\/\\1>"), kAnyCase);
    RichTable table{.frameBorder = theme.dark ? rgb(0xFF334155) : rgb(0xFFCBD5E1),
                    .gridLine = theme.dark ? rgb(0xFF334155) : rgb(0xFFE2E8F0)};
    // Tells a table without any tr from one whose rows are all empty: the first gives nullopt, the
    // second an empty table.
    bool anyRow = false;
    for (auto rows = rowPattern.globalMatch(inner); rows.hasNext();) {
        anyRow = true;
        const QString rowHtml = rows.next().captured(1);
        RichTableRow row;
        for (auto cells = cellPattern.globalMatch(rowHtml); cells.hasNext();) {
            const auto match = cells.next();
            RichTableCell cell;
            cell.header = match.captured(1).compare(QLatin1String("th"), Qt::CaseInsensitive) == 0;
            cell.alignment = alignmentOf(match.captured(2), cell.header);
            const QColor text = cell.header ? (theme.dark ? rgb(0xFFFFFFFF) : rgb(0xFF0F172A)) : body;
            InlineSpan content;
            content.style = SpanStyle{.color = text, .weight = cell.header ? 700 : 400, .size = 13, .height = 1.35};
            // The cell's text colour is passed as the body colour, so plain text inside a header
            // cell takes the header colour too.
            content.children = buildHtmlSpans(theme, text, participants, match.captured(3).trimmed());
            cell.content = std::make_shared<const InlineSpan>(std::move(content));
            if (cell.header)
                cell.background = theme.dark ? rgb(0xFF1E293B) : rgb(0xFFF1F5F9);
            // One th is enough to make the whole row a header row, which then sets its background.
            row.header = row.header || cell.header;
            row.cells.push_back(std::move(cell));
        }
        // Skipped before the background is chosen, so an empty row does not upset the alternating
        // shades.
        if (row.cells.empty())
            continue;
        row.background = rowBackground(row.header, table.rows.size(), theme.dark);
        table.rows.push_back(std::move(row));
    }
    if (!anyRow)
        return std::nullopt;
    return InlineSpan::embedded(std::move(table));
}

} // namespace tessaly::widgets
