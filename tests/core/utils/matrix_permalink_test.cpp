#include "core/utils/matrix_permalink.h"
#include "tests/support/environment_scope.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

TEST(MatrixPermalinkTest, TheLinkIsTheConfiguredBaseFollowedByTheIdUnescaped)
{
    const struct {
        const char* configured;
        const char* link;
        const char* marker;
    } cases[] = {
        {"", "https://matrix.to/#/@an:hs.example", "matrix.to/#/@"},
        {"  https://links.orvex.example/#/  ", "https://links.orvex.example/#/@an:hs.example", "links.orvex.example/#/@"},
        {"https://orvex.example/matrix/#/", "https://orvex.example/matrix/#/@an:hs.example", "orvex.example/matrix/#/@"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured);
        const testing::EnvironmentScope base("TESSALY_MATRIX_PERMALINK_BASE", c.configured);
        EXPECT_EQ(matrixUserPermalink(QStringLiteral("@an:hs.example")), QString::fromUtf8(c.link));
        EXPECT_EQ(matrixPermalinkUserMarker(), QString::fromUtf8(c.marker));
    }
}

} // namespace
} // namespace tessaly::core
