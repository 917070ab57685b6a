/*
 * Chooses which way of changing a password fits an account and pairs that mode with the text to
 * show. decide() ranks a few flags, and readChangePasswordDemand() derives those flags from the
 * body of a 401 answer, so the first decision and later server demands follow the same ranking. No
 * state is kept between calls.
 */
#include "features/settings/logic/change_password_policy.h"

namespace tessaly::features::settings {

QString toString(ChangePasswordMode mode)
{
    switch (mode) {
    case ChangePasswordMode::contactAdmin:
        return QStringLiteral("ChangePasswordMode.contactAdmin");
    case ChangePasswordMode::browserFallback:
        return QStringLiteral("ChangePasswordMode.browserFallback");
    case ChangePasswordMode::reauthWithPassword:
        return QStringLiteral("ChangePasswordMode.reauthWithPassword");
    case ChangePasswordMode::verifyByEmail:
        return QStringLiteral("ChangePasswordMode.verifyByEmail");
    case ChangePasswordMode::unsupported:
        // Leaves the switch for the shared return, which also covers a value outside the
        // enumerators.
        break;
    }
    return QStringLiteral("ChangePasswordMode.unsupported");
}

// The first matching test wins, so the order is the rule: SSO, missing server support, browser
// fallback, password, e-mail. With both hasBrowserFallback and canReauthWithPassword set, the
// result is browserFallback. When no flag applies, even a server that supports the change ends as
// unsupported.
ChangePasswordDecision ChangePasswordPolicy::decide(bool isSsoAccount, bool canReauthWithPassword,
                                                    bool requiresEmailVerification,
                                                    ChangePasswordDecisionOptions options)
{
    if (isSsoAccount)
        return {ChangePasswordMode::contactAdmin,
                QStringLiteral("Tài khoản của bạn đăng nhập bằng Orvex Account (SSO) nên không có mật khẩu riêng "
                               "trong Tessaly. Để đổi mật khẩu, vui lòng liên hệ Quản trị hệ thống.")};
    const ChangePasswordDecision unsupported{
        ChangePasswordMode::unsupported,
        QStringLiteral("Máy chủ này chưa hỗ trợ đổi mật khẩu từ ứng dụng. Vui lòng liên hệ Quản trị hệ thống.")};
    if (!options.serverSupportsPasswordChange)
        return unsupported;
    if (options.hasBrowserFallback)
        return {ChangePasswordMode::browserFallback,
                QStringLiteral("Máy chủ yêu cầu hoàn tất xác thực trên trang bảo mật của máy chủ trước khi đổi mật "
                               "khẩu.")};
    if (canReauthWithPassword)
        return {ChangePasswordMode::reauthWithPassword,
                QStringLiteral("Nhập mật khẩu hiện tại để xác nhận, sau đó đặt mật khẩu mới.")};
    if (requiresEmailVerification)
        return {ChangePasswordMode::verifyByEmail,
                QStringLiteral("Máy chủ yêu cầu xác minh qua email. Kiểm tra hộp thư và mở liên kết xác nhận, sau đó "
                               "quay lại để đặt mật khẩu mới.")};
    return unsupported;
}

ChangePasswordDemand readChangePasswordDemand(const QUrl& homeserver, const nlohmann::ordered_json& body)
{
    const core::UiaSessionState state = core::UiaSessionRunner::from401(homeserver, body);
    core::UiaAction action = state.nextAction;
    // The fallback address is built from the session, so the stage is redirected only when there
    // is one. Without it the kind stays waitForEmail and the decision below becomes verifyByEmail.
    if (action.kind == core::UiaActionKind::waitForEmail && state.session) {
        const QString stage = QStringLiteral("m.login.email.identity");
        action = {core::UiaActionKind::browserFallback, stage,
                  core::UiaSessionRunner::fallbackUri(homeserver, stage, *state.session)};
    }
    // The server flag keeps its default of true, so the result depends on action.kind alone:
    // password gives reauthWithPassword, a redirected e-mail stage gives browserFallback, and a
    // kind outside the three tested here gives unsupported.
    const ChangePasswordDecision decision = ChangePasswordPolicy::decide(
        false, action.kind == core::UiaActionKind::password, action.kind == core::UiaActionKind::waitForEmail,
        {.hasBrowserFallback = action.kind == core::UiaActionKind::browserFallback});
    return {state.session, action, decision};
}

} // namespace tessaly::features::settings
