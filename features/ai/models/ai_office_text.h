#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tessaly::features::ai {

// Read within bounds: the entries inflated for one document stay under
// kOfficeInflatedLimit together, and a document type declaration or an
// entity is refused. Any failure gives none.
inline constexpr qint64 kOfficeInflatedLimit = 64LL * 1024 * 1024;

// The paragraphs of a Word document, one per line.
std::optional<QString> docxText(const QByteArray& bytes);
// The non-blank rows of every worksheet, cells joined by tabs, worksheets
// separated by an empty line.
std::optional<QString> xlsxText(const QByteArray& bytes);

} // namespace tessaly::features::ai
