#pragma once

#include "core/face/face_engine.h"
#include "core/face/liveness_challenge.h"

#include <QString>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace tessaly::core {

enum class IdentityMatchStatus { matched, mismatched, noTemplate, error };

QString padStatusName(PadStatus status);
QString identityMatchStatusName(IdentityMatchStatus status);

// The outcome of one liveness check.
struct LivenessVerificationVerdict {
    QString verificationId;
    LivenessMode mode = LivenessMode::hybrid;
    bool challengePassed = false;
    PadStatus padStatus = PadStatus::notEvaluated;
    std::optional<double> padScore;
    IdentityMatchStatus identityStatus = IdentityMatchStatus::error;
    std::optional<double> similarity;
    QString userId;
    std::vector<LivenessAction> completedChallenges;
    std::chrono::microseconds duration{0};
    std::optional<QString> reason;
    std::chrono::system_clock::time_point timestamp;
    QString clientSessionNonce;
    bool fromLiveCamera = false;

    // A camera run passes only once the face was proven real: an
    // anti-spoofing check that could not run is no proof.
    bool isSuccessful() const;
    // A camera run whose anti-spoofing check could not run.
    bool authenticityUnchecked() const;
    QString overallStatusTitle() const;
    nlohmann::ordered_json toHrmsPayload() const;
};

// Why a camera run whose face could not be proven real does not pass.
inline constexpr auto kAuthenticityUncheckedReason =
    u"Không kiểm tra được tính xác thực khuôn mặt: mô hình chống giả mạo (PAD) bị thiếu hoặc chạy lỗi.";

// Local time without a zone: milliseconds always, microseconds when not zero.
QString livenessTimestampText(std::chrono::system_clock::time_point time);
// Halves away from zero; the result stays a number.
double roundToDecimals(double value, int decimals);

} // namespace tessaly::core
