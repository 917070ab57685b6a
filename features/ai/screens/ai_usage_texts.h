#pragma once

#include "core/ai/ai_usage_event.h"
#include "core/ai/ai_usage_report.h"

#include <QDate>
#include <QString>

namespace tessaly::features::ai {

// The usage screens' texts: counts with "." between thousands groups and
// never abbreviated.
QString aiUsageProviderLabel(const QString& providerId);
QString aiUsageFeatureLabel(core::AIFeature feature);
QString groupedCount(qint64 value);
// "≈" first when any count was estimated.
QString tokensText(const core::AIUsageTotals& totals);
// "1 (5.0%)": one decimal below 10 %, none from there.
QString errorsText(const core::AIUsageTotals& totals);
// "12 lượt · ≈3.400 token · 2 lỗi", the errors only when there are any.
QString breakdownFigures(const core::AIUsageTotals& totals);
// A bar's label: the weekday in a week, else the date under every
// ceil(n / 6)-th bar.
QString dailyBarLabel(const QDate& day, int position, int days);
QString dailyBarTooltip(const QDate& day, const core::AIUsageTotals& totals);
// "Nhà cung cấp · model · HTTP 401" and "dd/MM HH:mm · feature\nerror".
QString errorTileTitle(const core::AIUsageEvent& event);
QString errorTileSubtitle(const core::AIUsageEvent& event);
// The hub's tile columns for a window width.
int hubColumns(qreal windowWidth);

} // namespace tessaly::features::ai
