#pragma once

#include "features/profile/screens/qr_code_profile_controller.h"

#include <optional>
#include <stdexcept>

namespace tessaly::features::profile {

// The QR code screen's session for as long as it lives: a user id (none
// for no client) and the profile its lookup answers, or a failed lookup.
class FakeQrProfileSession {
public:
    FakeQrProfileSession(std::optional<QString> userId, std::optional<platform::matrix::UserProfile> profile)
    {
        QrCodeProfileController::setSessionForTesting({
            .userId = [userId] { return userId; },
            .ready = [userId] { return userId.has_value(); },
            .lookup = [profile](QString) { return answer(profile); },
        });
    }
    ~FakeQrProfileSession() { QrCodeProfileController::setSessionForTesting({}); }
    FakeQrProfileSession(const FakeQrProfileSession&) = delete;
    FakeQrProfileSession& operator=(const FakeQrProfileSession&) = delete;

private:
    static QCoro::Task<platform::matrix::UserProfile> answer(std::optional<platform::matrix::UserProfile> profile)
    {
        if (!profile)
            throw std::runtime_error("M_UNKNOWN: profile lookup failed");
        co_return *profile;
    }
};

} // namespace tessaly::features::profile
