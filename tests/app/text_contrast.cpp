/*
 * Finds texts that are hard to read by comparing each text's colour with the pixels rendered
 * around it. lowContrastTexts prepares the frame and starts a Scan, whose visit carries the clip
 * rectangle down the item tree and passes the visible box of each text to check. That function
 * takes the colour behind the glyphs from dominantBackground and records the text if the contrast
 * is below the minimum. Scene coordinates index the frame directly, so one unit has to be one
 * pixel.
 */
#include "tests/app/text_contrast.h"
#include "core/theme/color_contrast.h"

#include <QHash>
#include <QQuickItem>
#include <algorithm>
#include <cmath>

namespace tessaly::testing {
namespace {

// Blends a translucent colour onto an opaque one, as contrast is only defined for the colour that
// is finally seen: black at alpha 0.5 over white gives a middle grey.
QColor over(const QColor& top, const QColor& below)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + below.redF() * (1 - a), top.greenF() * a + below.greenF() * (1 - a),
                            top.blueF() * a + below.blueF() * (1 - a));
}

// Sum of the three channel differences, from 0 to 765; alpha is ignored.
int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Emoji and pictographs are drawn in their own colours, whatever the text colour says.
bool hasLettersOrDigits(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

bool isText(const QQuickItem& item)
{
    return item.inherits("QQuickText") || item.inherits("QQuickTextInput") || item.inherits("QQuickTextEdit");
}

QString pathOf(const QQuickItem* item, const QQuickItem* root)
{
    QStringList names;
    for (; item && item != root; item = item->parentItem()) {
        // Unnamed items are skipped and root is left out, so list > (unnamed) > title gives
        // "list/title".
        if (!item->objectName().isEmpty())
            names.prepend(item->objectName());
    }
    return names.join(u'/');
}

struct Scan {
    const QQuickItem* root;
    // Only a reference, so the image must outlive the scan.
    const QImage& frame;
    double minimum;
    QList<LowContrastText> found;

    void visit(QQuickItem* item, QRectF clip)
    {
        // Returning here drops the whole subtree, not just this item.
        if (!item->isVisible() || item->opacity() <= 0 || !item->isEnabled())
            return;
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // Only clipping items narrow the area for their children; others may draw outside their
        // own bounds.
        if (item->clip())
            clip &= rect;
        if (clip.isEmpty())
            return;
        if (isText(*item))
            check(*item, rect & clip);
        const QList<QQuickItem*> children = item->childItems();
        for (QQuickItem* child : children)
            visit(child, clip);
    }

    void check(const QQuickItem& item, const QRectF& shown)
    {
        const QString text = item.property("text").toString();
        const QColor color = item.property("color").value<QColor>();
        const QRect area = shown.toAlignedRect();
        if (!hasLettersOrDigits(text) || color.alpha() == 0 || area.width() < 2 || area.height() < 2)
            return;
        const QColor background = dominantBackground(frame, area, color);
        if (!background.isValid())
            return;
        const double ratio = core::contrastRatio(over(color, background), background);
        if (ratio < minimum)
            found << LowContrastText{text, pathOf(&item, root), color, background, ratio};
    }
};

} // namespace

QColor dominantBackground(const QImage& frame, const QRect& area, const QColor& textColor)
{
    // Pixels this close to the text colour are its glyphs or their anti-aliased edges,
    // unless one colour fills so much of the box that it must be what lies behind them.
    constexpr int kGlyphDistance = 24;
    constexpr double kBackgroundShare = 0.4;
    const QRect inside = area & frame.rect();
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        // Forcing the alpha byte to 255 makes equal colours share one key.
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[line[x] | 0xFF000000u];
    }
    const auto mostFrequent = [&](bool besidesText) {
        QRgb best = 0;
        int bestCount = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (besidesText && distance(it.key(), textColor.rgb()) <= kGlyphDistance)
                continue;
            if (it.value() > bestCount) {
                best = it.key();
                bestCount = it.value();
            }
        }
        return std::pair{best, bestCount};
    };
    const auto [top, topCount] = mostFrequent(false);
    // This catches text in the colour of its own background: white on white fills the box, so
    // white is returned and the contrast is 1. In a box of 100 by 20 pixels, 800 of one colour are
    // enough.
    if (topCount >= kBackgroundShare * inside.width() * inside.height())
        return QColor::fromRgb(top);
    const auto [behind, behindCount] = mostFrequent(true);
    // An invalid colour means that all pixels are close to the text colour and none of them
    // reaches the share above, as in a gradient of near shades.
    return behindCount > 0 ? QColor::fromRgb(behind) : QColor();
}

QList<LowContrastText> lowContrastTexts(QQuickItem* root, const QImage& frame, double minimum)
{
    // The counting loop reads scan lines as QRgb, which needs 32 bits per pixel.
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
    Scan scan{root, rgb, minimum, {}};
    scan.visit(root, QRectF(rgb.rect()));
    return scan.found;
}

} // namespace tessaly::testing
