/*
 * Turns developer mode on in one provider container and reads it back from another, so the choice
 * has to live in the preferences and not in the container.
 */
#include "core/providers/developer_mode_provider.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

TEST(DeveloperModeProviderTest, OffUntilEnabledAndRememberedAcrossRestarts)
{
    testing::TemporaryPreferences prefs;
    {
        platform::ProviderContainer providers;
        auto& mode = providers.read(developerModeProvider);
        EXPECT_FALSE(mode.value());
        testing::awaitTask(mode.setEnabled(true));
        EXPECT_TRUE(mode.value());
    }
    // A separate store over the same path sees the value, so it was written out.
    EXPECT_EQ(platform::PreferencesStore(prefs.path()).getBool(QStringLiteral("developer_mode_enabled")), true);
    platform::ProviderContainer restarted;
    EXPECT_TRUE(restarted.read(developerModeProvider).value());
}

} // namespace
} // namespace tessaly::core
