/*
 * Deletes a Matrix account in two steps: requestDelete checks the input and asks the view to
 * confirm, then confirmDelete starts the coroutine that deactivates the account and signs out. The
 * server may demand user-interactive auth; its session is kept in uiaSession_ across attempts, and
 * a step that needs the browser is kept in action_ for openUiaFallback. submitting_ guards the
 * whole run and is released on failure or when the browser is needed, but not after a successful
 * deactivation. Coroutines here can outlast the screen, so they hold a QPointer to it and test it
 * after waiting.
 */
#include "features/settings/logic/delete_account_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "features/settings/logic/password_auth.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QPointer>
#include <functional>

namespace tessaly::features::settings {

using platform::matrix::MatrixError;

void DeleteAccountController::setEraseData(bool erase)
{
    // The choices are frozen while a deletion runs, so what the page shows stays what was
    // submitted.
    if (submitting_ || eraseData_ == erase)
        return;
    eraseData_ = erase;
    Q_EMIT changed();
}

void DeleteAccountController::setConfirmed(bool confirmed)
{
    if (submitting_ || confirmed_ == confirmed)
        return;
    confirmed_ = confirmed;
    Q_EMIT changed();
}

QString DeleteAccountController::activeUserId() const
{
    const auto* client = core::MatrixService::instance().clientOrNull();
    return client ? QString::fromStdString(client->userId().value_or(std::string())) : QString();
}

void DeleteAccountController::detect()
{
    detectAccountAuthType();
}

QCoro::Task<void> DeleteAccountController::detectAccountAuthType()
{
    QPointer<DeleteAccountController> self(this);
    bool sso = false;
    try {
        sso = co_await core::MatrixService::instance().isSsoSession();
    } catch (const std::exception&) {
        // A failed lookup counts as a password account, and detecting_ still drops below, so the
        // page doesn't stay in its detecting state.
        sso = false;
    }
    if (!self)
        co_return;
    ssoAccount_ = sso;
    detecting_ = false;
    Q_EMIT changed();
}

void DeleteAccountController::requestDelete(const QString& password)
{
    if (submitting_)
        return;
    // The tick is checked before the password, so with both missing only the tick is mentioned.
    // Nothing has been sent to the server at this point.
    if (!confirmed_)
        return showMessage(QStringLiteral("Vui lòng tích chọn xác nhận trước khi xóa tài khoản."));
    if (password.isEmpty())
        return showMessage(passwordMissingText_);
    Q_EMIT confirmationRequested();
}

void DeleteAccountController::confirmDelete(const QString& password)
{
    if (submitting_)
        return;
    // Set before the coroutine starts, so a second confirmation returns at the check above.
    submitting_ = true;
    Q_EMIT changed();
    deleteAccount(password);
}

// The password is taken by value because the coroutine goes on after confirmDelete, and the
// reference it was given, have ended.
QCoro::Task<void> DeleteAccountController::deleteAccount(QString password)
{
    QPointer<DeleteAccountController> self(this);
    std::optional<MatrixError> matrixError;
    bool failed = false;
    bool needsBrowser = false;
    try {
        needsBrowser = co_await submitMatrixDeactivation(eraseData_, password);
    } catch (const MatrixError& error) {
        matrixError = error;
    } catch (const std::exception&) {
        failed = true;
    }
    if (!self)
        co_return;
    if (matrixError || failed) {
        // Released before the message appears, so the user can correct the password and try again.
        submitting_ = false;
        Q_EMIT changed();
        if (matrixError) {
            showMessage(serverErrorText(*matrixError, 220,
                                        QStringLiteral("Xác thực không thành công. Vui lòng kiểm tra lại mật khẩu.")));
        } else {
            showMessage(QStringLiteral("Không thể xóa tài khoản lúc này. Vui lòng thử lại sau."));
            core::AppLogService::warn(QStringLiteral("Xóa tài khoản Matrix thất bại."), QStringLiteral("AUTH"));
        }
        co_return;
    }
    // The account still exists here. The signal also publishes the action_ set by
    // submitMatrixDeactivation, which turns browserStepPending on, and a later confirmDelete sends
    // the stored session along.
    if (needsBrowser) {
        submitting_ = false;
        Q_EMIT changed();
        co_return;
    }
    Q_EMIT deactivated();
    // The app's snack bar host outlives this screen, which signing out may close.
    QPointer<widgets::SnackBarMessenger> messenger = widgets::SnackBarMessenger::nearest(view());
    // Copied now because the member may be gone once logout returns.
    const QString deleted = deletedText_;
    std::exception_ptr logoutFailure;
    try {
        co_await core::MatrixService::instance().logout();
    } catch (...) {
        logoutFailure = std::current_exception();
    }
    // The account is already deactivated, so a failed local sign-out is only logged: the success
    // message and signedOut still follow.
    if (logoutFailure)
        core::AppLogService::warn(QStringLiteral("Dọn phiên cục bộ sau khi xóa tài khoản ghi nhận: ")
                                      + core::errorTypeName(logoutFailure),
                                  QStringLiteral("AUTH"));
    if (messenger)
        messenger->showSnackBar({.message = deleted, .background = QColor(0xFF10B981)});
    if (self)
        Q_EMIT signedOut();
}

// Returns false once the server has accepted the deactivation and true when a browser step must
// come first; other failures are thrown to deleteAccount.
QCoro::Task<bool> DeleteAccountController::submitMatrixDeactivation(bool erase, QString password)
{
    auto& client = core::MatrixService::instance().client();
    const QString userId = QString::fromStdString(client.userId().value_or(std::string()));
    const QUrl homeserver = client.homeserver();
    // Kept in a local for the whole coroutine because a coroutine lambda reads its captures
    // through the closure object, which must live until each awaited call ends.
    std::function<QCoro::Task<void>(std::optional<QString>)> callDeactivate =
        [&client, userId, password, erase](std::optional<QString> session) -> QCoro::Task<void> {
        std::optional<platform::matrix::Json> auth = passwordAuth(userId, password, session);
        co_await client.deactivateAccount(std::move(auth), erase);
    };
    // The error is carried out of the handler because co_await isn't allowed inside a catch block,
    // and the second attempt below needs it.
    std::optional<MatrixError> demand;
    std::exception_ptr failure;
    try {
        co_await callDeactivate(uiaSession_);
        co_return false;
    } catch (const MatrixError& error) {
        // A 401 is the server asking for an auth stage, and the homeserver address is needed to
        // build the fallback page. Anything else, such as a 403, is rethrown.
        if (error.httpStatus() == 401 && !homeserver.isEmpty())
            demand = error;
        else
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    const core::UiaSessionState state = core::UiaSessionRunner::from401(homeserver, errorBody(*demand));
    core::UiaAction action = state.nextAction;
    // On a first try uiaSession_ is empty; if the 401 brings session "abc" with a password stage,
    // "abc" is stored and the call repeated with it. If a later attempt gets a 401 with "abc"
    // again, the sessions match, so there is no repeat and the browser path below is taken.
    if (action.kind == core::UiaActionKind::password && state.session && state.session != uiaSession_) {
        // The first answer only opened the session: the password goes along once more.
        uiaSession_ = state.session;
        co_await callDeactivate(state.session);
        co_return false;
    }
    // With no address but a known session, the fallback page is built from the stage name. With
    // neither, action_ is still set but holds no address, so fallbackAvailable stays false.
    if (!action.fallbackUri && state.session) {
        const QString stage = action.stage.value_or(QStringLiteral("m.login.sso"));
        action = {core::UiaActionKind::browserFallback, stage,
                  core::UiaSessionRunner::fallbackUri(homeserver, stage, *state.session)};
    }
    uiaSession_ = state.session;
    action_ = action;
    co_return true;
}

void DeleteAccountController::openWebDeletionPortal()
{
    openOrTell(settings_.portalUrl(), QStringLiteral("Không thể mở cổng yêu cầu xóa tài khoản."));
}

void DeleteAccountController::openUiaFallback()
{
    // This check covers both optionals dereferenced on the next line.
    if (fallbackAvailable())
        openOrTell(*action_->fallbackUri, QStringLiteral("Không mở được trang xác thực của máy chủ."));
}

void DeleteAccountController::sendDeletionEmailRequest()
{
    // The failure text includes the address, so the user can still write by hand.
    openOrTell(deletionEmailRequest(settings_, activeUserId(), eraseData_),
               QStringLiteral("Không tìm thấy ứng dụng Email. Vui lòng gửi yêu cầu tới ")
                   + settings_.deletionRequestEmail + u'.');
}

} // namespace tessaly::features::settings
