#include "core/utils/pending_answer.h"

#include "tests/support/await_task.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

namespace tessaly::core {
namespace {

using testing::awaitTask;

// Each waiter gets the whole answer, whether it waited before the answer came or after.
TEST(PendingAnswerTest, EveryWaiterGetsTheAnswer)
{
    struct Case {
        const char* name;
        std::optional<QString> given;
    };
    const Case cases[] = {
        {"answered", QStringLiteral("correct horse battery staple")},
        {"dismissed", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pending = std::make_shared<PendingAnswer<QString>>();
        std::vector<QCoro::Task<std::optional<QString>>> waiters;
        waiters.push_back(PendingAnswer<QString>::wait(pending));
        waiters.push_back(PendingAnswer<QString>::wait(pending));
        pending->answer(c.given);
        waiters.push_back(PendingAnswer<QString>::wait(pending));
        for (QCoro::Task<std::optional<QString>>& waiter : waiters)
            EXPECT_EQ(awaitTask(std::move(waiter)), c.given);
    }
}

TEST(PendingAnswerTest, LaterAnswersAreIgnored)
{
    auto pending = std::make_shared<PendingAnswer<QString>>();
    pending->answer(QStringLiteral("first"));
    pending->answer(QStringLiteral("second"));
    EXPECT_TRUE(pending->isAnswered());
    EXPECT_EQ(awaitTask(PendingAnswer<QString>::wait(pending)), QStringLiteral("first"));
}

} // namespace
} // namespace tessaly::core
