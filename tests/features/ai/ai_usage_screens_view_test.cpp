/*
 * Checks the hub and the statistics screen against a usage log filled with known calls, then the
 * statistics controller on its own. The first two tests go through the window and use the real
 * clock, so their events are placed relative to the current day. The last one hands the controller
 * a fixed clock, which makes weekday labels and day windows exact. Each recorded call counts 1000
 * tokens, and the expected texts follow from that.
 */
#include "tests/features/ai/ai_usage_screens_fixture.h"

#include "core/providers/ai_summary_history_provider.h"
#include "core/ai/ai_summary_history_service.h"
#include "features/ai/screens/ai_usage_stats_controller.h"
#include "tests/core/run_until.h"

namespace tessaly::features::ai {
namespace {

TEST_F(AiUsageScreensTest, TheHubCountsTodayAndTheSummariesAndLaysOutItsTiles)
{
    const QDateTime now = QDateTime::currentDateTime();
    // One second past midnight belongs to today whatever the hour of the run, while 23:59 of the
    // day before must not be counted. That leaves five calls, two of them errors.
    const QDateTime today = QDateTime(now.date(), QTime(0, 0, 1));
    record({call(today), call(today), call(today, AIUsageOutcome::error), call(today, AIUsageOutcome::error),
            call(today), call(QDateTime(now.date().addDays(-1), QTime(23, 59)))});
    show("AIHubScreen");
    // The pills can appear with zeros before the log has been read, so the count must have changed
    // before they are compared.
    ASSERT_TRUE(testing::runUntil([&] { return pills().size() == 3 && pills()[0] != QStringLiteral("Hôm nay: 0 lượt gọi"); }));
    EXPECT_EQ(pills(), (QStringList{"Hôm nay: 5 lượt gọi", "2 lỗi", "0 bản tóm tắt"}));
    EXPECT_EQ(text(QStringLiteral("aiHubProvider")), QStringLiteral("Đang dùng: Tessaly AI (Mặc định hệ thống)"));

    ASSERT_TRUE(awaitTask(core::AISummaryHistoryService::instance().add(kUser, QStringLiteral("!a:hs1"),
                                                                         QStringLiteral("Phòng A"), 4,
                                                                         QStringLiteral("Đã chốt"))));
    // The screen is not reopened: the third pill has to follow the store.
    ASSERT_TRUE(testing::runUntil([&] { return pills().value(2) == QStringLiteral("1 bản tóm tắt"); }));

    for (const char* route : {"/ai", "/ai/compose", "/ai/summary-history", "/ai/editor", "/ai/tag-suggestions",
                              "/ai/liveness-sandbox", "/ai/birthdays", "/ai/stats", "/ai/config"})
        EXPECT_NE(find(QStringLiteral("ai-hub-") + QString::fromUtf8(route)), nullptr) << route;
    // Each pair of widths lies on either side of a limit: 1100 is the first with three columns,
    // 640 the first with two.
    for (const auto& [width, columns] : QList<std::pair<int, int>>{{1100, 3}, {1099, 2}, {640, 2}, {639, 1}}) {
        view_.window().resize(width, 900);
        screen_->setSize(QSizeF(width, 900));
        ASSERT_TRUE(testing::runUntil([&] { return find(QStringLiteral("aiHubGrid"))->property("columns") == columns; }))
            << width;
        // The right edge of the tile, in window coordinates, must not pass the width, or the grid
        // would still be laid out for the wider window.
        QQuickItem* tile = find(QStringLiteral("ai-hub-/ai/stats"));
        // The tiles settle on the next polish.
        EXPECT_TRUE(testing::runUntil([&] { return tile->mapToScene(QPointF(tile->width(), 0)).x() <= width; }))
            << width;
        // Tiles are flatter in a single column, 4.2 times as wide as high, and 3.2 times
        // otherwise.
        EXPECT_NEAR(tile->width() / tile->height(), columns == 1 ? 4.2 : 3.2, 0.05) << width;
    }
}

TEST_F(AiUsageScreensTest, TheStatisticsShowTheWindowAndClearAfterTheConfirmation)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Forty days back is outside the 7-day window the screen opens with but inside the 90-day one.
    // The screen is therefore empty at first while clearing is already possible, as that depends
    // on the whole log and not on the window.
    record({call(now.addDays(-40)), call(now.addDays(-40), AIUsageOutcome::error, QStringLiteral("mistral"))});
    show("AIUsageStatsScreen");
    ASSERT_TRUE(testing::runUntil([&] { return find(QStringLiteral("aiStatsClear"))->isEnabled(); }));
    EXPECT_TRUE(find(QStringLiteral("aiStatsEmpty"))->isVisible());
    EXPECT_EQ(text(QStringLiteral("aiStatsEmptyText")), QStringLiteral("Chưa có lượt gọi AI nào trong 7 ngày qua"));

    click(QStringLiteral("aiStatsDays90"));
    ASSERT_TRUE(testing::runUntil([&] { return find(QStringLiteral("aiStatsContent"))->isVisible(); }));
    // Two calls make 2 x 1000 tokens, written with a dot between the thousands, and one error in
    // two calls is 50%.
    EXPECT_EQ(text(QStringLiteral("aiStatsCallsValue")), QStringLiteral("2"));
    EXPECT_EQ(text(QStringLiteral("aiStatsTokensValue")), QStringLiteral("2.000"));
    EXPECT_EQ(text(QStringLiteral("aiStatsErrorsValue")), QStringLiteral("1 (50%)"));
    // The bars count from 0, so 89 is the last of 90 days.
    EXPECT_NE(find(QStringLiteral("aiStatsBar_89")), nullptr);

