// How a liveness check turns scores into a verdict's texts and colours.
#include "features/ai/liveness/liveness_outcome.h"

#include <gtest/gtest.h>

#include <QVariantMap>

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;
using core::IdentityMatchStatus;
using core::PadStatus;

// Names one vector explicitly, so that {vec({1, 0})} in the tables reads as one template of two
// numbers and not as two templates.
std::vector<float> vec(std::initializer_list<float> values)
{
    return values;
}

// The score is the highest dot product over the templates, with negative values raised to zero,
// and a score equal to the threshold matches.
TEST(LivenessIdentityMatch, BestDotProductAgainstTheThreshold)
{
    struct Case {
        const char* name;
        std::vector<float> probe;
        std::vector<std::vector<float>> templates;
        IdentityMatchStatus status;
        // Empty when there was nothing to compare with, which differs from a score of 0.0.
        std::optional<double> score;
        std::optional<QString> reason;
    };
    // For "best of two" the products are 0.6 and 0.8, so 0.8 counts. For "shorter template" only
    // the first two numbers take part: 0.5 * 1 + 0.5 * 0 = 0.5, and the 0.9 is left out. 0.75 is
    // exact in binary, so the boundary case has no rounding.
    const Case cases[] = {
        {"no template", vec({1, 0}), {}, IdentityMatchStatus::noTemplate, std::nullopt,
         u"Chưa đăng ký mẫu khuôn mặt trên thiết bị này."_s},
        {"exactly 0.75", vec({0.75f, 0}), {vec({1, 0})}, IdentityMatchStatus::matched, 0.75, std::nullopt},
        {"best of two", vec({0.6f, 0.8f}), {vec({1, 0}), vec({0, 1})}, IdentityMatchStatus::matched, 0.8, std::nullopt},
        {"negative", vec({-1, 0}), {vec({1, 0})}, IdentityMatchStatus::mismatched, 0.0,
         u"Điểm so khớp danh tính 0.0% không đạt ngưỡng tối thiểu 75%."_s},
        {"shorter template", vec({0.5f, 0.5f, 0.9f}), {vec({1, 0})}, IdentityMatchStatus::mismatched, 0.5,
         u"Điểm so khớp danh tính 50.0% không đạt ngưỡng tối thiểu 75%."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const IdentityOutcome outcome = matchOwnTemplates(c.probe, c.templates);
        EXPECT_EQ(outcome.status, c.status);
        // Fatal, because the score is dereferenced next and an empty optional must not be.
        ASSERT_EQ(outcome.score.has_value(), c.score.has_value());
        if (c.score) {
            EXPECT_NEAR(*outcome.score, *c.score, 1e-6);
        }
        EXPECT_EQ(outcome.reason, c.reason);
    }
}

TEST(LivenessVerdictReason, AntiSpoofingFirstAndNoSilentPass)
{
    const IdentityOutcome matched{IdentityMatchStatus::matched, 0.9, std::nullopt};
    // Made by the matcher itself, 0.5 against 0.75, so it carries the real mismatch text that a
    // later case expects back unchanged.
    const IdentityOutcome mismatched = matchOwnTemplates(vec({0.5f, 0}), {vec({1, 0})});
    const QString pad = u"Phát hiện nghi vấn giả mạo khuôn mặt qua mô hình PAD (MiniFASNet)."_s;
    const QString unchecked = QString::fromUtf16(core::kAuthenticityUncheckedReason);
    struct Case {
        const char* name;
        IdentityOutcome identity;
        PadStatus pad;
        bool live;
        std::optional<QString> reason;
    };
    // The order of precedence is a failed anti-spoofing check, then a mismatch, then an unchecked
    // live camera. The last case differs from the third only in not being live, and that alone
    // removes the reason.
    const Case cases[] = {
        {"passed", matched, PadStatus::passed, true, std::nullopt},
        {"pad failed over a mismatch", mismatched, PadStatus::failed, true, pad},
        {"pad not run on a camera", matched, PadStatus::notEvaluated, true, unchecked},
        {"mismatch keeps its text", mismatched, PadStatus::notEvaluated, true, mismatched.reason},
        {"still image", matched, PadStatus::notEvaluated, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(verdictReason(c.identity, c.pad, c.live), c.reason);
    }
}

TEST(LivenessTexts, BadgeColoursAndMetrics)
{
    // The step index counts from zero and is shown from one, but never above the total here: 3 of
    // 3 stays 3 / 3. Passive mode shows its own text without a count.
    EXPECT_EQ(stepBadge(core::LivenessMode::passiveOnly, 0, 1), u"CHẾ ĐỘ THỤ ĐỘNG"_s);
    EXPECT_EQ(stepBadge(core::LivenessMode::hybrid, 0, 3), u"BƯỚC 1 / 3"_s);
    EXPECT_EQ(stepBadge(core::LivenessMode::activeOnly, 3, 3), u"BƯỚC 3 / 3"_s);

    core::LivenessVerificationVerdict verdict;
    verdict.fromLiveCamera = true;
    verdict.challengePassed = true;
    verdict.padStatus = PadStatus::failed;
    verdict.identityStatus = IdentityMatchStatus::mismatched;
    verdict.similarity = 0.0;
    // 2500.4 ms, so the row below also shows that the fraction is dropped.
    verdict.duration = std::chrono::microseconds(2'500'400);
    EXPECT_EQ(outcomeColor(verdict), QColor(0xFFEF4444u));
    EXPECT_EQ(outcomeIcon(verdict), u"crossedShield"_s);
    const QVariantList rows = metricRows(verdict);
    // Fatal, since the rows are read by index below.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[2].toMap()[u"value"_s], u"ĐẠT (Hoàn thành)"_s);
    EXPECT_EQ(rows[3].toMap()[u"value"_s], u"Nghi vấn giả mạo (Ảnh in / Màn hình)"_s);
    EXPECT_EQ(rows[4].toMap()[u"value"_s], u"0.0% • KHÔNG KHỚP (Yêu cầu >= 75%)"_s);
    EXPECT_EQ(rows[5].toMap()[u"value"_s], u"2500 ms"_s);

    // One status changes at a time: both bad is red, a match with failed anti-spoofing is orange,
    // both good is green. The similarity stays 0.0 throughout, so the colour follows the statuses
    // and not the score.
    verdict.identityStatus = IdentityMatchStatus::matched;
    EXPECT_EQ(outcomeColor(verdict), QColor(0xFFFF9800u));
    verdict.padStatus = PadStatus::passed;
    EXPECT_EQ(outcomeColor(verdict), QColor(0xFF10B981u));
    EXPECT_EQ(outcomeSubtitle(verdict), u"Đạt toàn bộ tiêu chí Liveness & So khớp danh tính"_s);
}

} // namespace
} // namespace tessaly::features::ai
