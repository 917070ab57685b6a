/*
 * Checks the arithmetic of dragging a crop frame over a photo: first which part of the frame a
 * point takes hold of, then the crop that a drag gives. Points and drags are in overlay pixels,
 * while crops are fractions of the overlay. Both tests are tables run over the same 400 by 300
 * overlay, mostly with the same centred frame.
 */
#include "features/ai/editor/crop_drag.h"

#include "tests/features/ai/crop_near.h"

#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

const QSizeF kOverlay(400, 300);
constexpr double kAspect = 4.0 / 3;
const NormalizedCrop kMiddle{0.25, 0.25, 0.5, 0.5}; // frame (100, 75) to (300, 225)

TEST(CropDragTest, CornersWinOverTheInside)
{
    // Corners reach outside the frame: (80, 240) is 25 px from the corner at (100, 225) and still
    // takes it. (130, 75) is 30 px from the nearest corner, so it moves the frame.
    const std::vector<std::pair<QPointF, CropDragMode>> cases = {
        {{10, 10}, CropDragMode::none},
        {{114, 89}, CropDragMode::topLeft}, // inside, 20 px from the corner
        {{300, 50}, CropDragMode::topRight},
        {{80, 240}, CropDragMode::bottomLeft},
        {{319, 225}, CropDragMode::bottomRight},
        {{200, 150}, CropDragMode::move},
        {{130, 75}, CropDragMode::move},  // the top edge belongs to the frame
        {{299.5, 140}, CropDragMode::move},
        {{300, 140}, CropDragMode::none}, // the right edge does not
        {{200, 225}, CropDragMode::none},
    };
    for (const auto& [point, mode] : cases)
        EXPECT_EQ(cropHitTest(kMiddle, kOverlay, point), mode) << point.x() << "," << point.y();
}

TEST(CropDragTest, DragsKeepTheFrameInsideAndTheOppositeCornerStill)
{
    struct Case {
        const char* name;
        NormalizedCrop crop;
        CropDragMode mode;
        QPointF delta;
        std::optional<double> locked;
        NormalizedCrop expected;
    };
    // A 40 px drag is 40 / 400 = 0.1 of the width. The locked square grows to 0.6, or 240 px,
    // which is 240 / 300 = 0.8 of the height. At 0.9 it would need 360 px of 300, so the height
    // stops at 1 and the width falls back to 300 / 400 = 0.75.
    const std::vector<Case> cases = {
        {"no drag", kMiddle, CropDragMode::none, {50, 50}, std::nullopt, kMiddle},
        {"move", kMiddle, CropDragMode::move, {40, -30}, std::nullopt, {0.35, 0.15, 0.5, 0.5}},
        {"move past the edge", kMiddle, CropDragMode::move, {400, 0}, std::nullopt, {0.5, 0.25, 0.5, 0.5}},
        {"top-left past the right edge", kMiddle, CropDragMode::topLeft, {400, 0}, std::nullopt,
         {0.7, 0.25, 0.05, 0.5}},
        {"top-right", kMiddle, CropDragMode::topRight, {40, -30}, std::nullopt, {0.25, 0.15, 0.6, 0.6}},
        {"bottom-left past the corner", kMiddle, CropDragMode::bottomLeft, {-200, 300}, std::nullopt,
         {0, 0.25, 0.75, 0.75}},
        {"locked square", {0, 0, 0.5, 0.5}, CropDragMode::bottomRight, {40, 0}, 1.0, {0, 0, 0.6, 0.8}},
        {"locked square too tall", {0, 0, 0.5, 0.5}, CropDragMode::bottomRight, {160, 0}, 1.0, {0, 0, 0.75, 1}},
        {"locked to the photo", kMiddle, CropDragMode::topLeft, {-40, 0}, kAspect, {0.15, 0.15, 0.6, 0.6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectCropNear(cropDragged(c.crop, c.mode, c.delta, kOverlay, kAspect, c.locked), c.expected);
    }
}

} // namespace
} // namespace tessaly::features::ai
