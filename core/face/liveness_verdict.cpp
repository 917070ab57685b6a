/*
 * Turns the outcome of a liveness check into a pass decision, a title to show and a JSON payload.
 * isSuccessful holds the decision, and both the title and the payload take it from there, so the
 * two cannot disagree. The helpers below write enum names, timestamps and rounded scores for the
 * payload.
 */
#include "core/face/liveness_verdict.h"

#include <QDateTime>
#include <cmath>

namespace tessaly::core {

using namespace Qt::StringLiterals;

QString padStatusName(PadStatus status)
{
    // Indexed by the enum value, so a new or moved status needs the same change in this list.
    static const QString names[] = {u"passed"_s, u"failed"_s, u"notEvaluated"_s};
    return names[static_cast<std::size_t>(status)];
}

QString identityMatchStatusName(IdentityMatchStatus status)
{
    static const QString names[] = {u"matched"_s, u"mismatched"_s, u"noTemplate"_s, u"error"_s};
    return names[static_cast<std::size_t>(status)];
}

// The four fields start out with values that each fail this test, so whatever a caller leaves
// unset counts against success.
bool LivenessVerificationVerdict::isSuccessful() const
{
    return fromLiveCamera && challengePassed && padStatus == PadStatus::passed
           && identityStatus == IdentityMatchStatus::matched;
}

bool LivenessVerificationVerdict::authenticityUnchecked() const
{
    return fromLiveCamera && challengePassed && padStatus == PadStatus::notEvaluated;
}

// The first match wins. Identity comes before the anti-spoofing result, so a mismatched face that
// also failed PAD is titled as a mismatch.
QString LivenessVerificationVerdict::overallStatusTitle() const
{
    if (!fromLiveCamera)
        return u"KIỂM TRA TỆP ẢNH TĨNH"_s;
    if (isSuccessful())
        return u"XÁC THỰC THÀNH CÔNG"_s;
    if (identityStatus == IdentityMatchStatus::mismatched)
        return u"KHÔNG KHỚP DANH TÍNH"_s;
    if (identityStatus == IdentityMatchStatus::noTemplate)
        return u"CHƯA ĐĂNG KÝ MẪU"_s;
    if (padStatus == PadStatus::failed)
        return u"NGHI VẤN GIẢ MẠO (PAD)"_s;
    if (authenticityUnchecked())
        return u"KHÔNG KIỂM TRA ĐƯỢC TÍNH XÁC THỰC"_s;
    // Reached with the challenge and PAD both passed when the identity check ended in an error.
    if (challengePassed)
        return u"CHƯA ĐỦ ĐIỀU KIỆN XÁC THỰC"_s;
    return u"CHƯA HOÀN THÀNH CỬ CHỈ"_s;
}

QString livenessTimestampText(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto micros = duration_cast<microseconds>(time.time_since_epoch()).count();
    // Division rounds toward zero, so a time before 1970 needs one millisecond less to keep the
    // rest within 0 to 999: -1500 µs gives -2 ms and a rest of 500.
    const auto millis = micros / 1000 - (micros % 1000 < 0 ? 1 : 0);
    const auto restMicros = micros - millis * 1000;
    QString text = QDateTime::fromMSecsSinceEpoch(millis).toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
    // Three padded digits extend the milliseconds to six: 123 ms and 45 µs read .123045.
    if (restMicros != 0)
        text += u"%1"_s.arg(restMicros, 3, 10, QLatin1Char('0'));
    return text;
}

double roundToDecimals(double value, int decimals)
{
    // At two decimals 0.875 becomes 87.5, then 88, then 0.88.
    const double factor = std::pow(10.0, decimals);
    return std::round(value * factor) / factor;
}

nlohmann::ordered_json LivenessVerificationVerdict::toHrmsPayload() const
{
    using nlohmann::ordered_json;
    ordered_json completed = ordered_json::array();
    for (const auto action : completedChallenges)
        completed.push_back(livenessActionName(action).toStdString());
    // A missing score is written as null, which keeps it apart from a measured 0.
    const auto optionalRounded = [](const std::optional<double>& value, int decimals) {
        return value ? ordered_json(roundToDecimals(*value, decimals)) : ordered_json(nullptr);
    };
    const std::string user = userId.toStdString();
    // A braced list becomes an object only while each of its elements is a pair that starts with a
    // string; one element of another shape would turn it into an array. ordered_json keeps the
    // keys in the order written here.
    return ordered_json{
        {"verification_id", verificationId.toStdString()},
        {"timestamp", livenessTimestampText(timestamp).toStdString()},
        {"environment", "SANDBOX_CLIENT_EVALUATION"},
        {"overall_verdict", isSuccessful() ? "VERIFIED" : "REJECTED"},
        {"action_type", "ATTENDANCE_CHECK_IN"},
        {"user_id", user},
        {"employee_id", user},
        {"quality_and_challenge",
         {{"source", fromLiveCamera ? "LIVE_CAMERA" : "STATIC_IMAGE_FILE"},
          {"mode", livenessModeName(mode).toStdString()},
          {"challenge_passed", challengePassed},
          {"completed_challenges", completed},
          {"duration_ms", std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()}}},
        {"passive_pad", {{"status", padStatusName(padStatus).toStdString()}, {"pad_score", optionalRounded(padScore, 2)}}},
        {"biometrics_match",
         {{"status", identityMatchStatusName(identityStatus).toStdString()},
          {"is_matched", identityStatus == IdentityMatchStatus::matched},
          {"cosine_similarity", optionalRounded(similarity, 3)}}},
        {"client_session_nonce", clientSessionNonce.toStdString()},
    };
}

} // namespace tessaly::core
