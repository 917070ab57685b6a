/*
 * Supplies the look of each card template: its label and colours, its name, and a decoration
 * painted over the card. The enum value serves as the index into the tables and as the base of the
 * random seed, so the enum order, the table rows and kBirthdayCardTemplateCount must change
 * together. Decoration positions are fractions of the card size and lengths are multiplied by the
 * scale, which keeps the picture the same at different sizes.
 */
#include "birthday_card_template.h"

#include <QPainter>
#include <array>
#include <random>

namespace tessaly::features::ai {
namespace {

// The same fractions in [0, 1) for the same seed on every platform.
class SeededFractions {
public:
    explicit SeededFractions(int seed) : engine_(static_cast<std::mt19937::result_type>(seed)) {}
    // The engine yields 0 to 4294967295, so dividing by 2^32 stays just below 1. A standard
    // distribution class would not do here, because its algorithm is left to the library and could
    // differ between platforms.
    qreal next() { return static_cast<qreal>(engine_()) / 4294967296.0; }

private:
    std::mt19937 engine_;
};

QColor withOpacity(QRgb rgba, qreal opacity)
{
    QColor color = QColor::fromRgba(rgba);
    // Replaces the alpha of the colour instead of multiplying it: 0xAAFFE066 at 0.35 ends up with
    // alpha 0.35, and its AA is dropped.
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

void paintBalloons(QPainter& painter, SeededFractions& random, QSizeF size, qreal s)
{
    constexpr std::array<QRgb, 4> colours{0xCCFFFFFF, 0xAAFFE066, 0xAA74C0FC, 0xAAB2F2BB};
    for (int i = 0; i < 7; ++i) {
        // Drawn in separate statements because the evaluation order of function arguments is
        // unspecified; two calls inside one QPointF could swap x and y between compilers.
        const qreal a = random.next();
        const qreal b = random.next();
        const qreal c = random.next();
        const QPointF centre(a * size.width(), b * size.height());
        // Half the height of the balloon, 14 to 28 units. With c = 0.5 and scale 1 it is 21, and
        // half the width is 1.7 * 21 / 2 = 17.85.
        const qreal o = (14 + 14 * c) * s;
        // Reset for each balloon, since the string below leaves its own pen set.
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(colours[static_cast<size_t>(i % 4)], 0.35));
        painter.drawEllipse(centre, 1.7 * o / 2, o);
        painter.setPen(QPen(withOpacity(0xFFFFFFFF, 0.35), 1.2 * s));
        painter.drawLine(QPointF(centre.x(), centre.y() + o), QPointF(centre.x() + 4 * s, centre.y() + o + 26 * s));
    }
}

void paintConfetti(QPainter& painter, SeededFractions& random, QSizeF size, qreal s)
{
    constexpr std::array<QRgb, 4> colours{0xFFFFD43B, 0xFFFF6B6B, 0xFF63E6BE, 0xFFFFFFFF};
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 46; ++i) {
        painter.setBrush(withOpacity(colours[static_cast<size_t>(i % 4)], 0.55));
        const qreal a = random.next();
        const qreal b = random.next();
        painter.save();
        // Moving first and then rotating turns each piece about its own centre, as the rectangle
        // is centred on the origin. Without the save and restore the transforms would add up from
        // piece to piece.
        painter.translate(a * size.width(), b * size.height());
        painter.rotate(random.next() * 180.0);
        painter.drawRoundedRect(QRectF(-4.5 * s, -2 * s, 9 * s, 4 * s), 1.5 * s, 1.5 * s);
        painter.restore();
    }
}

void paintSprinkles(QPainter& painter, SeededFractions& random, QSizeF size, qreal s)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0x22C2410C));
    for (int i = 0; i < 22; ++i) {
        const qreal a = random.next();
        const qreal b = random.next();
        const qreal radius = (2 + 5 * random.next()) * s;
        painter.drawEllipse(QPointF(a * size.width(), b * size.height()), radius, radius);
    }
}

void paintFrame(QPainter& painter, QSizeF size, qreal s)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgba(0xFFD4A017), 2 * s));
    // The pen is centred on the rectangle's edge, so at scale 1 the line covers 9 to 11 units from
    // the card's edge.
    painter.drawRoundedRect(QRectF(10 * s, 10 * s, size.width() - 20 * s, size.height() - 20 * s), 12 * s, 12 * s);
}

} // namespace

const BirthdayCardTemplateStyle& birthdayCardTemplateStyle(BirthdayCardTemplate cardTemplate)
{
    // Rows are found by enum value. Being static, the table is built once and the returned
    // reference stays valid.
    static const std::array<BirthdayCardTemplateStyle, kBirthdayCardTemplateCount> styles{{
        {QStringLiteral("Bóng bay"), {QColor(0xFFFF7EB3u), QColor(0xFFFF9F43u)}, QColor(0xFFFFFFFFu)},
        {QStringLiteral("Pháo giấy"), {QColor(0xFF4F46E5u), QColor(0xFF9333EAu)}, QColor(0xFFFFFFFFu)},
        {QStringLiteral("Bánh kem"), {QColor(0xFFFFF4E0u), QColor(0xFFFFD6A5u)}, QColor(0xFF7C2D12u)},
        {QStringLiteral("Tối giản"), {QColor(0xFFFFFFFFu), QColor(0xFFF1F5F9u)}, QColor(0xFF0F172Au)},
    }};
    return styles[static_cast<size_t>(cardTemplate)];
}

QString birthdayCardTemplateName(BirthdayCardTemplate cardTemplate)
{
    static const std::array<const char*, kBirthdayCardTemplateCount> names{"balloons", "confetti", "cake", "minimal"};
    return QStringLiteral("BirthdayCardTemplate.") + QLatin1String(names[static_cast<size_t>(cardTemplate)]);
}

BirthdayCardTemplate birthdayCardTemplateAt(int index)
{
    // The range is tested before the cast, because the result indexes the tables above; 4 and -1
    // both give balloons.
    return index >= 0 && index < kBirthdayCardTemplateCount ? static_cast<BirthdayCardTemplate>(index)
                                                            : BirthdayCardTemplate::balloons;
}

void paintBirthdayCardDecoration(QPainter& painter, BirthdayCardTemplate cardTemplate, QSizeF size, qreal scale)
{
    // Seeds run from 7 for balloons to 10 for minimal, which draws no fractions. Reordering the
    // enum would also change the patterns.
    SeededFractions random(static_cast<int>(cardTemplate) + 7);
    // The helpers leave pen, brush and render hint changed, so the caller's painter state is put
    // back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (cardTemplate) {
    case BirthdayCardTemplate::balloons:
        paintBalloons(painter, random, size, scale);
        break;
    case BirthdayCardTemplate::confetti:
        paintConfetti(painter, random, size, scale);
        break;
    case BirthdayCardTemplate::cake:
        paintSprinkles(painter, random, size, scale);
        break;
    case BirthdayCardTemplate::minimal:
        paintFrame(painter, size, scale);
        break;
    }
    painter.restore();
}

} // namespace tessaly::features::ai
