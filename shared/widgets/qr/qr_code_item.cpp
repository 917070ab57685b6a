/*
 * Encodes a text as a QR image with one pixel per module, recolours it and paints it centred and
 * enlarged. setText alone runs the encoder and keeps the result; the colour setters only ask for a
 * repaint, and paint builds the coloured image anew from the kept code.
 */
#include "shared/widgets/qr/qr_code_item.h"

#include "platform/ui/qr_image.h"

#include <QPainter>
#include <cmath>

namespace tessaly::widgets {

namespace {

// Each finder pattern is 7 modules square, in three corners.
bool inFinderPattern(int x, int y, int side)
{
    // With 21 modules per side, the patterns cover 0 to 6 and 14 to 20 along the top, and rows 14
    // to 20 at the left. The bottom right corner has none.
    const bool left = x < 7;
    const bool top = y < 7;
    return (left && top) || (!left && x >= side - 7 && top) || (left && y >= side - 7);
}

} // namespace

QrCodeItem::QrCodeItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

void QrCodeItem::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    try {
        code_ = platform::ui::qrCodeImage(text_.toUtf8());
    } catch (const platform::ui::QrImageError&) {
        // A null image makes modules() 0 and paint draw nothing. The text is kept, so setting the
        // same text again does not retry.
        code_ = QImage();
    }
    Q_EMIT codeChanged();
    update();
}

void QrCodeItem::setFinderColor(const QColor& color)
{
    if (color == finderColor_)
        return;
    finderColor_ = color;
    Q_EMIT colorsChanged();
    update();
}

void QrCodeItem::setModuleColor(const QColor& color)
{
    if (color == moduleColor_)
        return;
    moduleColor_ = color;
    Q_EMIT colorsChanged();
    update();
}

QImage QrCodeItem::moduleImage() const
{
    if (code_.isNull())
        return {};
    const int side = code_.width();
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Only the alpha of the encoded image decides what is dark; its own colours are not used.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (qAlpha(code_.pixel(x, y)) > 0)
                image.setPixel(x, y, (inFinderPattern(x, y, side) ? finderColor_ : moduleColor_).rgba());
    return image;
}

void QrCodeItem::paint(QPainter* painter)
{
    const QImage image = moduleImage();
    if (image.isNull())
        return;
    // Whole pixels per module where the size allows, so no module blurs.
    const qreal side = std::min(width(), height());
    const int n = image.width();
    // 21 modules in 100 pixels get 4 each, so 84 are drawn with margins of 8. Below one pixel per
    // module, rounding down would give 0, so the fraction stays.
    const qreal module = side >= n ? std::floor(side / n) : side / n;
    const qreal drawn = module * n;
    const QRectF target((width() - drawn) / 2, (height() - drawn) / 2, drawn, drawn);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(target, image);
}

} // namespace tessaly::widgets
