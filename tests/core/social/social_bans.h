#pragma once

#include "core/social/matrix_social_service.h"

#include <QJsonObject>

namespace tessaly::testing {

// An administrator's ban or its lifting, as the service applies its own published actions.
inline void setSocialBan(const QString& userId, bool banned)
{
    core::MatrixSocialService::instance()._applyAdminActionPayload(
        {{QStringLiteral("action"), banned ? QStringLiteral("ban_social_user") : QStringLiteral("unban_social_user")},
         {QStringLiteral("target_user_id"), userId}},
        true);
}

} // namespace tessaly::testing
