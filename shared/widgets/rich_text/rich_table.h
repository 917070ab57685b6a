#pragma once

#include <QColor>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::widgets {

struct InlineSpan;

struct RichTableCell {
    enum class Alignment { left, center, right };

    // The cell's spans under one root that carries the cell's base style.
    std::shared_ptr<const InlineSpan> content;
    bool header = false;
    Alignment alignment = Alignment::left;
    std::optional<QColor> background;
};

struct RichTableRow {
    std::vector<RichTableCell> cells;
    bool header = false;
    QColor background;
};

// A table of a message, shown in a rounded frame that scrolls sideways.
struct RichTable {
    std::vector<RichTableRow> rows;
    QColor frameBorder;
    QColor gridLine;
};

} // namespace tessaly::widgets
