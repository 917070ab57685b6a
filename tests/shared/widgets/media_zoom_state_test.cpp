/*
 * Exercises the zoom state of a media view through its three inputs: fixed steps, double taps and
 * pinches. Scale and map() are checked together, since a zoom about a point must leave that point
 * where it was.
 */
#include "shared/widgets/media/media_zoom_state.h"

#include <gtest/gtest.h>

namespace tessaly::widgets {
namespace {

TEST(MediaZoomStateTest, StepsGoBy1Point3UntilTheirLimitsWithoutClamping)
{
    MediaZoomState zoom;
    // The limit is tested before a step, not after it: the seventh starts at 4.83, below 5.0, and
    // so ends at 6.27.
    const double in[] = {1.3, 1.69, 2.197, 2.8561, 3.71293, 4.826809, 6.2748517};
    for (double expected : in) {
        zoom.zoomIn();
        EXPECT_NEAR(zoom.scale(), expected, 1e-6);
    }
    zoom.zoomIn();
    EXPECT_NEAR(zoom.scale(), 6.2748517, 1e-6) << "no step in from 5.0 or more";

    zoom.reset();
    zoom.zoomOut();
    EXPECT_NEAR(zoom.scale(), 0.769, 1e-3);
    // Each step out divides by 1.3: 1 / 1.3 = 0.769, then 0.592.
    zoom.zoomOut();
    EXPECT_NEAR(zoom.scale(), 0.592, 1e-3);
    zoom.zoomOut();
    EXPECT_NEAR(zoom.scale(), 0.592, 1e-3) << "0.592 is not above 0.6";
    EXPECT_EQ(zoom.map(10, 10), QPointF(zoom.scale() * 10, zoom.scale() * 10)) << "about the top-left corner";
}

TEST(MediaZoomStateTest, ADoubleTapZoomsAtThePointAndTheNextOneRestores)
{
    MediaZoomState zoom;
    zoom.toggleAt(100, 40);
    EXPECT_DOUBLE_EQ(zoom.scale(), 2.5);
    EXPECT_EQ(zoom.map(100, 40), QPointF(100, 40));
    EXPECT_TRUE(zoom.zoomed());
    zoom.toggleAt(7, 7);
    EXPECT_DOUBLE_EQ(zoom.scale(), 1.0);
    EXPECT_EQ(zoom.map(3, 4), QPointF(3, 4));
}

TEST(MediaZoomStateTest, PinchesStayWithinTheLimitsAndCountAsZoomedAbove1Point01)
{
    MediaZoomState zoom;
    int zoomedChanges = 0;
    QObject::connect(&zoom, &MediaZoomState::zoomedChanged, [&] { ++zoomedChanges; });
    zoom.scaleAbout(1.01, 50, 50);
    EXPECT_FALSE(zoom.zoomed());
    EXPECT_EQ(zoom.map(50, 50), QPointF(50, 50)) << "the pinch centre stays in place";
    // Factors multiply, so 1.01 * (1.02 / 1.01) brings the scale to 1.02, just over the threshold.
    zoom.scaleAbout(1.02 / 1.01, 50, 50);
    EXPECT_TRUE(zoom.zoomed());
    zoom.scaleAbout(100, 0, 0);
    EXPECT_DOUBLE_EQ(zoom.scale(), 5.0);
    zoom.scaleAbout(0.001, 0, 0);
    EXPECT_DOUBLE_EQ(zoom.scale(), 0.8);
    // One change at 1.02 and one on falling to 0.8; the jump to 5.0 was already zoomed.
    EXPECT_EQ(zoomedChanges, 2);
}

} // namespace
} // namespace tessaly::widgets
