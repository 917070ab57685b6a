#pragma once

#include "core/ai/ai_config.h"
#include "core/veska/micro_date_time.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// What the assistant screen shows of its state, apart from the views.
namespace tessaly::features::ai {

// The first word of the provider's display name: "Google" for Gemini.
QString providerTag(core::AIProvider provider);
// The missing-key banner; the built-in gateway and a custom server never ask.
bool showsSetupBanner(const core::AIConfig& config);
// "5p trước" under an hour, "3h trước" under a day, else day/month.
QString sessionTimeText(const core::MicroDateTime& time, const QDateTime& now);
// Tells the records of a conversation apart, to the microsecond.
QString stampKey(const core::MicroDateTime& time);
// The base64 text of a picture of a bubble: a generated picture may carry
// a data-URI header, which is dropped.
QString bubbleImageData(const QString& image, bool generated);
// A data URL of base64 picture data, typed by the picture's first bytes.
QString pictureUrl(const QString& base64);
// The names shown as chips: those past the pictures' own names.
QStringList chipNames(const QStringList& attachmentNames, qsizetype imageCount);

} // namespace tessaly::features::ai
