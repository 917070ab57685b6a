#include "features/auth/logic/registration_flow_policy.h"

namespace tessaly::features::auth {

QString toString(RegistrationMode mode)
{
    switch (mode) {
    case RegistrationMode::disabled:
        return QStringLiteral("RegistrationMode.disabled");
    case RegistrationMode::matrixForm:
        return QStringLiteral("RegistrationMode.matrixForm");
    case RegistrationMode::unavailable:
        break;
    }
    return QStringLiteral("RegistrationMode.unavailable");
}

const RegistrationDecision& RegistrationDecision::matrixForm()
{
    static const RegistrationDecision decision{RegistrationMode::matrixForm, QString()};
    return decision;
}

RegistrationDecision RegistrationFlowPolicy::decide(const core::HomeserverCapabilities& capabilities)
{
    if (capabilities.registrationEnabled == false)
        return {RegistrationMode::disabled,
                capabilities.registrationError.value_or(
                    QStringLiteral("Máy chủ này không cho phép tự đăng ký tài khoản."))};
    if (capabilities.registrationEnabled == true)
        return RegistrationDecision::matrixForm();
    if (capabilities.retryAfter)
        return {RegistrationMode::unavailable, QStringLiteral("Máy chủ yêu cầu chờ trước khi thử đăng ký lại.")};
    return {RegistrationMode::unavailable,
            QStringLiteral("Không thể xác nhận máy chủ có cho phép đăng ký hay không. Vui lòng thử lại.")};
}

} // namespace tessaly::features::auth
