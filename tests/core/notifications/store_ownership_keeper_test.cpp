/*
 * Checks how the keeper claims the store for the "main" owner and marks the app as in the
 * foreground, both as JSON entries with an expiry time in the preferences. One test forks a child
 * for each stored lease and reads the result back from disk. The other starts the keeper in this
 * process and sends it lifecycle changes. The clock is fixed, so each expiry can be compared
 * exactly.
 */
#include "core/notifications/store_ownership_keeper.h"

#include "platform/storage/preferences_store.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <optional>

namespace tessaly::core {
namespace {

using platform::PreferencesStore;

const QString ownerKey = QStringLiteral("veska_store_owner_v1");
const QString foregroundKey = QStringLiteral("veska_app_foreground_v1");
constexpr qint64 now = 1'700'000'000'000;
constexpr int holdsExit = 0;
constexpr int refusedExit = 3;

std::string lease(const char* owner, qint64 expiresAt)
{
    return nlohmann::json{{"owner", owner}, {"expires_at_ms", expiresAt}}.dump();
}

// A missing key gives a null value and unreadable text a discarded one, so neither throws and
// neither equals an expected object.
nlohmann::json storedJson(PreferencesStore& store, const QString& key)
{
    const std::optional<QString> text = store.getString(key);
    return text ? nlohmann::json::parse(text->toStdString(), nullptr, false) : nlohmann::json();
}

// The keeper starts once per process, so each start runs in a forked child
// that seeds the store, starts the keeper and exits with whether it holds
// the lease; the parent then reads what the child wrote.
[[noreturn]] void startInChild(const QString& path, const std::optional<std::string>& storedLease)
{
    PreferencesStore::setInstanceForTesting(std::make_unique<PreferencesStore>(path));
    auto& prefs = PreferencesStore::instance();
    if (storedLease)
        prefs.setString(ownerKey, QString::fromStdString(*storedLease));
    auto& keeper = StoreOwnershipKeeper::instance();
    keeper.setClockForTesting([] { return now; });
    tessaly::testing::awaitTask(keeper.start());
    // _Exit below runs no destructors, so changes that are still in memory must be written out
    // here or the parent would not see them.
    prefs.sync();
    std::_Exit(keeper.holdsLease() ? holdsExit : refusedExit);
}

TEST(StoreOwnershipKeeperDeathTest, StartMarksForegroundAndTakesLeaseUnlessAnotherOwnerHoldsIt)
{
    // The fast style forks and goes on from this point, so the child uses the parent's path. The
    // threadsafe style would run the test again in the child with another temporary folder, and
    // the parent would read the wrong file.
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        const char* name;
        std::optional<std::string> storedLease;
        bool holds;
    };
    // Only another owner's lease that is still running blocks the start. One that expires exactly
    // at now counts as over, while now + 1 still holds.
    const Case cases[] = {
        {"no lease", std::nullopt, true},
        {"own lease", lease("main", now + 5'000), true},
        {"other owner, expired", lease("background", now - 1), true},
        {"other owner, expiring now", lease("background", now), true},
        {"unreadable lease", std::string("{not json"), true},
        {"other owner, unexpired", lease("background", now + 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.ini"));

        EXPECT_EXIT(startInChild(path, c.storedLease), ::testing::ExitedWithCode(c.holds ? holdsExit : refusedExit),
                    "");

        PreferencesStore written(path);
        // The foreground mark is written even when the lease is refused, and runs for 20 seconds.
        EXPECT_EQ(storedJson(written, foregroundKey), (nlohmann::json{{"expires_at_ms", now + 20'000}}));
        // A lease that was taken runs for 180 seconds under "main"; a refused start must leave the
        // other owner's lease as it was.
        const nlohmann::json expectedLease = c.holds
            ? nlohmann::json{{"owner", "main"}, {"expires_at_ms", now + 180'000}}
            : nlohmann::json::parse(*c.storedLease);
        EXPECT_EQ(storedJson(written, ownerKey), expectedLease);
    }
}

TEST(StoreOwnershipKeeperTest, FollowsTheLifecycleAndReleasesItsLeaseWhenTheAppGoes)
{
    QTemporaryDir dir;
    PreferencesStore::setInstanceForTesting(std::make_unique<PreferencesStore>(dir.filePath(QStringLiteral("p.ini"))));
    auto& prefs = PreferencesStore::instance();
    auto& keeper = StoreOwnershipKeeper::instance();
    keeper.setClockForTesting([] { return now; });
    auto& lifecycle = platform::AppLifecycle::instance();
    // The keeper starts once per process, so this is the only start outside a forked child.
    tessaly::testing::awaitTask(keeper.start());
    ASSERT_TRUE(keeper.holdsLease());
    lifecycle.report(platform::AppLifecycleState::paused);
    EXPECT_FALSE(prefs.contains(foregroundKey));
    lifecycle.report(platform::AppLifecycleState::resumed);
    EXPECT_EQ(storedJson(prefs, foregroundKey), (nlohmann::json{{"expires_at_ms", now + 20'000}}));

    // detached ends the keeper for good, unlike paused, which only drops the foreground mark until
    // the app resumes.
    lifecycle.report(platform::AppLifecycleState::detached);
    EXPECT_FALSE(keeper.holdsLease());
    EXPECT_FALSE(prefs.contains(ownerKey)) << "its own lease is released";
    EXPECT_FALSE(prefs.contains(foregroundKey));
    lifecycle.report(platform::AppLifecycleState::resumed);
    EXPECT_FALSE(prefs.contains(foregroundKey)) << "a stopped keeper follows the lifecycle no more";
    PreferencesStore::setInstanceForTesting(nullptr);
}

} // namespace
} // namespace tessaly::core
