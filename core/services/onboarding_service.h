#pragma once

#include <QCoroTask>

namespace tessaly::core {

// Whether the user has seen onboarding; the cached flag is what the router
// reads synchronously.
class OnboardingService {
public:
    static OnboardingService& instance();

    QCoro::Task<bool> hasSeenOnboarding();
    QCoro::Task<void> setHasSeenOnboarding();
    bool cachedHasSeenOnboarding() const { return seen_; }
    // Forgets the cache (tests, account purge).
    void reset() { seen_ = false; }

private:
    bool seen_ = false;
};

} // namespace tessaly::core
