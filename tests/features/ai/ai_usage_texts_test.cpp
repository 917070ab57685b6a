/*
 * Checks the wording and layout helpers behind the AI usage figures: grouped counts, token totals,
 * error rates, provider and feature labels, chart bar labels, error tiles and column counts. The
 * tests call plain functions with fixed input and compare the returned text, so they need no
 * window, fixture or order. The expected strings are in Vietnamese form, with a dot between
 * thousands and the day before the month.
 */
#include "features/ai/screens/ai_usage_texts.h"

#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using core::AIUsageTotals;

TEST(AiUsageTextsTest, CountsTokensAndErrorRates)
{
    // The last value lies beyond the 32-bit range, so a narrower integer on the way would change
    // its text.
    const QList<std::pair<qint64, const char*>> counts{
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {1234, "1.234"}, {1234567, "1.234.567"}, {12345678901, "12.345.678.901"}};
    for (const auto& [value, text] : counts)
        EXPECT_EQ(groupedCount(value), QString::fromUtf8(text)) << value;

    // Input and output tokens are added before grouping: 1234000 + 567 = 1234567. With
    // anyEstimated set, the same sum carries a leading ≈.
    EXPECT_EQ(tokensText({.inputTokens = 1234000, .outputTokens = 567}), QStringLiteral("1.234.567"));
    EXPECT_EQ(tokensText({.inputTokens = 3000, .outputTokens = 400, .anyEstimated = true}), QStringLiteral("≈3.400"));

    // A rate below ten percent shows one decimal (1 of 20 gives 5.0%), a higher one shows none (1
    // of 3 gives 33%), and zero errors give a plain 0%. 1999 of 2000 is 99.95% and rounds up to
    // 100%. The error count itself is not grouped.
    const QList<std::tuple<qint64, qint64, const char*>> rates{
        {20, 1, "1 (5.0%)"}, {3, 1, "1 (33%)"}, {7, 0, "0 (0%)"}, {100, 10, "10 (10%)"},
        {1000, 1, "1 (0.1%)"}, {3, 3, "3 (100%)"}, {2000, 1999, "1999 (100%)"}};
    for (const auto& [calls, errors, text] : rates)
        EXPECT_EQ(errorsText({.calls = calls, .errors = errors}), QString::fromUtf8(text)) << calls << "/" << errors;

    EXPECT_EQ(breakdownFigures({.calls = 12, .errors = 2, .inputTokens = 3000, .outputTokens = 400, .anyEstimated = true}),
              QStringLiteral("12 lượt · ≈3.400 token · 2 lỗi"));
    // Without errors the third part goes together with its separator. The call count stays
    // ungrouped at 1234, unlike the token count.
    EXPECT_EQ(breakdownFigures({.calls = 1234, .inputTokens = 100, .outputTokens = 20}),
              QStringLiteral("1234 lượt · 120 token"));
}

TEST(AiUsageTextsTest, ProviderAndFeatureLabels)
{
    // An unknown id is returned as its own label. The match respects case: "openai" gets the long
    // name, while "OpenAI" comes back as it is.
    const QList<std::pair<const char*, const char*>> providers{
        {"pollinations", "Pollinations (tạo ảnh miễn phí)"}, {"system", "Tessaly AI (Mặc định hệ thống)"},
        {"gemini", "Google Gemini"}, {"openai", "OpenAI (ChatGPT)"}, {"claude", "Anthropic Claude"},
        {"custom", "Custom / Ollama (OpenAI-Compatible)"}, {"OpenAI", "OpenAI"}, {"mistral", "mistral"}};
    for (const auto& [id, label] : providers)
        EXPECT_EQ(aiUsageProviderLabel(QString::fromUtf8(id)), QString::fromUtf8(label)) << id;
    EXPECT_EQ(aiUsageFeatureLabel(core::AIFeature::summary), QStringLiteral("Tóm tắt phòng chat"));
    EXPECT_EQ(aiUsageFeatureLabel(core::AIFeature::other), QStringLiteral("Khác (chưa phân loại)"));
}

TEST(AiUsageTextsTest, BarLabelsTooltipsAndErrorTiles)
{
    // 2026-03-09 is a Monday.
    const QDate monday(2026, 3, 9);
    QStringList week;
    // Over seven days each bar carries its weekday, from T2 for Monday to CN for Sunday.
    for (int i = 0; i < 7; ++i)
        week << dailyBarLabel(monday.addDays(i), i, 7);
    EXPECT_EQ(week, (QStringList{"T2", "T3", "T4", "T5", "T6", "T7", "CN"}));

    // Longer ranges label every fifth bar of 30 and every fifteenth of 90, six labels either way.
    // The last bar, 29 or 89, gets none.
    for (const auto& [days, labelled] : QList<std::pair<int, QList<int>>>{{30, {0, 5, 10, 15, 20, 25}},
                                                                          {90, {0, 15, 30, 45, 60, 75}}}) {
        QList<int> positions;
        for (int i = 0; i < days; ++i) {
            if (!dailyBarLabel(monday.addDays(i), i, days).isEmpty())
                positions << i;
        }
        EXPECT_EQ(positions, labelled) << days;
    }
    // Outside the seven-day range the label is day and month, both padded to two digits.
    EXPECT_EQ(dailyBarLabel(QDate(2026, 3, 5), 0, 30), QStringLiteral("05/03"));
    EXPECT_EQ(dailyBarTooltip(QDate(2026, 3, 5), {.calls = 4, .errors = 1}), QStringLiteral("05/03: 4 lượt, 1 lỗi"));

    core::AIUsageEvent event{.at = QDateTime(QDate(2026, 3, 5), QTime(14, 7)), .provider = QStringLiteral("openai"),
                             .model = QStringLiteral("gpt-4o"), .feature = core::AIFeature::compose,
                             .outcome = core::AIUsageOutcome::error, .statusCode = 401,
                             .errorSnippet = QStringLiteral("Sai khoá")};
    EXPECT_EQ(errorTileTitle(event), QStringLiteral("OpenAI (ChatGPT) · gpt-4o · HTTP 401"));
    EXPECT_EQ(errorTileSubtitle(event), QStringLiteral("05/03 14:07 · Soạn thảo thông minh\nSai khoá"));
    // Without model, status and snippet, their separators and the line break must go too, or the
    // tile would show a dangling dot or an empty second line.
    event.model.clear();
    event.statusCode.reset();
    event.errorSnippet.reset();
    EXPECT_EQ(errorTileTitle(event), QStringLiteral("OpenAI (ChatGPT)"));
    EXPECT_EQ(errorTileSubtitle(event), QStringLiteral("05/03 14:07 · Soạn thảo thông minh"));
}

TEST(AiUsageTextsTest, HubColumnsByWindowWidth)
{
    // The widths sit on both sides of each step: 1100 is the first with three columns and 640 the
    // first with two.
    for (const auto& [width, columns] :
         QList<std::pair<qreal, int>>{{1400, 3}, {1100, 3}, {1099, 2}, {640, 2}, {639, 1}, {320, 1}})
        EXPECT_EQ(hubColumns(width), columns) << width;
}

} // namespace
} // namespace tessaly::features::ai
