/*
 * Paints a poster into one in-memory image, back to front, and returns it encoded as PNG:
 * gradient, two glows, translucent card, shadowed body text, footer. Text takes two steps that
 * share a Paragraph: layOut breaks and measures the lines, then paint places them without wrapping
 * again. Glows and the text shadow are drawn on transparent layers as large as the poster,
 * blurred, and laid over what is already there.
 */
#include "core/ai/ai_studio_poster.h"

#include "core/ai/ai_soft_blur.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextLayout>
#include <array>
#include <cstdlib>

namespace tessaly::core {
namespace {

using Palette = std::array<QRgb, 3>;

// Start, middle and end colour of each gradient, all opaque. drawStudioPosterPng picks a row
// modulo a literal 6, so that number must change together with the table.
constexpr std::array<Palette, 6> kPalettes{{
    {0xFF1E3A8A, 0xFF3B82F6, 0xFF8B5CF6},
    {0xFF7C2D12, 0xFFEA580C, 0xFFF43F5E},
    {0xFF064E3B, 0xFF059669, 0xFF0EA5E9},
    {0xFF311042, 0xFF7E22CE, 0xFFEC4899},
    {0xFF0F172A, 0xFF1E293B, 0xFF3B82F6},
    {0xFF881337, 0xFFE11D48, 0xFFF59E0B},
}};

constexpr qsizetype kLongestText = 260;
constexpr int kMostLines = 9;
constexpr double kLineHeight = 1.38;
// Flutter-style blur radius to Gaussian sigma.
constexpr double kShadowSigma = 16 * 0.57735 + 0.5;

// Lines of a centred paragraph, as drawn.
struct Paragraph {
    QFont font;
    QStringList lines;
    // Pixels from the top of one line to the top of the next, not a factor.
    double lineHeight = 0;
    // The widest line, capped at the width given to layOut; paint centres the lines within it.
    double width = 0;
    double height() const { return lineHeight * lines.size(); }
};

// Drops characters from the end until the line and its dots fit together. The dots are added in
// every case, so this is for text that really continues; when nothing fits, they come back alone.
QString elided(QString line, const QFontMetricsF& metrics, double width)
{
    while (!line.isEmpty() && metrics.horizontalAdvance(line + QStringLiteral("...")) > width)
        line.chop(1);
    return line + QStringLiteral("...");
}

// The font must be sized in pixels: lineHeight is a factor of pixelSize(), which is -1 for a font
// sized in points.
Paragraph layOut(const QString& text, const QFont& font, double width, int mostLines, double lineHeight)
{
    Paragraph paragraph{font, {}, font.pixelSize() * lineHeight, 0};
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // On the last permitted line with text still to come, the whole remainder goes to elided,
        // not just this line's share, so the dots follow as much text as fits.
        if (paragraph.lines.size() == mostLines - 1 && line.textStart() + line.textLength() < text.size()) {
            paragraph.lines.append(elided(text.mid(line.textStart()).trimmed(), metrics, width));
            break;
        }
        // Trimming removes the space left at a wrap, which would otherwise push the centred line
        // sideways.
        paragraph.lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    for (const QString& line : paragraph.lines)
        paragraph.width = std::max(paragraph.width, std::min(width, metrics.horizontalAdvance(line)));
    return paragraph;
}

void paint(QPainter& painter, const Paragraph& paragraph, QPointF topLeft, const QColor& colour)
{
    const QFontMetricsF metrics(paragraph.font);
    painter.setFont(paragraph.font);
    painter.setPen(colour);
    // drawText expects a baseline, so the font's own height is centred in the line and its ascent
    // added: a 55.2 line with font height 48 and ascent 38 gives 3.6 + 38 = 41.6.
    const double lead = (paragraph.lineHeight - metrics.height()) / 2 + metrics.ascent();
    for (qsizetype i = 0; i < paragraph.lines.size(); ++i) {
        const double advance = metrics.horizontalAdvance(paragraph.lines[i]);
        painter.drawText(QPointF(topLeft.x() + (paragraph.width - advance) / 2,
                                 topLeft.y() + double(i) * paragraph.lineHeight + lead),
                         paragraph.lines[i]);
    }
}

QFont posterFont(double size, QFont::Weight weight)
{
    QFont font;
    // Qt rejects pixel sizes below 1, which a very narrow poster would otherwise produce.
    font.setPixelSize(std::max(1, qRound(size)));
    font.setWeight(weight);
    return font;
}

void drawGlow(QPainter& painter, QSize canvas, QPointF centre, double radius, QRgb colour, double sigma)
{
    QImage layer(canvas, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the layer is read for blurring.
        QPainter glow(&layer);
        glow.setRenderHint(QPainter::Antialiasing);
        glow.setPen(Qt::NoPen);
        // fromRgba keeps the alpha byte, which the plain QRgb constructor of QColor drops; 0x26 is
        // 38 of 255, about 15% white.
        glow.setBrush(QColor::fromRgba(colour));
        glow.drawEllipse(centre, radius, radius);
    }
    painter.drawImage(0, 0, softBlurred(layer, sigma));
}

// The shadow is the same paragraph in 40% black, 4 pixels lower, and goes down first so that the
// sharp white text covers it.
void drawShadowedText(QPainter& painter, QSize canvas, const Paragraph& paragraph, QPointF topLeft)
{
    QImage shadow(canvas, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter layer(&shadow);
        layer.setRenderHint(QPainter::TextAntialiasing);
        paint(layer, paragraph, topLeft + QPointF(0, 4), QColor::fromRgba(0x66000000));
    }
    painter.drawImage(0, 0, softBlurred(shadow, kShadowSigma));
    paint(painter, paragraph, topLeft, Qt::white);
}

} // namespace

QByteArray drawStudioPosterPng(int seed, const QString& text, int width, int height)
{
    const double w = width;
    const double h = height;
    // Widening the seed before abs keeps the lowest int representable. Seed -7 with 11 characters
    // gives 18 % 6 = 0, the first palette.
    const Palette& palette = kPalettes[std::size_t((std::abs(qint64(seed)) + text.size()) % 6)];
    // The pixels start out uninitialised; the opaque gradient below has to cover all of them.
    QImage poster(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&poster);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    QLinearGradient background(0, 0, w, h);
    background.setColorAt(0.0, QColor::fromRgba(palette[0]));
    background.setColorAt(0.52, QColor::fromRgba(palette[1]));
    background.setColorAt(1.0, QColor::fromRgba(palette[2]));
    painter.fillRect(QRectF(0, 0, w, h), background);

    drawGlow(painter, poster.size(), QPointF(0.85 * w, 0.18 * h), 0.28 * w, 0x26FFFFFF, 60);
    drawGlow(painter, poster.size(), QPointF(0.15 * w, 0.84 * h), 0.32 * w, 0x1FFFFFFF, 70);

    QPainterPath card;
    card.addRoundedRect(QRectF(0.08 * w, 0.12 * h, 0.84 * w, 0.76 * h), 42, 42);
    painter.fillPath(card, QColor::fromRgba(0x22000000));
    painter.strokePath(card, QPen(QColor::fromRgba(0x40FFFFFF), 2.5));

    // 257 characters and three dots make 260 again, so cut text is never longer than the limit.
    const QString shown = text.size() > kLongestText ? text.left(257) + QStringLiteral("...") : text;
    // Longer text gets a smaller font: at width 1000, 59 characters are set at 56 pixels, 60 at 44
    // and 130 at 35.
    const double fontSize = shown.size() < 60 ? 0.056 * w : shown.size() < 130 ? 0.044 * w : 0.035 * w;
    const Paragraph body = layOut(shown, posterFont(fontSize, QFont::ExtraBold), 0.72 * w, kMostLines, kLineHeight);
    drawShadowedText(painter, poster.size(), body, QPointF((w - body.width) / 2, (h - body.height()) / 2 - 0.02 * h));

    QFont footerFont = posterFont(0.024 * w, QFont::DemiBold);
    footerFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    // layOut multiplies by the pixel size again, so this ratio restores the font's natural line
    // height.
    const double naturalLineHeight = QFontMetricsF(footerFont).height() / footerFont.pixelSize();
    const Paragraph footer = layOut(QStringLiteral("✨ Tessaly@Orvex • Mạng xã hội nội bộ"), footerFont, 0.76 * w,
                                    kMostLines, naturalLineHeight);
    paint(painter, footer, QPointF((w - footer.width) / 2, 0.81 * h), QColor::fromRgba(0xCCFFFFFF));
    // Painting has to be finished before the image is encoded.
    painter.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    poster.save(&buffer, "PNG");
    return png;
}

} // namespace tessaly::core
