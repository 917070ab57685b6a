#include "core/voip/call_history.h"

#include <gtest/gtest.h>
#include <limits>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

TEST(CallHistoryEventTest, AReportedLengthInSecondsOrMillisecondsThatNoCountHoldsIsAbsent)
{
    const struct {
        Json duration;
        std::optional<qint64> expected;
    } cases[] = {
        {Json(42), 42'000},
        {Json(125'000), 125'000},
        {Json(0), std::nullopt},
        {Json(-3), std::nullopt},
        {Json(1e300), std::nullopt},
        {Json(std::numeric_limits<double>::infinity()), std::nullopt},
        {Json(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration.dump());
        const CallHistoryEvent event =
            CallHistoryEvent::fromMatrix(Json{{"call_id", "c1"}, {"duration", c.duration}}, QStringLiteral("$e"), false,
                                         QStringLiteral("!r"), QStringLiteral("@a:hs"), 1'700'000'000'000,
                                         QStringLiteral("m.call.hangup"));
        EXPECT_EQ(event.durationMs, c.expected);
    }
}

} // namespace
} // namespace tessaly::core
