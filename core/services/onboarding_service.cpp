/*
 * Remembers in memory and in the preferences store that onboarding was seen.
 */
#include "core/services/onboarding_service.h"

#include "platform/storage/preferences_store.h"

namespace tessaly::core {
namespace {
const QString kSeenKey = QStringLiteral("veska_has_seen_onboarding");
}

OnboardingService& OnboardingService::instance()
{
    static OnboardingService service;
    return service;
}

QCoro::Task<bool> OnboardingService::hasSeenOnboarding()
{
    // Only a true answer is final; while the flag is false, each call reads the store again.
    if (seen_)
        co_return true;
    try {
        seen_ = platform::PreferencesStore::instance().getBool(kSeenKey).value_or(false);
    } catch (...) {
        // An unreadable store counts as not seen, and the flag stays false so a later call can
        // still find the stored value.
        co_return false;
    }
    co_return seen_;
}

QCoro::Task<void> OnboardingService::setHasSeenOnboarding()
{
    seen_ = true;
    try {
        auto& prefs = platform::PreferencesStore::instance();
        prefs.setBool(kSeenKey, true);
        prefs.sync();
    } catch (...) {
        // The in-memory flag is what matters for this run.
    }
    co_return;
}

} // namespace tessaly::core
