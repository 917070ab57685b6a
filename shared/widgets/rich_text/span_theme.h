#pragma once

#include <QColor>

namespace tessaly::widgets {

// What span building takes from the theme.
struct SpanTheme {
    bool dark = false;
    // The theme's primary colour.
    QColor primary;
    QColor link;
};

inline QColor rgb(QRgb value) { return QColor::fromRgba(value); }

// `rgb` with its alpha set to the share `opacity` of full.
inline QColor withOpacity(QRgb rgb, double opacity)
{
    QColor c = QColor::fromRgba(rgb);
    c.setAlpha(qRound(opacity * 255));
    return c;
}

} // namespace tessaly::widgets
