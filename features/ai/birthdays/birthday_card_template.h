#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>

class QPainter;

namespace tessaly::features::ai {

// In the order the card screen offers them.
enum class BirthdayCardTemplate { balloons, confetti, cake, minimal };

inline constexpr int kBirthdayCardTemplateCount = 4;

struct BirthdayCardTemplateStyle {
    // Vietnamese only.
    QString label;
    // From the top-left corner to the bottom-right one.
    QList<QColor> gradient;
    QColor text;
};

const BirthdayCardTemplateStyle& birthdayCardTemplateStyle(BirthdayCardTemplate cardTemplate);
// "BirthdayCardTemplate.balloons".
QString birthdayCardTemplateName(BirthdayCardTemplate cardTemplate);
// Out-of-range indexes give balloons.
BirthdayCardTemplate birthdayCardTemplateAt(int index);

// The template's drawn decoration over a card of the given size, each
// template from its own fixed seed, so every paint shows the same picture
// scaled with the card.
void paintBirthdayCardDecoration(QPainter& painter, BirthdayCardTemplate cardTemplate, QSizeF size, qreal scale);

} // namespace tessaly::features::ai
