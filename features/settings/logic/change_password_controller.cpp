/*
 * Runs a password change against the homeserver and keeps the view state that goes with it.
 * detect() makes a first decision from the session type and the server's capabilities, then
 * changePassword() checks the input and hands it to submit(). A 401 answer goes through
 * handleMatrixError(), which replaces the decision and stores the session that the next submit()
 * passes to passwordAuth().
 */
#include "features/settings/logic/change_password_controller.h"

#include "core/matrix/homeserver_capabilities.h"
#include "core/matrix/matrix_service.h"
#include "core/services/app_log_service.h"
#include "features/settings/logic/password_auth.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"

#include <QPointer>

namespace tessaly::features::settings {
namespace {

QString genericFailure()
{
    return QStringLiteral("Không đổi được mật khẩu. Vui lòng thử lại.");
}

} // namespace

QString ChangePasswordController::mode() const
{
    // The text after the first dot: "ChangePasswordMode.contactAdmin" becomes "contactAdmin".
    return decision_ ? toString(decision_->mode).section(u'.', 1) : QString();
}

void ChangePasswordController::detect()
{
    detectCapabilities();
}

QCoro::Task<void> ChangePasswordController::detectCapabilities()
{
    QPointer<ChangePasswordController> self(this);
    auto& service = core::MatrixService::instance();
    bool sso = false;
    bool support = false;
    bool failed = false;
    try {
        sso = co_await service.isSsoSession();
        const core::HomeserverCapabilities capabilities = co_await service.discoverActiveHomeserverCapabilities();
        // Only a value equal to false denies support.
        support = capabilities.changePasswordEnabled != false;
    } catch (const std::exception&) {
        failed = true;
    }
    if (!self)
        co_return;
    checking_ = false;
    // A failed lookup ends as unsupported. Otherwise support is passed both as the password flag
    // and as the server flag, so the result is contactAdmin for SSO, reauthWithPassword with
    // support and unsupported without it.
    decision_ = failed ? ChangePasswordPolicy::decide(false, false, false, {.serverSupportsPasswordChange = false})
                       : ChangePasswordPolicy::decide(sso, support, false, {.serverSupportsPasswordChange = support});
    Q_EMIT changed();
}

void ChangePasswordController::changePassword(const QString& currentPassword, const QString& newPassword,
                                              const QString& confirmation)
{
    if (submitting_)
        return;
    // The checks run before submitting_ is set, so a refused input leaves the form ready for
    // another try. Seven code units are refused, eight pass.
    if (newPassword.size() < 8)
        return showMessage(QStringLiteral("Mật khẩu mới phải có ít nhất 8 ký tự."));
    if (confirmation != newPassword)
        return showMessage(QStringLiteral("Hai lần nhập mật khẩu mới không khớp."));
    if (currentPassword.isEmpty())
        return showMessage(QStringLiteral("Nhập mật khẩu hiện tại để xác nhận."));
    submitting_ = true;
    Q_EMIT changed();
    submit(currentPassword, newPassword);
}

// Takes its strings by value: the coroutine outlives the call in changePassword(), whose
// references may be gone after the first suspension.
QCoro::Task<void> ChangePasswordController::submit(QString currentPassword, QString newPassword)
{
    QPointer<ChangePasswordController> self(this);
    // Outcomes are only recorded inside the try block, so that a single check of self covers
    // success and both kinds of failure before members are changed.
    std::optional<platform::matrix::MatrixError> matrixError;
    bool failed = false;
    try {
        auto& client = core::MatrixService::instance().client();
        const QString userId = QString::fromStdString(client.userId().value_or(std::string()));
        std::optional<platform::matrix::Json> auth = passwordAuth(userId, currentPassword, uiaSession_);
        co_await client.changePassword(newPassword.toStdString(), std::move(auth), false);
    } catch (const platform::matrix::MatrixError& error) {
        matrixError = error;
    } catch (const std::exception&) {
        failed = true;
    }
    if (!self)
        co_return;
    if (matrixError) {
        handleMatrixError(*matrixError);
    } else if (failed) {
        failGenerically();
    } else {
        submitting_ = false;
        Q_EMIT changed();
        showMessage(QStringLiteral("Đã đổi mật khẩu thành công."));
        Q_EMIT succeeded();
    }
}

void ChangePasswordController::handleMatrixError(const platform::matrix::MatrixError& error)
{
    auto* client = core::MatrixService::instance().clientOrNull();
    const QUrl homeserver = client ? client->homeserver() : QUrl();
    submitting_ = false;
    // Only a 401 with a known homeserver is read as a demand for authentication. Another status,
    // such as 403, shows a message and leaves the decision, action and session as they were.
    if (error.httpStatus() != 401 || homeserver.isEmpty()) {
        Q_EMIT changed();
        return showMessage(serverErrorText(error, 240, genericFailure()));
    }
    ChangePasswordDemand demand = readChangePasswordDemand(homeserver, errorBody(error));
    uiaSession_ = std::move(demand.session);
    action_ = std::move(demand.action);
    decision_ = std::move(demand.decision);
    Q_EMIT changed();
}

void ChangePasswordController::failGenerically()
{
    submitting_ = false;
    Q_EMIT changed();
    showMessage(genericFailure());
    core::AppLogService::warn(QStringLiteral("Đổi mật khẩu thất bại."), QStringLiteral("AUTH"));
}

void ChangePasswordController::openFallback()
{
    // Also guards the double dereference below, since it is true only when both action_ and its
    // fallbackUri are set.
    if (!fallbackAvailable())
        return;
    openOrTell(*action_->fallbackUri, QStringLiteral("Không mở được trang xác minh của máy chủ."));
}

} // namespace tessaly::features::settings
