#pragma once

#include "birthday_card_template.h"
#include "core/ai/direct_ai_message.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QSize>
#include <QString>

namespace tessaly::features::ai {

// In the order the card screen offers them.
enum class BirthdayWishTone { formal, warm, playful };

inline constexpr int kBirthdayWishToneCount = 3;

QString birthdayWishToneLabel(BirthdayWishTone tone);
// "BirthdayWishTone.warm".
QString birthdayWishToneName(BirthdayWishTone tone);
// Out-of-range indexes give warm.
BirthdayWishTone birthdayWishToneAt(int index);

// The wish a card starts with, by the day of the month.
QString defaultBirthdayWish(const QDate& today);
// The instructions and the request for the AI wish; no name, no date.
QList<core::DirectAIMessage> birthdayWishPrompt(BirthdayWishTone tone);
// The answer without surrounding quotes; empty when nothing else remains.
QString cleanedBirthdayWish(const QString& answer);

// What the AI background and the whole AI card ask for.
QString birthdayBackgroundRequest(BirthdayCardTemplate cardTemplate);
QString aiCardPrompt(BirthdayCardTemplate cardTemplate, const QString& name, const QString& wish,
                     const QString& signature);

// How a card picture goes out: its type, name and size as its own header says.
struct BirthdayCardFile {
    QString fileName;
    QString mimeType;
    QSize size;
};

BirthdayCardFile birthdayCardFile(const QByteArray& bytes);

} // namespace tessaly::features::ai
