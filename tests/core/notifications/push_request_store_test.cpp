/*
 * Checks that remembering an active user stores its id, while an empty or absent id removes the
 * stored one.
 */
#include "core/notifications/push_request_store.h"

#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

const QString kActiveUserKey = QStringLiteral("veska_push_queue_active_user");

TEST(PushRequestStoreTest, RemembersTheActiveUserAndForgetsItForNoneOrEmpty)
{
    const std::pair<std::optional<QString>, std::optional<QString>> cases[] = {
        {QStringLiteral("@u:hs1"), QStringLiteral("@u:hs1")},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [userId, stored] : cases) {
        SCOPED_TRACE(userId.value_or(QStringLiteral("<none>")).toStdString());
        testing::TemporaryPreferences prefs;
        // Seeding an earlier user makes the empty and absent cases prove a removal; otherwise the
        // key would be missing anyway.
        prefs.store().setString(kActiveUserKey, QStringLiteral("@previous:hs1"));

        awaitTask(PushRequestStore::rememberActiveUser(userId));

        EXPECT_EQ(prefs.store().getString(kActiveUserKey), stored);
        // A second store opened on the same path shows that the change reached the file, not just
        // memory.
        EXPECT_EQ(platform::PreferencesStore(prefs.path()).getString(kActiveUserKey), stored);
    }
}

} // namespace
} // namespace tessaly::core
