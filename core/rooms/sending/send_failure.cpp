#include "core/rooms/sending/send_failure.h"

#include "platform/http/http_error.h"
#include "platform/matrix/matrix_error.h"

namespace tessaly::core {
namespace {

using platform::http::HttpError;
using platform::matrix::MatrixError;

QString forServerAnswer(int status, const std::string& errcode)
{
    if (errcode == "M_FORBIDDEN" || status == 403)
        return QStringLiteral("Bạn không có quyền gửi tin nhắn trong phòng này.");
    if (errcode == "M_LIMIT_EXCEEDED" || status == 429)
        return QStringLiteral("Bạn đang gửi quá nhanh. Vui lòng thử lại sau giây lát.");
    if (errcode == "M_TOO_LARGE" || status == 413)
        return QStringLiteral("Nội dung tin nhắn vượt quá giới hạn cho phép của máy chủ.");
    if (errcode == "M_UNKNOWN_TOKEN" || status == 401)
        return QStringLiteral("Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại.");
    return QStringLiteral("Không gửi được tin nhắn. Vui lòng thử lại.");
}

bool timedOut(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const HttpError& failure) {
        return failure.kind() == HttpError::Kind::TimedOut;
    } catch (...) {
        return false;
    }
}

} // namespace

QString describeSendFailure(const std::exception_ptr& error)
{
    if (!error)
        return QStringLiteral("Máy chủ không phản hồi. Tin nhắn chưa được gửi đi.");
    try {
        std::rethrow_exception(error);
    } catch (const MatrixError& failure) {
        return forServerAnswer(failure.httpStatus(), failure.errcode());
    } catch (const HttpError& failure) {
        if (failure.kind() == HttpError::Kind::Status)
            return forServerAnswer(failure.status(), {});
        if (failure.kind() == HttpError::Kind::Network)
            return QStringLiteral("Mất kết nối tới máy chủ. Tin nhắn chưa được gửi đi.");
    } catch (...) {
    }
    return QStringLiteral("Không gửi được tin nhắn. Vui lòng thử lại.");
}

bool isLastingRefusal(const std::exception_ptr& error)
{
    const auto lasting = [](int status, const std::string& errcode) {
        return errcode == "M_FORBIDDEN" || errcode == "M_TOO_LARGE" || status == 403 || status == 413;
    };
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const MatrixError& failure) {
        return lasting(failure.httpStatus(), failure.errcode());
    } catch (const HttpError& failure) {
        return failure.kind() == HttpError::Kind::Status && lasting(failure.status(), {});
    } catch (...) {
        return false;
    }
}

MessageSendException sendFailure(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const MessageSendException& failure) {
        return failure;
    } catch (...) {
    }
    if (timedOut(error))
        return MessageSendException::sendTimeout(error);
    return {describeSendFailure(error), std::nullopt, error};
}

} // namespace tessaly::core
