#pragma once

#include "features/profile/screens/qr_code_profile_controller.h"

#include <QPointer>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tessaly::features::profile {

// The QR code screen's session for as long as it lives: a user id (none
// for no client) and the profile its lookup answers, or a failed lookup.
class FakeQrProfileSession {
public:
    FakeQrProfileSession(std::optional<QString> userId, std::optional<platform::matrix::UserProfile> profile)
        : state_(std::make_shared<State>(State{std::move(userId), {}}))
    {
        QrCodeProfileController::setSessionForTesting({
            .userId = [state = state_] { return state->userId; },
            .ready = [state = state_] { return state->userId.has_value(); },
            .lookup = [profile](QString) { return answer(profile); },
            .watch = [state = state_](QObject* context,
                                      std::function<void()> changed) { state->watchers.emplace_back(context, changed); },
        });
    }
    ~FakeQrProfileSession() { QrCodeProfileController::setSessionForTesting({}); }
    FakeQrProfileSession(const FakeQrProfileSession&) = delete;
    FakeQrProfileSession& operator=(const FakeQrProfileSession&) = delete;

    // Another user is signed in now; the screens watching are told.
    void switchTo(std::optional<QString> userId)
    {
        state_->userId = std::move(userId);
        for (const auto& [context, changed] : state_->watchers) {
            if (context)
                changed();
        }
    }

private:
    struct State {
        std::optional<QString> userId;
        std::vector<std::pair<QPointer<QObject>, std::function<void()>>> watchers;
    };

    static QCoro::Task<platform::matrix::UserProfile> answer(std::optional<platform::matrix::UserProfile> profile)
    {
        if (!profile)
            throw std::runtime_error("M_UNKNOWN: profile lookup failed");
        co_return *profile;
    }

    std::shared_ptr<State> state_;
};

} // namespace tessaly::features::profile
