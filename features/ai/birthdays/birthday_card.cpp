#include "birthday_card.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <algorithm>
#include <vector>

namespace tessaly::features::ai {
namespace {

const QColor kShadow(0, 0, 0, 138);
constexpr int kShadowBlurRadius = 8;

struct Line {
    QString text;
    QFont font;
    QColor colour;
    qreal top = 0;
    qreal height = 0;
};

QFont cardFont(qreal pixelSize, int weight = QFont::Normal, bool italic = false)
{
    QFont font;
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    return font;
}

// At most maxLines lines of the width; when the text goes on, the last one
// holds the rest cut with an ellipsis.
QStringList wrapped(const QString& text, const QFont& font, qreal width, int maxLines)
{
    QString flowing = text;
    flowing.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(flowing, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<std::pair<int, int>> spans;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    const auto plain = [](QString piece) { return piece.replace(QChar::LineSeparator, u' ').trimmed(); };
    QStringList lines;
    for (qsizetype i = 0; i < std::min<qsizetype>(spans.size(), maxLines); ++i)
        lines << plain(flowing.mid(spans[i].first, spans[i].second));
    if (spans.size() > maxLines) {
        const QString rest = plain(flowing.mid(spans[maxLines - 1].first)) + QStringLiteral("…");
        lines.last() = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
    }
    return lines;
}

// A separable box blur of the alpha channel, three passes: close to a
// Gaussian of the given radius.
void blurAlpha(QImage& image, int radius)
{
    const int box = std::max(1, radius / 2);
    const int w = image.width();
    const int h = image.height();
    std::vector<int> alpha(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[static_cast<size_t>(y * w + x)] = qAlpha(row[x]);
    }
    std::vector<int> scratch(alpha.size());
    const auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            const auto at = [&](int i) -> size_t {
                const int clamped = std::clamp(i, 0, inner - 1);
                return static_cast<size_t>(horizontal ? o * w + clamped : clamped * w + o);
            };
            int sum = 0;
            for (int i = -box; i <= box; ++i)
                sum += alpha[at(i)];
            for (int i = 0; i < inner; ++i) {
                scratch[at(i)] = sum / (2 * box + 1);
                sum += alpha[at(i + box + 1)] - alpha[at(i - box)];
            }
        }
        alpha.swap(scratch);
    };
    for (int round = 0; round < 3; ++round) {
        pass(true);
        pass(false);
    }
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgba(0, 0, 0, alpha[static_cast<size_t>(y * w + x)]);
    }
}

// Scaled to cover the square, cropped in the middle.
void paintCovering(QPainter& painter, const QImage& image, const QRectF& square)
{
    const QSizeF source = image.size();
    const qreal cover = std::max(square.width() / source.width(), square.height() / source.height());
    const QSizeF shown(square.width() / cover, square.height() / cover);
    const QRectF crop(QPointF((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2), shown);
    painter.drawImage(square, image, crop);
}

void clipRounded(QPainter& painter, const QRectF& square, qreal s)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath rounded;
    rounded.addRoundedRect(square, 18 * s, 18 * s);
    painter.setClipPath(rounded);
}

void paintBackground(QPainter& painter, const BirthdayCard& card, const QRectF& square, qreal s)
{
    if (!card.background.isNull()) {
        paintCovering(painter, card.background, square);
        QLinearGradient shade(square.topLeft(), square.bottomLeft());
        shade.setColorAt(0, QColor::fromRgba(0x33000000));
        shade.setColorAt(1, QColor::fromRgba(0x99000000));
        painter.fillRect(square, shade);
        return;
    }
    const auto& style = birthdayCardTemplateStyle(card.cardTemplate);
    QLinearGradient gradient(square.topLeft(), square.bottomRight());
    for (qsizetype i = 0; i < style.gradient.size(); ++i)
        gradient.setColorAt(static_cast<qreal>(i) / static_cast<qreal>(std::max<qsizetype>(1, style.gradient.size() - 1)),
                            style.gradient[i]);
    painter.fillRect(square, gradient);
    paintBirthdayCardDecoration(painter, card.cardTemplate, square.size(), s);
}

