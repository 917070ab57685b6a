/*
 * Starts several coroutines on one mutex and records who gets in, in what order and how many at
 * once. The tasks begin running when they are created, so the first takes the lock and the others
 * queue before the test awaits anything.
 */
#include "core/utils/async_mutex.h"

#include "tests/support/await_task.h"

#include <QCoroTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;

struct Section {
    AsyncMutex mutex;
    int inside = 0;
    int mostInside = 0;
    QStringList order;
};

QCoro::Task<void> enter(Section& section, QString name, bool fails)
{
    // The lock lives in the coroutine frame, so it is released on a normal end and on the throw
    // below alike.
    const AsyncMutex::Lock lock = co_await section.mutex.lock();
    section.mostInside = std::max(section.mostInside, ++section.inside);
    section.order << name;
    // Even a zero delay goes through the event loop, giving a wrongly admitted coroutine the
    // chance to raise inside to 2.
    co_await QCoro::sleepFor(0ms);
    --section.inside;
    if (fails)
        throw std::runtime_error("failed inside");
}

TEST(AsyncMutexTest, LetsOneCoroutineInAtATimeInArrivalOrder)
{
    Section section;
    const QString names[] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QCoro::Task<void> a = enter(section, names[0], false);
    QCoro::Task<void> b = enter(section, names[1], true);
    QCoro::Task<void> c = enter(section, names[2], false);

    awaitTask(std::move(a));
    EXPECT_THROW(awaitTask(std::move(b)), std::runtime_error);
    awaitTask(std::move(c));

    EXPECT_EQ(section.mostInside, 1);
    EXPECT_EQ(section.order, (QStringList{names[0], names[1], names[2]}));
    // A failure inside released the mutex as well.
    QCoro::Task<void> d = enter(section, names[0], false);
    awaitTask(std::move(d));
    EXPECT_EQ(section.order.size(), 4);
}

} // namespace
} // namespace tessaly::core
