/*
 * Checks how a route pattern is matched against a location and filled back into one. Paths go
 * through parseLocation first, so a pattern sees split segments and not the raw text. The round
 * trip has to hold: what fill encodes, match must give back unchanged.
 */
#include "platform/router/location.h"
#include "platform/router/route_pattern.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace tessaly::platform::router;

namespace {

std::optional<PathParameters> matchPath(const char* pattern, const char* path)
{
    return RoutePattern(QString::fromUtf8(pattern)).match(parseLocation(QString::fromUtf8(path)).segments);
}

TEST(RoutePatternTest, MatchesWholePathsWithCaseInsensitiveLiterals)
{
    // Literals are compared decoded and without regard to case: %69 is an i, so /sess%69ons is
    // /sessions. A trailing slash matters: /feed/ is not /feed, and the nothing that follows
    // /chats/ does not fill chatId.
    const struct {
        const char* pattern;
        const char* path;
        bool matches;
    } cases[] = {
        {"/", "/", true},
        {"/", "", true},
        {"/", "/feed", false},
        {"/feed", "/feed", true},
        {"/feed", "/FEED", true},
        {"/feed", "/feed/", false},
        {"/feed", "/feeds", false},
        {"/feed", "feed", false},
        {"/settings/profile", "/Settings/Profile", true},
        {"/settings/profile", "/settings", false},
        {"/chats/:chatId", "/chats/abc", true},
        {"/chats/:chatId", "/Chats/abc", true},
        {"/chats/:chatId", "/chats/", false},
        {"/chats/:chatId", "/chats", false},
        {"/chats/:chatId", "/chats/abc/pinned", false},
        {"/chat/:chatId/pinned", "/chat/abc/PINNED", true},
        {"/chat/:chatId/pinned", "/chat/abc/recalled", false},
        {"/sessions", "/sess%69ons", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.path);
        EXPECT_EQ(matchPath(c.pattern, c.path).has_value(), c.matches);
    }
}

TEST(RoutePatternTest, ParametersKeepTheirCaseAndAreDecoded)
{
    const auto parameters = matchPath("/Chat/:chatId/pinned", "/chat/%21RoomAbc%3Ahs.example/pinned");
    ASSERT_TRUE(parameters.has_value());
    EXPECT_EQ(parameters->value(QStringLiteral("chatId")), QStringLiteral("!RoomAbc:hs.example"));
    EXPECT_EQ(parameters->size(), 1);
}

TEST(RoutePatternTest, FillEncodesParametersAndRefusesMissingOnes)
{
    const RoutePattern pattern(QStringLiteral("/group/:groupId/manage"));
    // The slash inside the value has to become %2F. Left bare it would split the id into two
    // segments, and the pattern would no longer match its own result.
    const QString filled = pattern.fill({{QStringLiteral("groupId"), QStringLiteral("!a/b:hs")}});
    EXPECT_EQ(filled, QStringLiteral("/group/%21a%2Fb%3Ahs/manage"));
    EXPECT_EQ(pattern.match(parseLocation(filled).segments)->value(QStringLiteral("groupId")),
              QStringLiteral("!a/b:hs"));

    EXPECT_THROW(pattern.fill({}), std::invalid_argument);
    // A parameter that is present but null is refused just like an absent one.
    EXPECT_THROW(pattern.fill({{QStringLiteral("groupId"), QString()}}), std::invalid_argument);
    EXPECT_EQ(RoutePattern(QStringLiteral("/feed")).fill({}), QStringLiteral("/feed"));
}

} // namespace
