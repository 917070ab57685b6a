#pragma once

#include "birthday_card_template.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QPainter;

namespace tessaly::features::ai {

// What a greeting card shows.
struct BirthdayCard {
    BirthdayCardTemplate cardTemplate = BirthdayCardTemplate::balloons;
    QString recipientName;
    QString wish;
    QString signature;
    // An AI-painted picture in place of the template's background; null for none.
    QImage background;
};

inline constexpr int kBirthdayCardPixels = 1080;

// The one drawing of a card, laid out relative to its width (a 360-wide card
// uses the lengths as they stand), for the preview and the sent image alike.
void paintBirthdayCard(QPainter& painter, const BirthdayCard& card, qreal width);
// A whole card an AI painted, shown square with the card's corners.
void paintPictureCard(QPainter& painter, const QImage& picture, qreal width);
QImage renderBirthdayCard(const BirthdayCard& card, int pixels = kBirthdayCardPixels);
QByteArray birthdayCardPng(const BirthdayCard& card);

} // namespace tessaly::features::ai
