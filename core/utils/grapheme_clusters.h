#pragma once

#include <QList>
#include <QString>

namespace tessaly::core {

// The user-perceived characters (extended grapheme clusters) of a text:
// each one's start offset in UTF-16 code units, then the text's length.
QList<qsizetype> graphemeBoundaries(const QString& text);

} // namespace tessaly::core
