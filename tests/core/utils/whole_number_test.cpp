#include "core/utils/json_fields.h"

#include <gtest/gtest.h>
#include <limits>

namespace tessaly::core {
namespace {

using json_fields::Json;
using json_fields::wholeNumberWithin;

TEST(WholeNumberTest, NumbersOutsideTheRangeOrNotFiniteAreAbsent)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        Json value;
        qint64 low;
        qint64 high;
        std::optional<qint64> expected;
    } cases[] = {
        {Json(2500.7), 1, INT64_MAX, 2500},
        {Json(-2500.7), INT64_MIN, 0, -2500},
        {Json(0.4), 1, INT64_MAX, std::nullopt},
        {Json(-1), 0, 100, std::nullopt},
        {Json(101), 0, 100, std::nullopt},
        {Json(100), 0, 100, 100},
        {Json(1e300), 0, INT64_MAX, std::nullopt},
        {Json(-1e300), INT64_MIN, INT64_MAX, std::nullopt},
        {Json(9.3e18), 0, INT64_MAX, std::nullopt},
        {Json(nan), INT64_MIN, INT64_MAX, std::nullopt},
        {Json(inf), 0, INT64_MAX, std::nullopt},
        {Json(-inf), INT64_MIN, INT64_MAX, std::nullopt},
        {Json(INT64_MAX), 0, INT64_MAX, INT64_MAX},
        {Json(std::numeric_limits<quint64>::max()), 0, INT64_MAX, std::nullopt},
        {Json(quint64(7)), 0, 5, std::nullopt},
        {Json(quint64(3)), -5, -1, std::nullopt},
        {Json("12"), 0, 100, std::nullopt},
        {Json(), 0, 100, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump() + " in [" + std::to_string(c.low) + ", " + std::to_string(c.high) + "]");
        EXPECT_EQ(wholeNumberWithin(c.value, c.low, c.high), c.expected);
    }
}

} // namespace
} // namespace tessaly::core
