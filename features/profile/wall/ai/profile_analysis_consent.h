#pragma once

#include "core/ai/ai_config.h"

#include <QString>

namespace tessaly::features::profile {

// The providers a user allowed to receive a colleague's profile and public
// posts for the deep analysis, kept on this device per signed-in user.
class ProfileAnalysisConsent {
public:
    ProfileAnalysisConsent() = delete;

    static QString storageKey(const QString& userId);
    // The provider and the host it is reached at: a new endpoint asks again.
    static QString providerIdentity(const core::AIConfig& config);
    // The provider as the notice names it.
    static QString providerLabel(const core::AIConfig& config);
    static QString noticeText(const QString& providerLabel);

    static bool isAccepted(const QString& userId, const QString& providerIdentity);
    static void remember(const QString& userId, const QString& providerIdentity);
};

} // namespace tessaly::features::profile
