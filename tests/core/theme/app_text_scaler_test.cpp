/*
 * Checks that the text scaler multiplies its two factors, 1.25 by 1.2 giving 1.5 and size 10
 * becoming 15, and that a default one changes nothing.
 */
#include "core/theme/app_text_scaler.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

TEST(AppTextScalerTest, ScalesByBaseTimesUserFactor)
{
    const AppTextScaler userScale(1.0, 1.3);
    EXPECT_NEAR(userScale.scale(14), 18.2, 1e-9);
    EXPECT_NEAR(userScale.textScaleFactor(), 1.3, 1e-9);

    const AppTextScaler platformAndUser(1.25, 1.2);
    EXPECT_NEAR(platformAndUser.scale(10), 15.0, 1e-9);
    EXPECT_NEAR(platformAndUser.textScaleFactor(), 1.5, 1e-9);

    EXPECT_DOUBLE_EQ(AppTextScaler().scale(14), 14.0);
}

TEST(AppTextScalerTest, EqualityAndHashFollowBothFactors)
{
    const AppTextScaler a(1.0, 1.3);
    const AppTextScaler same(1.0, 1.3);
    EXPECT_TRUE(a == same);
    EXPECT_EQ(qHash(a), qHash(same));
    // Equal scalers must also hash alike under a seed, because QHash supplies its own.
    EXPECT_EQ(qHash(a, 7), qHash(same, 7));

    EXPECT_FALSE(a == AppTextScaler(1.0, 1.2));
    EXPECT_FALSE(a == AppTextScaler(1.1, 1.3));
}

} // namespace
} // namespace tessaly::core
