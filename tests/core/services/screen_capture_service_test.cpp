/*
 * Checks that the screen clipping tool is launched only when the system reports a handler for its
 * link. Most of the control goes through SystemLauncher to a fake plugin, which records what it
 * was asked and answers as the test sets it. A separate test uses the desktop launcher itself,
 * without the fake.
 */
#include "core/services/screen_capture_service.h"
#include "core/services/system_launcher.h"
#include "platform/plugins/desktop/desktop_plugins.h"
#include "platform/plugins/url_launcher_plugin.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

class FakeLauncher final : public plugins::UrlLauncherPlugin {
public:
    bool canLaunch(const QUrl& url) const override
    {
        // The query is const in the plugin interface, so the list has to be mutable to record it.
        asked << url;
        return handles;
    }
    QCoro::Task<bool> launch(QUrl url) override
    {
        launched << url;
        co_return opens;
    }

    mutable QList<QUrl> asked;
    QList<QUrl> launched;
    bool handles = true;
    bool opens = true;
};

class ScreenCaptureServiceTest : public ::testing::Test {
protected:
    // SystemLauncher receives the address of a fixture member, so TearDown must withdraw it before
    // the fixture is destroyed.
    void SetUp() override { SystemLauncher::setPlugin(&launcher); }
    void TearDown() override { SystemLauncher::setPlugin(nullptr); }
    FakeLauncher launcher;
};

TEST_F(ScreenCaptureServiceTest, OpensTheToolOnlyWhereTheSystemHandlesIt)
{
    struct Case {
        bool handles;
        bool opens;
        bool result;
        qsizetype launches;
    };
    // In the last case opens is true but handles is false, so a result of false with no launches
    // shows that the query stops the launch.
    for (const Case& c : {Case{true, true, true, 1}, Case{true, false, false, 1}, Case{false, true, false, 0}}) {
        launcher.handles = c.handles;
        launcher.opens = c.opens;
        launcher.launched.clear();
        EXPECT_EQ(testing::awaitTask(ScreenCaptureService::openWindowsSnippingTool()), c.result);
        ASSERT_EQ(launcher.launched.size(), c.launches);
    }
    EXPECT_EQ(launcher.asked.back(), QUrl(QStringLiteral("ms-screenclip:")));
    // Without a plugin the call must end with false.
    SystemLauncher::setPlugin(nullptr);
    EXPECT_FALSE(testing::awaitTask(ScreenCaptureService::openWindowsSnippingTool()));
}

// The last expectation depends on the machine: it holds only where no handler is registered for
// the clip link.
TEST(DesktopUrlLauncherTest, OffersSystemToolsOnlyWithARegisteredHandler)
{
    const auto launcher = plugins::createDesktopUrlLauncher();
    EXPECT_TRUE(launcher->canLaunch(QUrl(QStringLiteral("https://example.org/"))));
    EXPECT_FALSE(launcher->canLaunch(QUrl(QStringLiteral("file:///etc/passwd"))));
    // No screen-clip tool on this machine.
    EXPECT_FALSE(testing::awaitTask(launcher->launch(QUrl(QStringLiteral("ms-screenclip:")))));
}

} // namespace
} // namespace tessaly::core
