#pragma once

#include "core/face/liveness_verdict.h"

#include <QColor>
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace tessaly::features::ai {

// The probe against the user's own templates.
struct IdentityOutcome {
    core::IdentityMatchStatus status = core::IdentityMatchStatus::error;
    std::optional<double> score;
    std::optional<QString> reason;
};

inline constexpr double kIdentityThreshold = 0.75;

inline const QColor kLivenessGreen{0xFF10B981u};
inline const QColor kLivenessRed{0xFFEF4444u};
inline const QColor kLivenessOrange{0xFFFF9800u};

// Best dot product over the common leading components, held within 0..1.
IdentityOutcome matchOwnTemplates(const std::vector<float>& probe, const std::vector<std::vector<float>>& templates);
IdentityOutcome identityError(const QString& error);

// The reason a verdict shows: anti-spoofing trumps the identity's text, and
// a camera run whose face could not be proven real says so when nothing
// else failed.
std::optional<QString> verdictReason(const IdentityOutcome& identity, core::PadStatus pad, bool fromLiveCamera);

QString actionInstruction(core::LivenessAction action);
QString modeLabel(core::LivenessMode mode);
QString modeDescription(core::LivenessMode mode);
// "CHẾ ĐỘ THỤ ĐỘNG" or "BƯỚC k / n".
QString stepBadge(core::LivenessMode mode, int completed, int steps);

QColor outcomeColor(const core::LivenessVerificationVerdict& verdict);
// "shield" (passed), "crossedShield" (identity mismatched) or "warning".
QString outcomeIcon(const core::LivenessVerificationVerdict& verdict);
QString outcomeSubtitle(const core::LivenessVerificationVerdict& verdict);
// The dialog's rows: {label, value, color} with an invalid colour for the default.
QVariantList metricRows(const core::LivenessVerificationVerdict& verdict);

// Score × 100 with one decimal.
QString percentText(double score);

} // namespace tessaly::features::ai
