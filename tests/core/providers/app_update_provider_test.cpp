/*
 * Checks the update provider from its base address to its published states, against a local stub
 * server. The container builds the service on the first read and hands out the same one after
 * that. A check then fetches the manifest and passes through two states, which the notifier
 * mirrors.
 */
#include "core/providers/app_update_provider.h"
#include "core/services/app_update_service.h"
#include "tests/core/temporary_preferences.h"
#include "tests/platform/http/stub_http_server.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

TEST(AppUpdateProviderTest, ReadsTheManifestFromTheConfiguredServerAndPublishesEveryState)
{
    testing::TemporaryPreferences prefs;
    testing::StubHttpServer server([](const testing::StubRequest&) -> std::optional<testing::StubResponse> {
        return testing::StubResponse{200, R"({"windows":{"version":"1.0.2","build_code":130}})"};
    });
    // Has to be set before the first read, which is when the address is picked up; it is removed
    // right after, so other tests do not see it.
    qputenv("TESSALY_UPDATE_BASE_URL", server.url().toString().toUtf8() + "/");
    platform::ProviderContainer container;
    auto& notifier = container.read(appUpdateProvider);
    qunsetenv("TESSALY_UPDATE_BASE_URL");
    EXPECT_EQ(&container.read(appUpdateProvider), &notifier) << "one service per app";

    int changes = 0;
    // Connected before the check starts, or the first of the two changes would be missed.
    QObject::connect(&notifier, &platform::Observable::changed, [&] { ++changes; });
    EXPECT_EQ(testing::awaitTask(notifier.service().checkForUpdate(true)), AppUpdateCheckResult::updateAvailable);
    EXPECT_EQ(notifier.value(), notifier.service().state());
    EXPECT_EQ(changes, 2) << "checking, then the release";
    ASSERT_TRUE(notifier.value().latestRelease);
    EXPECT_EQ(notifier.value().latestRelease->displayVersion(), QStringLiteral("v1.0.2 (Build #130)"));
    EXPECT_TRUE(server.requests().back().target.startsWith("/app_release.json?t="));
}

} // namespace
} // namespace tessaly::core
