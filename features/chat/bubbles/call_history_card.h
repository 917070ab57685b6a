#pragma once

#include "core/voip/call_history.h"

#include <QString>
#include <QVariantMap>

namespace tessaly::features::chat {

// Whole minutes without padding, ":" and two-digit seconds: 187 s is "3:07",
// 4,500 s is "75:00".
QString callDurationText(qint64 durationMs);

// What a call history card draws of one call: id, title ("Gọi video · Gọi
// đi"), detail (the outcome and the duration when known), time ("dd/MM
// HH:mm", local), kind ("video", "voice" or "unknown"), missed and outgoing.
QVariantMap callHistoryCardData(const core::ProjectedCallHistory& call);

} // namespace tessaly::features::chat
