/*
 * Turns the results of a face check into what the user sees: texts, colours, icon names and table
 * rows. A probe vector is matched against the stored templates, which gives a status with an
 * optional score and reason; that outcome and the anti-spoofing status are then reduced to a
 * single reason. The dialog helpers work from a finished verdict and only read it. No state is
 * kept between calls apart from constant text tables, which are indexed by enum value.
 */
#include "features/ai/liveness/liveness_outcome.h"

#include <QVariantMap>
#include <algorithm>
#include <chrono>

namespace tessaly::features::ai {

using namespace Qt::StringLiterals;
using core::IdentityMatchStatus;
using core::LivenessAction;
using core::LivenessMode;
using core::PadStatus;

namespace {


// An invalid colour is stored as an empty QVariant, so whoever reads the row can tell "no colour
// given" from a real one.
QVariantMap row(const QString& label, const QString& value, const QColor& color = {})
{
    return {{u"label"_s, label}, {u"value"_s, value}, {u"color"_s, color.isValid() ? QVariant(color) : QVariant()}};
}

} // namespace

QString percentText(double score)
{
    // 0.8126 becomes "81.3". The threshold test uses the unrounded score, so this text is for
    // display and not for decisions.
    return QString::number(score * 100, 'f', 1);
}

// The best template decides, so one good match is enough. Dot products of 0.62 and 0.81 give a
// score of 0.81 and a match; 0.62 alone gives a mismatch reported as 62.0%.
IdentityOutcome matchOwnTemplates(const std::vector<float>& probe, const std::vector<std::vector<float>>& templates)
{
    if (templates.empty())
        return {IdentityMatchStatus::noTemplate, std::nullopt, u"Chưa đăng ký mẫu khuôn mặt trên thiết bị này."_s};
    // The lowest dot product two unit vectors can have, so it cannot hide a real result.
    double best = -1;
    for (const auto& stored : templates) {
        // Vectors of unequal length are compared over the shorter one, which keeps the index in
        // range. An empty probe gives a dot product of 0 and so a mismatch.
        const std::size_t shared = std::min(probe.size(), stored.size());
        double dot = 0;
        for (std::size_t i = 0; i < shared; ++i)
            dot += double(probe[i]) * double(stored[i]);
        best = std::max(best, dot);
    }
    // Opposed vectors give a negative value and float rounding can go slightly above 1; both are
    // brought into range before a percentage is made.
    const double score = std::clamp(best, 0.0, 1.0);
    if (score >= kIdentityThreshold)
        return {IdentityMatchStatus::matched, score, std::nullopt};
    // The 75% is written out here and again in metricRows, so a change to kIdentityThreshold has
    // to be made in those texts too.
    return {IdentityMatchStatus::mismatched, score,
            u"Điểm so khớp danh tính "_s + percentText(score) + u"% không đạt ngưỡng tối thiểu 75%."_s};
}

IdentityOutcome identityError(const QString& error)
{
    return {IdentityMatchStatus::error, std::nullopt, u"Lỗi trích xuất vector khuôn mặt: "_s + error};
}

std::optional<QString> verdictReason(const IdentityOutcome& identity, PadStatus pad, bool fromLiveCamera)
{
    if (fromLiveCamera && pad == PadStatus::failed)
        return u"Phát hiện nghi vấn giả mạo khuôn mặt qua mô hình PAD (MiniFASNet)."_s;
    if (identity.reason)
        return identity.reason;
    // Reached when identity left no reason, as after a match. A still image skips both
    // anti-spoofing tests, so its reason comes from identity alone.
    if (fromLiveCamera && pad == PadStatus::notEvaluated)
        return QString::fromUtf16(core::kAuthenticityUncheckedReason);
    return std::nullopt;
}

QString actionInstruction(LivenessAction action)
{
    // A text's position is its enum value: adding or reordering a LivenessAction needs the same
    // change here, or the wrong text is shown or the table is read past its end.
    static const QString texts[] = {
        u"Vui lòng nhìn thẳng vào khung hình"_s,
        u"Quay mặt sang trái từ từ..."_s,
        u"Quay mặt sang phải từ từ..."_s,
        u"Hơi ngẩng đầu lên một chút..."_s,
    };
    return texts[static_cast<std::size_t>(action)];
}

QString modeLabel(LivenessMode mode)
{
    static const QString texts[] = {
        u"Kết hợp Hybrid (Chuẩn Ngân hàng)"_s,
        u"Thụ động (Passive - Giữ yên)"_s,
        u"Chủ động (Active Challenge)"_s,
    };
    return texts[static_cast<std::size_t>(mode)];
}

QString modeDescription(LivenessMode mode)
{
    static const QString texts[] = {
        u"Kiểm tra chất lượng ảnh, chống ảnh in màn hình phẳng kết hợp cử chỉ quay mặt ngẫu nhiên."_s,
        u"Chỉ cần đưa mặt vào khung và giữ yên 1.5 giây. Tối ưu cho chấm công nhanh vào ca."_s,
        u"Yêu cầu làm theo 2–3 động tác ngẫu nhiên. Tối ưu cho ký duyệt chứng từ quan trọng."_s,
    };
    return texts[static_cast<std::size_t>(mode)];
}

QString stepBadge(LivenessMode mode, int completed, int steps)
{
    if (mode == LivenessMode::passiveOnly)
        return u"CHẾ ĐỘ THỤ ĐỘNG"_s;
    // Shows the step in progress, not the number done: 1 of 3 completed reads 2 / 3, and 3 of 3
    // stays at 3 / 3. The inner max keeps the upper bound at 1 or more, since std::clamp needs
    // ordered bounds.
    return u"BƯỚC %1 / %2"_s.arg(QString::number(std::clamp(completed + 1, 1, std::max(1, steps))), QString::number(steps));
}

QColor outcomeColor(const core::LivenessVerificationVerdict& verdict)
{
    // Tested in the same order as in outcomeIcon, so colour and icon agree.
    if (verdict.isSuccessful())
        return kLivenessGreen;
    if (verdict.identityStatus == IdentityMatchStatus::mismatched)
        return kLivenessRed;
    return kLivenessOrange;
}

QString outcomeIcon(const core::LivenessVerificationVerdict& verdict)
{
    if (verdict.isSuccessful())
        return u"shield"_s;
    if (verdict.identityStatus == IdentityMatchStatus::mismatched)
        return u"crossedShield"_s;
    return u"warning"_s;
}

QString outcomeSubtitle(const core::LivenessVerificationVerdict& verdict)
{
    if (!verdict.fromLiveCamera)
        return u"Chế độ demo phân tích từ tệp ảnh tĩnh"_s;
    return verdict.isSuccessful() ? u"Đạt toàn bộ tiêu chí Liveness & So khớp danh tính"_s
                                  : u"Chưa đủ điều kiện xác minh sinh trắc học"_s;
}

QVariantList metricRows(const core::LivenessVerificationVerdict& verdict)
{
    QString challenge = u"Bỏ qua (Tệp ảnh tĩnh)"_s;
    // A still image cannot show a gesture, so the "skipped" text stays for it whatever
    // challengePassed says.
    if (verdict.fromLiveCamera)
        challenge = verdict.challengePassed ? u"ĐẠT (Hoàn thành)"_s : u"CHƯA ĐẠT"_s;
    // These defaults stand for a status that is neither passed nor failed.
    QString pad = u"Chưa đánh giá PAD (Cần mô hình chuyên biệt)"_s;
    QColor padColor = Qt::gray;
    if (verdict.padStatus == PadStatus::passed) {
        pad = u"Đạt chuẩn (Không phát hiện giả mạo)"_s;
        padColor = kLivenessGreen;
    } else if (verdict.padStatus == PadStatus::failed) {
        pad = u"Nghi vấn giả mạo (Ảnh in / Màn hình)"_s;
        padColor = kLivenessRed;
    }
    // An absent similarity would read 0.0, but the two cases without a score below do not use this
    // text.
    const QString score = percentText(verdict.similarity.value_or(0));
    QString identity;
    QColor identityColor = kLivenessOrange;
    switch (verdict.identityStatus) {
    case IdentityMatchStatus::matched:
        identity = score + u"% • Khớp hồ sơ"_s;
        identityColor = kLivenessGreen;
        break;
    case IdentityMatchStatus::mismatched:
        identity = score + u"% • KHÔNG KHỚP (Yêu cầu >= 75%)"_s;
        identityColor = kLivenessRed;
        break;
    case IdentityMatchStatus::noTemplate:
        identity = u"Chưa đăng ký mẫu khuôn mặt"_s;
        break;
    case IdentityMatchStatus::error:
        identity = u"Lỗi trích xuất vector khuôn mặt"_s;
        break;
    }
    // The cast drops fractions of a millisecond instead of rounding them.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(verdict.duration).count();
    return {
        row(u"Chế độ kiểm tra:"_s, modeLabel(verdict.mode)),
        row(u"Nguồn hình ảnh:"_s, verdict.fromLiveCamera ? u"Camera trực tiếp"_s : u"Tệp ảnh tĩnh (Demo)"_s),
        row(u"Thử thách cử chỉ (Active):"_s, challenge, verdict.challengePassed ? kLivenessGreen : kLivenessOrange),
        row(u"Chống giả mạo (Passive PAD):"_s, pad, padColor),
        row(u"So khớp danh tính (SFace):"_s, identity, identityColor),
        row(u"Thời gian thực hiện:"_s, QString::number(millis) + u" ms"_s),
    };
}

} // namespace tessaly::features::ai
