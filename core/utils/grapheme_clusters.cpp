#include "core/utils/grapheme_clusters.h"

#include <QTextBoundaryFinder>

namespace tessaly::core {

QList<qsizetype> graphemeBoundaries(const QString& text)
{
    QList<qsizetype> boundaries{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary())
        boundaries.append(next);
    return boundaries;
}

} // namespace tessaly::core
