#include "tests/core/run_until.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace tessaly::testing {
namespace {

// A condition that holds at an idle point counts, even if a timer due at that
// moment changes it before the loop returns.
TEST(RunUntilTest, ReturnsWhetherTheConditionHeldWhereTheLoopStopped)
{
    bool held = false;
    QTimer::singleShot(0, [&] {
        held = true;
        QTimer::singleShot(0, [&] { held = false; });
    });
    EXPECT_TRUE(runUntil([&] { return held; }));

    EXPECT_FALSE(runUntil([] { return false; }, std::chrono::milliseconds(50))) << "never held";
}

} // namespace
} // namespace tessaly::testing
