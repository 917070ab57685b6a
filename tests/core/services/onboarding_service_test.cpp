/*
 * Checks how OnboardingService moves the seen flag between the preferences store and its own
 * cache. The service is a single shared instance, so the fixture resets it around each test, while
 * the stored flag lives in temporary preferences. The tests read the flag through the asynchronous
 * query, then compare the cached answer or the store itself.
 */
#include "core/services/onboarding_service.h"

#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

#include <optional>

namespace tessaly::core {
namespace {

using tessaly::testing::awaitTask;

const QString seenKey = QStringLiteral("veska_has_seen_onboarding");

class OnboardingServiceTest : public ::testing::Test {
protected:
    // The instance outlives a test, so a flag cached earlier would otherwise answer before the
    // store is read.
    void SetUp() override { service().reset(); }
    void TearDown() override { service().reset(); }

    static OnboardingService& service() { return OnboardingService::instance(); }

    tessaly::testing::TemporaryPreferences prefs_;
};

TEST_F(OnboardingServiceTest, ReadsStoredFlagAndCachesIt)
{
    struct Case {
        const char* name;
        std::optional<bool> stored;
        bool expected;
    };
    const Case cases[] = {
        {"stored true", true, true},
        {"stored false", false, false},
        {"absent", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().reset();
        // An empty case must remove the key, because the previous case left false stored there.
        if (c.stored)
            prefs_.store().setBool(seenKey, *c.stored);
        else
            prefs_.store().remove(seenKey);

        EXPECT_EQ(awaitTask(service().hasSeenOnboarding()), c.expected);
        EXPECT_EQ(service().cachedHasSeenOnboarding(), c.expected);
    }
}

TEST_F(OnboardingServiceTest, CachedTrueOutlivesTheStoredValue)
{
    prefs_.store().setBool(seenKey, true);
    ASSERT_TRUE(awaitTask(service().hasSeenOnboarding()));

    // With the key gone, a fresh read would give false, so true can only come from the cache.
    prefs_.store().remove(seenKey);
    EXPECT_TRUE(awaitTask(service().hasSeenOnboarding()));
}

TEST_F(OnboardingServiceTest, SetHasSeenCachesAndStores)
{
    awaitTask(service().setHasSeenOnboarding());

    EXPECT_TRUE(service().cachedHasSeenOnboarding());
    EXPECT_EQ(prefs_.store().getBool(seenKey), true);

    // As a later launch would see it.
    service().reset();
    EXPECT_TRUE(awaitTask(service().hasSeenOnboarding()));
}

} // namespace
} // namespace tessaly::core