    click(QStringLiteral("aiStatsClear"));
    click(QStringLiteral("aiStatsClearDialogCancel"));
    ASSERT_TRUE(testing::runUntil([&] { return !opened(QStringLiteral("aiStatsClearDialog")); }));
    EXPECT_TRUE(find(QStringLiteral("aiStatsClear"))->isEnabled());

    click(QStringLiteral("aiStatsClear"));
    click(QStringLiteral("aiStatsClearDialogDelete"));
    ASSERT_TRUE(testing::runUntil([&] { return !find(QStringLiteral("aiStatsClear"))->isEnabled(); }));
    EXPECT_TRUE(find(QStringLiteral("aiStatsEmpty"))->isVisible());
    // Clearing empties the log but leaves the chosen window at 90 days.
    EXPECT_EQ(text(QStringLiteral("aiStatsEmptyText")), QStringLiteral("Chưa có lượt gọi AI nào trong 90 ngày qua"));
    EXPECT_TRUE(awaitTask(core::AIUsageService::instance().load(kUser)).isEmpty());
}

TEST_F(AiUsageScreensTest, TheStatisticsFollowAnInjectedClock)
{
    // A Sunday of last week: recent enough that the log keeps its events.
    const QDate today = QDate::currentDate();
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so the remainder is the number of days
    // since the last Sunday. On a Wednesday this goes back 3 + 7 = 10 days, on a Sunday 0 + 7.
    const QDateTime now(today.addDays(-(today.dayOfWeek() % 7) - 7), QTime(10, 0));
    QList<AIUsageEvent> events;
    // Twelve errors, one a minute back from now, the newest first, shared evenly: six for gemini
    // and six for openai. The two successful calls below go to openai by default.
    for (int i = 0; i < 12; ++i)
        events << call(now.addSecs(-60 * (i + 1)), AIUsageOutcome::error, i % 2 ? QStringLiteral("openai")
                                                                                 : QStringLiteral("gemini"));
    events << call(now.addDays(-3)) << call(now.addDays(-20));
    record(events);
    // The clock is captured by value and returns the same moment at each call.
    AIUsageStatsController stats(providers_, [now] { return now; });
    ASSERT_TRUE(testing::runUntil([&] { return !stats.loading(); }));

    struct Case {
        int days;
        const char* calls;
        const char* errors;
        qsizetype bars;
    };
    // The last 7 days hold the twelve errors and the call of three days ago: 12 of 13 is 92%. From
    // 30 days on the call of twenty days ago counts too: 12 of 14 is 86%. There is a bar for each
    // day, with or without calls.
    for (const Case& c : {Case{7, "13", "12 (92%)", 7}, Case{30, "14", "12 (86%)", 30}, Case{90, "14", "12 (86%)", 90}}) {
        stats.setDays(c.days);
        EXPECT_EQ(stats.callsText(), QString::fromUtf8(c.calls)) << c.days;
        EXPECT_EQ(stats.errorsText(), QString::fromUtf8(c.errors)) << c.days;
        EXPECT_EQ(stats.bars().size(), c.bars) << c.days;
    }
    stats.setDays(7);
    // The last bar is the clock's own day, a Sunday by construction, hence the label. It is the
    // busiest day, so its height is 1, and all twelve calls failed, so its error share is 1 as
    // well.
    const QVariantMap last = stats.bars().last().toMap();
    EXPECT_EQ(last.value(QStringLiteral("label")).toString(), QStringLiteral("CN"));
    EXPECT_EQ(last.value(QStringLiteral("tooltip")).toString(), now.toString(QStringLiteral("dd/MM")) + QStringLiteral(": 12 lượt, 12 lỗi"));
    EXPECT_DOUBLE_EQ(last.value(QStringLiteral("height")).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(last.value(QStringLiteral("errorShare")).toDouble(), 1.0);
    // Bar 6 is today, so bar 4 is two days earlier and has no calls. Its share must be 0 and not
    // the result of dividing by zero.
    EXPECT_DOUBLE_EQ(stats.bars()[4].toMap().value(QStringLiteral("errorShare")).toDouble(), 0.0);

    const QVariantList tiles = stats.errorTiles();
    // Twelve errors were logged but the list stops at ten, beginning with the newest, one minute
    // before the clock.
    ASSERT_EQ(tiles.size(), 10);
    EXPECT_TRUE(tiles[0].toMap().value(QStringLiteral("subtitle")).toString().startsWith(now.addSecs(-60).toString(QStringLiteral("dd/MM HH:mm"))));
    const QVariantList providers = stats.providerRows();
    ASSERT_EQ(providers.size(), 2);
    // Within 7 days openai has six errors and one success: 7 calls and 7 x 1000 tokens. That puts
    // it ahead of gemini with six calls.
    EXPECT_EQ(providers[0].toMap().value(QStringLiteral("label")).toString(), QStringLiteral("OpenAI (ChatGPT)"));
    EXPECT_EQ(providers[0].toMap().value(QStringLiteral("figures")).toString(),
              QStringLiteral("7 lượt · 7.000 token · 6 lỗi"));
}

} // namespace
} // namespace tessaly::features::ai
