#pragma once

#include <QString>

namespace tessaly::core::NotificationId {

// The card id of a source text, the same in every process (the background
// handler and the main context address one card): in 1e9 .. 1e9 + 999,999,999.
int forSource(const QString& source);

// The one background summary card; below every event card's id.
constexpr int kBackgroundSummaryId = 90'000'001;

} // namespace tessaly::core::NotificationId
