/*
 * Checks which addresses in a message may be followed and where they lead. A table of raw
 * addresses goes through linkTapAction, while the fixture sends addresses through LinkLauncher to
 * a RecordingLauncher, which notes them and opens nothing. The launcher and the log are shared by
 * the whole process, so the fixture clears the log and installs its own launcher before a test,
 * then takes the launcher out again.
 */
#include "core/services/app_log_service.h"
#include "core/services/system_launcher.h"
#include "shared/widgets/rich_text/link_launcher.h"
#include "shared/widgets/rich_text/link_policy.h"
#include "tests/shared/widgets/rich_text/recording_launcher.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace {

using tessaly::testing::RecordingLauncher;
using namespace tessaly::widgets;
using Kind = TapAction::Kind;

// A missing kind means that the address gives no action. The value is then not compared, so those
// rows leave it empty.
struct Target {
    const char* url;
    std::optional<Kind> kind;
    const char* value;
};

class LinkTapAction : public ::testing::TestWithParam<Target> {};

TEST_P(LinkTapAction, OpensWebAndMailOutsideAndPermalinksInside)
{
    const auto action = linkTapAction(QString::fromUtf8(GetParam().url));
    // This has to be an assertion: the expected kind is dereferenced below whenever an action
    // exists, which is valid only once both sides are known to agree.
    ASSERT_EQ(action.has_value(), GetParam().kind.has_value()) << GetParam().url;
    if (action) {
        EXPECT_EQ(action->kind, *GetParam().kind) << GetParam().url;
        EXPECT_EQ(action->target.toStdString(), GetParam().value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, LinkTapAction,
    ::testing::Values(Target{"https://host/page", Kind::openLink, "https://host/page"},
                      Target{"HTTP://host", Kind::openLink, "HTTP://host"},
                      Target{"mailto:kilo@example.org", Kind::openLink, "mailto:kilo@example.org"},
                      Target{"javascript:alert(1)", std::nullopt, ""},
                      Target{"JavaScript:alert(1)", std::nullopt, ""}, Target{"data:text/html,x", std::nullopt, ""},
                      Target{"file:///etc/passwd", std::nullopt, ""}, Target{"ftp://host/file", std::nullopt, ""},
                      Target{"tel:+84123", std::nullopt, ""}, Target{"//host/path", std::nullopt, ""},
                      Target{"https://matrix.to/#/@kilo:server", Kind::showUserProfile, "@kilo:server"},
                      Target{"https://MATRIX.TO/#/%40kilo%3Aserver", Kind::showUserProfile, "@kilo:server"},
                      Target{"https://matrix.to/#/!room:server/$event", Kind::openPermalink,
                             "https://matrix.to/#/!room:server/$event"},
                      Target{"https://matrix.to/#/#alias:server", Kind::openPermalink,
                             "https://matrix.to/#/#alias:server"},
                      Target{"https://matrix.to/#/%E0%A4kilo", Kind::openPermalink, "https://matrix.to/#/%E0%A4kilo"},
                      Target{"https://matrix.tools/#/@kilo:server", Kind::openLink,
                             "https://matrix.tools/#/@kilo:server"}));

TEST(PercentDecoded, RejectsBrokenEscapes)
{
    EXPECT_EQ(percentDecoded(QStringLiteral("%40ann%3As")), QStringLiteral("@ann:s"));
    // C3 and A9 together encode one letter, so the bytes must be gathered before they are read as
    // UTF-8.
    EXPECT_EQ(percentDecoded(QStringLiteral("caf%C3%A9")), QStringLiteral("café"));
    EXPECT_EQ(percentDecoded(QStringLiteral("%4")), std::nullopt);
    // Number parsers often accept a sign, so +1 could pass as a hex value. Both characters after
    // the percent sign must be digits.
    EXPECT_EQ(percentDecoded(QStringLiteral("%+1x")), std::nullopt);
    EXPECT_EQ(percentDecoded(QStringLiteral("%ZZ")), std::nullopt);
    // The escape itself is well formed, but C3 opens a two-byte sequence and nothing follows it.
    EXPECT_EQ(percentDecoded(QStringLiteral("%C3")), std::nullopt);
}

class LinkLauncherTest : public ::testing::Test {
protected:
    // Filtering by tag keeps entries from other parts of the app out of the counts.
    static QList<tessaly::core::LogEntry> linkLogs()
    {
        QList<tessaly::core::LogEntry> out;
        for (const auto& entry : tessaly::core::AppLogService::logs())
            if (entry.tag() == QLatin1String("LINK"))
                out << entry;
        return out;
    }

    void SetUp() override
    {
        tessaly::core::AppLogService::clear();
        tessaly::core::SystemLauncher::setPlugin(&launcher_);
    }
    // The launcher is a member of the fixture, so the pointer has to be withdrawn before the
    // fixture is destroyed.
    void TearDown() override { tessaly::core::SystemLauncher::setPlugin(nullptr); }

    static bool launch(const QString& url) { return tessaly::testing::awaitTask(LinkLauncher::launch(url)); }

    RecordingLauncher launcher_;
};

TEST_F(LinkLauncherTest, HandsOnlyWebAndMailAddressesToTheSystem)
{
    EXPECT_TRUE(launch(QStringLiteral("https://host/page")));
    EXPECT_TRUE(launch(QStringLiteral("mailto:kilo@example.org")));
    EXPECT_FALSE(launch(QStringLiteral("javascript:alert(1)")));
    EXPECT_FALSE(launch(QStringLiteral("file:///etc/passwd")));
    // The contact rows may dial and text; a link from another user may not.
    EXPECT_FALSE(launch(QStringLiteral("sms:0901234567")));
    EXPECT_FALSE(launch(QStringLiteral("tel:+84901234567")));
    // A false result could also come from a launcher that failed. The recorded list proves that
    // the refused addresses never reached it.
    EXPECT_EQ(launcher_.launched,
              (QList<QUrl>{QUrl(QStringLiteral("https://host/page")),
                           QUrl(QStringLiteral("mailto:kilo@example.org"))}));
}

TEST_F(LinkLauncherTest, AFailedLaunchIsLoggedWithoutTheSecretsOfItsAddress)
{
    // The address passes the policy, so the failure comes from the launcher and takes the logging
    // path.
    launcher_.succeeds = false;
    EXPECT_FALSE(launch(QStringLiteral("https://host/cb?access_token=s3cr3t&state=ok")));
    const auto logs = linkLogs();
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(logs.front().message().startsWith(QStringLiteral("Could not launch https://host/cb?")));
    EXPECT_FALSE(logs.front().message().contains(QStringLiteral("s3cr3t")));
    EXPECT_EQ(logs.front().level(), tessaly::core::LogLevel::debug);
}

TEST_F(LinkLauncherTest, WithoutALauncherNothingOpensAndTheFailureIsLogged)
{
    // Undoes the registration made in SetUp. TearDown then sets null a second time, which changes
    // nothing.
    tessaly::core::SystemLauncher::setPlugin(nullptr);
    EXPECT_FALSE(launch(QStringLiteral("https://host/page")));
    ASSERT_EQ(linkLogs().size(), 1);
    EXPECT_TRUE(linkLogs().front().message().startsWith(QStringLiteral("Could not launch https://host/page: ")));
}

} // namespace
