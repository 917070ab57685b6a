#include "platform/matrix/olm_batch_worker.h"

#include "tests/support/await_task.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly::platform::matrix {
namespace {

QCoro::Task<void> handBack(std::vector<std::string>& order)
{
    crypto::OlmBatch batch(crypto::PickleKey(std::string(32, 'k')), std::nullopt);
    crypto::OlmBatch back = co_await runOffThread(std::move(batch));
    order.push_back("batch");
}

// A window's next frame is a timer that falls due while the thread is busy;
// the worker's batch comes back meanwhile, and what it brings waits for the
// frame, whether the worker ended before the batch was awaited or after.
TEST(OlmBatchWorkerTest, ATimerDueWhenTheWorkerFinishesGoesBeforeTheBatchIsHandedBack)
{
    std::vector<std::string> order;
    QTimer frame;
    frame.setSingleShot(true);
    QObject::connect(&frame, &QTimer::timeout, [&order] { order.push_back("frame"); });
    frame.start(0);
    QCoro::Task<void> handedBack = handBack(order);
    // Busy past the worker's end, as a thread that is drawing.
    QThread::msleep(50);
    tessaly::testing::awaitTask(std::move(handedBack));
    // A frame still waiting fires now, after the batch.
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"frame", "batch"}));
}

} // namespace
} // namespace tessaly::platform::matrix
