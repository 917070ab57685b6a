/*
 * Checks the header texts a room presentation builds from its counts, then the helper that runs a
 * task over a list with a bound of four. The first test compares plain values from a table. The
 * second runs timer-driven coroutines that share two counters by pointer, so overlap, result order
 * and a thrown error show up in one run.
 */
#include "core/rooms/room_presentation.h"
#include "core/utils/debug_console.h"
#include "core/utils/run_bounded_parallel.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

TEST(RoomPresentationTest, MemberLabelsShowTheCountsTheHeaderKnows)
{
    // A missing member count outweighs a known online count: nullopt with 3 gives the loading text
    // in both places, while 12 without an online count just drops the online part.
    struct Case {
        std::optional<int> memberCount;
        std::optional<int> onlineCount;
        // False turns the online count into a lower bound, so 3 reads "Ít nhất 3".
        bool onlineExact;
        QString memberLabel;
        QString mobileSubtitle;
    };
    const Case cases[] = {
        {12, 3, false, "12 thành viên", "Ít nhất 3 trực tuyến · 12 thành viên"},
        {12, 3, true, "12 thành viên", "3 trực tuyến · 12 thành viên"},
        {12, std::nullopt, true, "12 thành viên", "12 thành viên"},
        {std::nullopt, 3, true, "Đang tải thông tin thành viên", "Đang tải thông tin thành viên"},
    };
    for (const Case& c : cases) {
        RoomPresentation presentation = RoomPresentation::group(0);
        presentation.memberCount = c.memberCount;
        presentation.onlineCount = c.onlineCount;
        presentation.onlineExact = c.onlineExact;
        EXPECT_EQ(presentation.memberLabel(), c.memberLabel);
        EXPECT_EQ(presentation.mobileSubtitle(), c.mobileSubtitle);
    }
    EXPECT_EQ(RoomPresentation::group(4).title, "Nhóm trò chuyện");
    EXPECT_EQ(RoomPresentation::group(4).loadedJoinedCount, 4);
}

TEST(RunBoundedParallelTest, AtMostFourAtATimeResultsInOrderAndNoneWhereATaskFailed)
{
    int running = 0;
    int mostRunning = 0;
    const std::function<QCoro::Task<int>(const int&)> task = [&](const int& item) -> QCoro::Task<int> {
        // The values go in as parameters because a coroutine copies those into its frame; captures
        // would die with this temporary lambda before the timer fires.
        return [](int item, int* running, int* mostRunning) -> QCoro::Task<int> {
            *mostRunning = std::max(*mostRunning, ++*running);
            // Later items end sooner, so completion order differs from input order.
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(10 - item);
            co_await timer;
            --*running;
            if (item == 3)
                throw std::runtime_error("hỏng");
            co_return item * item;
        }(item, &running, &mostRunning);
    };
    DebugConsoleCapture console;
    const std::vector<int> items{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const auto results = awaitTask(runBoundedParallel(items, task));

    // Exactly 4 shows that the bound was kept and also reached.
    EXPECT_EQ(mostRunning, 4);
    ASSERT_EQ(results.size(), 10u);
    // The failed item keeps its slot as nullopt, so index 4 still holds 16.
    for (int index = 0; index < 10; ++index)
        EXPECT_EQ(results[index], index == 3 ? std::nullopt : std::optional(index * index)) << index;
    EXPECT_TRUE(console.contains(QStringLiteral("⚠️ runBoundedParallel phần tử 3 lỗi: hỏng")));
    EXPECT_TRUE(awaitTask(runBoundedParallel(std::vector<int>{}, task)).empty());
}

} // namespace
} // namespace tessaly::core
