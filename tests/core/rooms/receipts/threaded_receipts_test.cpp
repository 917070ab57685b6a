/*
 * Parses canned server answers and checks whether offersThreadedReceipts takes each one as an
 * offer.
 */
#include "core/rooms/receipts/threaded_receipts.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

TEST(ThreadedReceiptsTest, AServerOffersThemFromVersion1_4OrThroughTheUnstableFeature)
{
    struct Case {
        const char* answer;
        bool offered;
    };
    // 1.10 counts without a leading v, and needs its minor part read as a number: 10 is above 4,
    // while as text 1.10 sorts before 1.4. A missing or non-numeric minor gives false, as does a
    // versions value that is not an array.
    const std::vector<Case> cases = {
        {R"({"versions":["r0.6.1","v1.1","v1.3"]})", false},
        {R"({"versions":["r0.6.1","v1.4"]})", true},
        {R"({"versions":["v2.0"]})", true},
        {R"({"versions":["1.10"]})", true},
        {R"({"versions":["v1"]})", false},
        {R"({"versions":["vx.9","v1.x"]})", false},
        {R"({"versions":["v1.3"],"unstable_features":{"org.matrix.msc3771":true}})", true},
        {R"({"versions":["v1.3"],"unstable_features":{"org.matrix.msc3771":false}})", false},
        {R"({"versions":"v1.4"})", false},
        {R"([])", false},
    };
    for (const Case& row : cases)
        EXPECT_EQ(offersThreadedReceipts(Json::parse(row.answer)), row.offered) << row.answer;
}

} // namespace
} // namespace tessaly::core
