/*
 * Runs two holders of one name and one of another against a shared mutex and reads the order of
 * entry and exit from an event list. The tasks start when created, so the queueing is settled
 * before the first await.
 */
#include "core/utils/keyed_async_mutex.h"

#include "tests/support/await_task.h"

#include <QCoroTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;

// The mutex and the event list are taken by reference and must outlive the coroutine; the strings
// are copied into its frame.
QCoro::Task<void> hold(KeyedAsyncMutex& mutex, QString name, QStringList& events, QString label, bool fails)
{
    const KeyedAsyncMutex::Lock lock = co_await mutex.lock(name);
    events << label + QStringLiteral(" in");
    co_await QCoro::sleepFor(1ms);
    events << label + QStringLiteral(" out");
    if (fails)
        throw std::runtime_error("holder failed");
}

TEST(KeyedAsyncMutexTest, HoldersOfANameTakeTurnsAndOtherNamesDoNotWait)
{
    KeyedAsyncMutex mutex;
    QStringList events;
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    const QString labels[] = {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("b1")};
    QCoro::Task<void> first = hold(mutex, a, events, labels[0], true);
    QCoro::Task<void> second = hold(mutex, a, events, labels[1], false);
    QCoro::Task<void> other = hold(mutex, b, events, labels[2], false);
    // Three tasks but two names: the waiting a2 counts under the name that a1 holds.
    EXPECT_EQ(mutex.activeNames(), 2);

    EXPECT_THROW(awaitTask(std::move(first)), std::runtime_error);
    awaitTask(std::move(second));
    awaitTask(std::move(other));

    // Index 1 means b1 entered right after a1, without waiting for it to leave.
    EXPECT_EQ(events.indexOf(QStringLiteral("b1 in")), 1) << events.join(u',').toStdString();
    EXPECT_LT(events.indexOf(QStringLiteral("a1 out")), events.indexOf(QStringLiteral("a2 in")));
    EXPECT_EQ(mutex.activeNames(), 0) << "idle names are forgotten";
}

} // namespace
} // namespace tessaly::core
