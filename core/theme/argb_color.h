#pragma once

#include <QColor>

namespace tessaly::core::argb_color {

// The palettes write their colours as 0xAARRGGBB.
inline QColor c(QRgb argb)
{
    return QColor::fromRgba(argb);
}

inline const QColor kWhite = c(0xFFFFFFFF);

} // namespace tessaly::core::argb_color
