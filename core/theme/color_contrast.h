#pragma once

#include <QColor>
#include <QList>

namespace tessaly::core {

// WCAG 2 contrast ratio of two opaque colours, from 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// The colour moved towards `towards` as little as needed (in 1/32 steps) to
// reach `minimum` contrast with every one of `backgrounds`; `towards` itself
// when no step reaches it.
QColor readableOn(const QColor& color, const QColor& towards, const QList<QColor>& backgrounds, double minimum);

} // namespace tessaly::core
