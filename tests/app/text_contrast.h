#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

class QQuickItem;

namespace tessaly::testing {

// The most frequent colour of the frame inside the rectangle, leaving out the
// pixels close to the text's own colour (its glyphs and their edges).
QColor dominantBackground(const QImage& frame, const QRect& area, const QColor& textColor);

struct LowContrastText {
    QString text;
    QString path; // object names from the scanned root down to the text
    QColor color;
    QColor background;
    double ratio = 0;
};

// The visible texts below root, drawn in the frame (window coordinates), whose
// colour has less than minimum contrast with what the frame shows behind them.
// Disabled controls are left out, as their text need not be readable.
QList<LowContrastText> lowContrastTexts(QQuickItem* root, const QImage& frame, double minimum = 3.0);

} // namespace tessaly::testing
