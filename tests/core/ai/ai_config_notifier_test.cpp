/*
 * Tests the notifier that holds one user's AI configuration, then the providers that swap
 * notifiers when the signed-in user changes. The first fixture makes the secure store answer
 * asynchronously, so a test can look at the state between a request and its result. The provider
 * fixture puts the same store behind the process-wide service and replaces the current user id
 * with a value the test sets. Changes of user arrive through queued calls, which a test runs
 * before it looks at the new state.
 */
#include "core/providers/ai_providers.h"
#include "core/providers/session_providers.h"
#include "core/ai/ai_config_notifier.h"
#include "core/ai/ai_usage_service.h"
#include "core/stores/draft_storage.h"
#include "tests/core/ai/ai_config_fixture.h"
#include "tests/core/run_until.h"
#include "tests/support/await_task.h"
#include "tests/support/next_turn.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;
using testing::runUntil;

class AIConfigNotifierTest : public AIConfigFixture {
protected:
    AIConfigNotifierTest() { secure.asynchronous = true; }
};

TEST_F(AIConfigNotifierTest, ShowsTheDefaultsUntilTheStoredConfigurationHasLoaded)
{
    awaitTask(service.saveConfig(configWithKeys(), kAn));
    AIConfigNotifier notifier(kAn, service);
    int loadedSignals = 0;
    // Connected after construction, so a load that finished inside the constructor would leave the
    // count at 0.
    QObject::connect(&notifier, &AIConfigNotifier::loaded, [&] { ++loadedSignals; });
    EXPECT_FALSE(notifier.isLoaded());
    EXPECT_EQ(notifier.value(), AIConfig());

    ASSERT_TRUE(runUntil([&] { return notifier.isLoaded(); }));
    EXPECT_EQ(loadedSignals, 1);
    EXPECT_EQ(notifier.value(), configWithKeys());
}

TEST_F(AIConfigNotifierTest, AnUpdateIsSeenBeforeItIsSaved)
{
    AIConfigNotifier notifier(kAn, service);
    ASSERT_TRUE(runUntil([&] { return notifier.isLoaded(); }));
    // A QCoro task runs at once up to its first suspension. The new value is therefore visible
    // here while the store still lacks the entry.
    QCoro::Task<void> saving = notifier.updateConfig(configWithKeys());
    EXPECT_EQ(notifier.value(), configWithKeys());
    EXPECT_FALSE(secure.values.contains(service.secureKey(kAn)));
    awaitTask(std::move(saving));
    EXPECT_EQ(secureEntry().at("primary"), "sk-primary-1");

    // A failed write reaches the caller as an exception, but the shown value stays at the new
    // configuration and is not rolled back.
    secure.failWrites = true;
    const AIConfig next = configWithKeys().copyWith({.model = QStringLiteral("gpt-4o-mini")});
    EXPECT_THROW(awaitTask(notifier.updateConfig(next)), plugins::SecureStorageError);
    EXPECT_EQ(notifier.value(), next);
}

TEST_F(AIConfigNotifierTest, ADisposedNotifierIgnoresItsLateLoad)
{
    awaitTask(service.saveConfig(configWithKeys(), kAn));
    AIConfigNotifier notifier(kAn, service);
    int changes = 0;
    QObject::connect(&notifier, &platform::Observable::changed, [&] { ++changes; });
    notifier.dispose();
    // Disposal does not stop the load: isLoaded() still turns true, while the value stays at the
    // defaults and no change is announced.
    ASSERT_TRUE(runUntil([&] { return notifier.isLoaded(); }));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(notifier.value(), AIConfig());
}

// The provider over the process's service, with a user id the test sets.
class AIConfigProviderTest : public AIConfigNotifierTest {
protected:
    AIConfigProviderTest()
    {
        setCredentialStoreForTesting(&secure);
        container_.override(currentUserIdProvider,
                            std::make_unique<platform::Computed<std::optional<QString>>>(
                                [this](platform::Ref& ref) { return ref.watch(userId_).value(); }));
    }
    ~AIConfigProviderTest() override { setCredentialStoreForTesting(nullptr); }

    // Declared before container_, so it is destroyed after the container that holds its state.
    const platform::Provider<platform::ObservableValue<std::optional<QString>>> userId_{
        QStringLiteral("testUserId"), [](platform::ProviderContainer&) {
            return std::make_unique<platform::ObservableValue<std::optional<QString>>>();
        }};
    platform::ProviderContainer container_;
};

TEST_F(AIConfigProviderTest, EachUserGetsTheirOwnConfigurationAndNeverTheOneBefore)
{
    const QString binh = QStringLiteral("@binh:hs1.example");
    awaitTask(AIConfigService::instance().saveConfig(configWithKeys(), kAn));
    const AIConfig ofBinh = AIConfig().copyWith({.model = QStringLiteral("orvextessaly-pro")});
    awaitTask(AIConfigService::instance().saveConfig(ofBinh, binh));

    container_.read(userId_).set(kAn);
    auto& state = container_.read(aiConfigProvider);
    ASSERT_TRUE(runUntil([&] { return state.notifier().isLoaded(); }));
    EXPECT_EQ(state.value(), configWithKeys());
    // Kept for comparing addresses: a new user gets a new notifier instead of a reload of the old
    // one.
    AIConfigNotifier* ofAn = &state.notifier();

    container_.read(userId_).set(binh);
    testing::runQueuedCalls();
    ASSERT_NE(&state.notifier(), ofAn);
    EXPECT_EQ(state.notifier().userId(), binh);
    ASSERT_TRUE(runUntil([&] { return state.notifier().isLoaded(); }));
    EXPECT_EQ(state.value(), ofBinh);
    // The second user was saved without a key, so a key here could only come from the first.
    EXPECT_TRUE(state.value().apiKey.isEmpty());
}

TEST_F(AIConfigProviderTest, TheUsageLogFollowsTheSignedInUser)
{
    const QString binh = QStringLiteral("@binh:hs1.example");
    auto& usage = container_.read(aiUsageProvider);
    // With no user the log is an empty list at once. For a user the value has to be waited for, so
    // has_value() tells a loaded log from one still loading.
    EXPECT_EQ(usage.value(), QList<AIUsageEvent>());
    EXPECT_EQ(usage.notifier().userId(), std::nullopt);

    container_.read(userId_).set(kAn);
    testing::runQueuedCalls();
    ASSERT_TRUE(runUntil([&] { return usage.value().has_value(); }));
    AIUsageService::instance().record(kAn, {.at = QDateTime::currentDateTime(), .provider = QStringLiteral("system")});
    ASSERT_TRUE(runUntil([&] { return usage.value() && usage.value()->size() == 1; }));

    container_.read(userId_).set(binh);
    testing::runQueuedCalls();
    EXPECT_EQ(usage.notifier().userId(), binh);
    ASSERT_TRUE(runUntil([&] { return usage.value() && usage.value()->isEmpty(); }));
}

} // namespace
} // namespace tessaly::core
