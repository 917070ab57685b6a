/*
 * Checks a one-shot timer against an animation clock that the test advances by hand, so the delays
 * cost no real waiting.
 */
#include "platform/ui/animation_timer.h"
#include "tests/support/manual_animation_driver.h"

#include <gtest/gtest.h>

namespace tessaly::platform {
namespace {

TEST(AnimationTimerTest, FiresOnceWhenTheAnimationClockReachesItsDelay)
{
    testing::ManualAnimationDriver clock;
    AnimationTimer timer;
    int fired = 0;
    QObject::connect(&timer, &AnimationTimer::timeout, [&] { ++fired; });
    timer.start(std::chrono::milliseconds(1800));
    clock.advanceBy(1790);
    // 1790 of 1800 ms have passed; the next step of 20 crosses the deadline.
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timer.isActive());
    clock.advanceBy(20);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isActive());
    clock.advanceBy(4000);
    EXPECT_EQ(fired, 1);
}

TEST(AnimationTimerTest, StartingAgainRestartsAndStopCancels)
{
    testing::ManualAnimationDriver clock;
    AnimationTimer timer;
    int fired = 0;
    QObject::connect(&timer, &AnimationTimer::timeout, [&] { ++fired; });
    timer.start(std::chrono::milliseconds(500));
    clock.advanceBy(400);
    timer.start(std::chrono::milliseconds(500));
    clock.advanceBy(400);
    // 800 ms since the first start but 400 since the second: a start that kept the earlier
    // deadline would have fired by now.
    EXPECT_EQ(fired, 0);
    clock.advanceBy(120);
    EXPECT_EQ(fired, 1);
    timer.start(std::chrono::milliseconds(100));
    timer.stop();
    clock.advanceBy(500);
    EXPECT_EQ(fired, 1);
}

} // namespace
} // namespace tessaly::platform
