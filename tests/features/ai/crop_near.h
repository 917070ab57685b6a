#pragma once

#include "features/ai/editor/image_adjustments.h"

#include <gtest/gtest.h>

namespace tessaly::features::ai {

// Crops computed in doubles, compared to a few ulps.
inline void expectCropNear(const NormalizedCrop& actual, const NormalizedCrop& expected)
{
    const std::string shown = actual.toString().toStdString();
    EXPECT_NEAR(actual.left, expected.left, 1e-9) << shown;
    EXPECT_NEAR(actual.top, expected.top, 1e-9) << shown;
    EXPECT_NEAR(actual.width, expected.width, 1e-9) << shown;
    EXPECT_NEAR(actual.height, expected.height, 1e-9) << shown;
}

} // namespace tessaly::features::ai
