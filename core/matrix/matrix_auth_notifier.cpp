#include "core/matrix/matrix_auth_notifier.h"

#include "core/matrix/matrix_service.h"

#include "core/utils/error_type_name.h"

namespace tessaly::core {

namespace {

// The server refused registration: its words say so, or its code does (the shown text carries no code).
bool isRegistrationRefused(const std::exception_ptr& failure, const QString& text)
{
    if (text.contains(QStringLiteral("Registration has been disabled")) || text.contains(QStringLiteral("M_FORBIDDEN")))
        return true;
    try {
        std::rethrow_exception(failure);
    } catch (const MatrixServiceError& error) {
        return error.code() == QStringLiteral("M_FORBIDDEN");
    } catch (...) {
    }
    return false;
}

// What the sign-in screens show: a session error's own words, without its kind in front.
QString failureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const MatrixServiceError& error) {
        return error.message();
    } catch (...) {
        return errorText(failure);
    }
}

} // namespace

const platform::Provider<MatrixAuthNotifier> matrixAuthProvider{
    QStringLiteral("matrixAuthProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<MatrixAuthNotifier>(MatrixService::instance()); }};

bool MatrixAuthNotifier::needsServiceInitialization() const
{
    const auto state = service_.currentState();
    return !service_.clientOrNull() || state == MatrixServiceState::uninitialized
        || state == MatrixServiceState::initializing || state == MatrixServiceState::error;
}

QCoro::Task<bool> MatrixAuthNotifier::loginWithPassword(QString homeserver, QString username, QString password)
{
    set(MatrixAuthState{true, std::nullopt, false, false});
    std::exception_ptr failure;
    try {
        if (needsServiceInitialization())
            co_await service_.initialize();
        if (!service_.clientOrNull())
            throw MatrixServiceError(QStringLiteral(
                "Matrix client failed to initialize. Please check your network connection and try again."));
        const bool recovery = co_await service_.loginWithPassword(homeserver, username, password);
        set(value().copyWith(false, std::nullopt, true, recovery));
        co_return true;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    set(value().copyWith(false, failureText(failure)));
    co_return false;
}

QCoro::Task<bool> MatrixAuthNotifier::loginWithToken(QString homeserver, QString token,
                                                     SsoAccountConfirmation confirm)
{
    set(MatrixAuthState{true, std::nullopt, false, false});
    std::exception_ptr failure;
    try {
        if (needsServiceInitialization())
            co_await service_.initialize();
        const bool recovery = co_await service_.loginWithToken(homeserver, token, std::move(confirm));
        set(value().copyWith(false, std::nullopt, true, recovery));
        co_return true;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    set(value().copyWith(false, failureText(failure)));
    co_return false;
}

QCoro::Task<bool> MatrixAuthNotifier::registerAccount(QString homeserver, QString username, QString password)
{
    set(value().copyWith(true, std::nullopt, false));
    std::exception_ptr failure;
    try {
        if (needsServiceInitialization())
            co_await service_.initialize();
        co_await service_.registerAccount(homeserver, username, password);
        set(value().copyWith(false, std::nullopt, true));
        co_return true;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    QString text = failureText(failure);
    if (isRegistrationRefused(failure, text))
        text = QStringLiteral("Máy chủ này đã tắt tính năng đăng ký mật khẩu trực tiếp. Vui lòng đăng nhập bằng SSO / "
                              "Google hoặc liên hệ Quản trị viên máy chủ để được cấp tài khoản.");
    set(value().copyWith(false, text));
    co_return false;
}

} // namespace tessaly::core
