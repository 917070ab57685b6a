/*
 * These tests drive the constructor through the environment variable, going through its outcomes:
 * a devserver, the named server, a skip reason or an error. An EnvironmentScope has to stand
 * before the TestHomeserver it is meant for, because the variable is read during construction. The
 * last test checks localparts and needs no server.
 */
#include "test_homeserver.h"

#include "tests/support/environment_scope.h"

#include <gtest/gtest.h>

#include <regex>

namespace tessaly::testing {
namespace {

constexpr const char* kVariable = "TESSALY_TEST_HOMESERVER_URL";

TEST(TestHomeserverTest, WithoutTheVariableTheTestGetsADevserverOfItsOwn)
{
    const EnvironmentScope unset(kVariable, {});
    const TestHomeserver first;
    const TestHomeserver second({QStringLiteral("--registration-disabled")});
    for (const TestHomeserver* server : {&first, &second}) {
        EXPECT_FALSE(server->external());
        EXPECT_FALSE(server->skipReason());
        EXPECT_EQ(server->url().host(), QStringLiteral("127.0.0.1")) << server->error().toStdString();
    }
    // Both servers are alive at this point, so equal ports would mean that they share one.
    EXPECT_NE(first.url().port(), second.url().port());
}

TEST(TestHomeserverTest, TheVariableNamesTheServerAndTestsNeedingDevserverFlagsAreToSkip)
{
    const EnvironmentScope external(kVariable, "https://matrix.example.org");
    const TestHomeserver plain;
    EXPECT_TRUE(plain.external());
    EXPECT_EQ(plain.url(), QUrl(QStringLiteral("https://matrix.example.org")));
    EXPECT_FALSE(plain.skipReason());

    const TestHomeserver flagged({QStringLiteral("--cross-signing-dummy-auth")});
    // The flags are checked before the URL is parsed, so url stays empty although the address is a
    // good one.
    EXPECT_TRUE(flagged.url().isEmpty());
    ASSERT_TRUE(flagged.skipReason());
    EXPECT_NE(flagged.skipReason()->find("--cross-signing-dummy-auth"), std::string::npos) << *flagged.skipReason();
}

TEST(TestHomeserverTest, AVariableThatIsNoHttpUrlIsAnError)
{
    // No scheme, a scheme other than http(s), and a space in the host, which strict parsing
    // refuses.
    for (const char* value : {"matrix.example.org", "ftp://matrix.example.org", "http://exa mple.org"}) {
        const EnvironmentScope external(kVariable, value);
        const TestHomeserver server;
        EXPECT_TRUE(server.url().isEmpty()) << value;
        EXPECT_TRUE(server.error().contains(QLatin1String(kVariable))) << value;
    }
}

TEST(TestHomeserverTest, EveryLocalpartIsNewAndValid)
{
    const std::string first = uniqueLocalpart("tessa");
    const std::string second = uniqueLocalpart("tessa");
    EXPECT_NE(first, second);
    for (const std::string& name : {first, second}) {
        EXPECT_TRUE(name.starts_with("tessa-")) << name;
        EXPECT_TRUE(std::regex_match(name, std::regex("[a-z0-9._=+-]+"))) << name;
    }
}

} // namespace
} // namespace tessaly::testing
