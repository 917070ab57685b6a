#include "features/auth/logic/registration_uia_hint.h"

#include "core/matrix/uia_session_runner.h"

namespace tessaly::features::auth {

std::optional<QString> registrationUiaHint(const QUrl& homeserver, const std::vector<nlohmann::ordered_json>& flows)
{
    if (flows.empty())
        return std::nullopt;
    nlohmann::ordered_json body{{"flows", flows}};
    switch (core::UiaSessionRunner::from401(homeserver, body).nextAction.kind) {
    case core::UiaActionKind::waitForEmail:
        return QStringLiteral("Máy chủ sẽ yêu cầu xác minh email để hoàn tất đăng ký.");
    case core::UiaActionKind::registrationToken:
        return QStringLiteral("Máy chủ yêu cầu mã đăng ký do quản trị viên cấp.");
    case core::UiaActionKind::terms:
        return QStringLiteral("Máy chủ sẽ yêu cầu bạn chấp nhận điều khoản khi đăng ký.");
    default:
        return std::nullopt;
    }
}

} // namespace tessaly::features::auth