// The text column from top to bottom, the wish midway between the name and
// the signature (or the bottom).
std::vector<Line> layOut(const BirthdayCard& card, qreal width, qreal s)
{
    const bool painted = !card.background.isNull();
    const QColor colour = painted ? QColor(Qt::white) : birthdayCardTemplateStyle(card.cardTemplate).text;
    const qreal columnWidth = width - 52 * s;
    std::vector<Line> lines;
    qreal y = 30 * s;
    const auto add = [&](const QString& text, const QFont& font, const QColor& lineColour, qreal height) {
        lines.push_back({text, font, lineColour, y, height});
        y += height;
    };
    const QFont emoji = cardFont(34 * s);
    const bool cake = !painted && card.cardTemplate == BirthdayCardTemplate::cake;
    add(cake ? QStringLiteral("🎂") : QStringLiteral("🎉"), emoji, colour, QFontMetricsF(emoji).height());
    y += 6 * s;
    QFont heading = cardFont(26 * s, 800);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, -0.3 * s);
    add(QStringLiteral("Chúc mừng sinh nhật"), heading, colour, QFontMetricsF(heading).height());
    y += 4 * s;
    const QFont name = cardFont(21 * s, QFont::DemiBold);
    for (const QString& line : wrapped(card.recipientName, name, columnWidth, 2))
        add(line, name, colour, QFontMetricsF(name).height());
    const qreal top = y;

    const QString signature = card.signature.trimmed();
    const QFont signatureFont = cardFont(13 * s, QFont::Normal, true);
    const qreal signatureHeight = signature.isEmpty() ? 0 : QFontMetricsF(signatureFont).height();
    const qreal bottom = width - 22 * s - signatureHeight;

    const QFont wishFont = cardFont(14.5 * s);
    const qreal wishLine = 14.5 * s * 1.45;
    const QStringList wish = wrapped(card.wish, wishFont, columnWidth, 6);
    QColor wishColour = colour;
    wishColour.setAlphaF(0.95f);
    y = top + std::max<qreal>(0, (bottom - top - wishLine * static_cast<qreal>(wish.size())) / 2);
    for (const QString& line : wish)
        add(line, wishFont, wishColour, wishLine);
    if (!signature.isEmpty()) {
        QColor signatureColour = colour;
        signatureColour.setAlphaF(0.85f);
        y = bottom;
        const QString text = QFontMetricsF(signatureFont).elidedText(QStringLiteral("— ") + signature, Qt::ElideRight,
                                                                     columnWidth);
        add(text, signatureFont, signatureColour, signatureHeight);
    }
    return lines;
}

void drawLines(QPainter& painter, const std::vector<Line>& lines, qreal width, qreal s, bool shadowOnly)
{
    for (const Line& line : lines) {
        painter.setFont(line.font);
        painter.setPen(shadowOnly ? kShadow : line.colour);
        painter.drawText(QRectF(26 * s, line.top, width - 52 * s, line.height), Qt::AlignCenter, line.text);
    }
}

} // namespace

void paintBirthdayCard(QPainter& painter, const BirthdayCard& card, qreal width)
{
    const qreal s = width / 360.0;
    const QRectF square(0, 0, width, width);
    painter.save();
    clipRounded(painter, square, s);
    paintBackground(painter, card, square, s);
    const std::vector<Line> lines = layOut(card, width, s);
    if (!card.background.isNull()) {
        // The shadow is not scaled: the same blur in the preview and the image.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        QImage shadow(QSize(qCeil(width * ratio), qCeil(width * ratio)), QImage::Format_ARGB32_Premultiplied);
        shadow.setDevicePixelRatio(ratio);
        shadow.fill(Qt::transparent);
        {
            QPainter layer(&shadow);
            layer.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            drawLines(layer, lines, width, s, true);
        }
        blurAlpha(shadow, qRound(kShadowBlurRadius * ratio));
        painter.drawImage(QPointF(0, 0), shadow);
    }
    drawLines(painter, lines, width, s, false);
    painter.restore();
}

void paintPictureCard(QPainter& painter, const QImage& picture, qreal width)
{
    if (picture.isNull())
        return;
    const QRectF square(0, 0, width, width);
    painter.save();
    clipRounded(painter, square, width / 360.0);
    paintCovering(painter, picture, square);
    painter.restore();
}

QImage renderBirthdayCard(const BirthdayCard& card, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintBirthdayCard(painter, card, pixels);
    painter.end();
    return image;
}

QByteArray birthdayCardPng(const BirthdayCard& card)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    renderBirthdayCard(card).save(&buffer, "PNG");
    return png;
}

} // namespace tessaly::features::ai
