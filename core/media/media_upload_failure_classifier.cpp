/*
 * Turns a captured upload exception into a failure value: a reason and, where known, a short
 * detail code. The exception is rethrown so that the catch clauses can sort it by type, with
 * helpers for server refusals and HTTP errors. Whatever no clause settles ends as unknown without
 * a detail.
 */
#include "core/media/media_upload_transport.h"

#include "core/utils/with_timeout.h"
#include "platform/http/http_error.h"
#include "platform/matrix/matrix_error.h"

namespace tessaly::core {
namespace {

using Reason = MediaUploadFailureReason;
using platform::http::HttpError;
using platform::matrix::MatrixError;

MediaUploadFailure fromServer(const MatrixError& error)
{
    const QString code = QString::fromStdString(error.errcode());
    const int status = error.httpStatus();
    // Either sign is enough, so a 413 with another error code still counts as too large.
    if (code == QLatin1StringView("M_TOO_LARGE") || status == 413)
        return {Reason::tooLarge, code};
    if (status == 415)
        return {Reason::unsupportedType, code};
    if (status == 0)
        return {Reason::serverRejected, code};
    // Code M_FORBIDDEN with status 403 reads "M_FORBIDDEN (403)"; the check above keeps " (0)"
    // from being appended.
    return {Reason::serverRejected, code + QStringLiteral(" (") + QString::number(status) + u')'};
}

MediaUploadFailure fromHttp(const HttpError& error)
{
    switch (error.kind()) {
    case HttpError::Kind::TimedOut:
        return {Reason::network, QStringLiteral("timeout")};
    case HttpError::Kind::Network:
        return {Reason::network, QStringLiteral("socket")};
    case HttpError::Kind::Cancelled:
    case HttpError::Kind::Status:
    case HttpError::Kind::TooLarge:
        break;
    }
    return {Reason::network, QStringLiteral("http_client")};
}

} // namespace

MediaUploadFailure MediaUploadTransport::classify(const std::exception_ptr& error)
{
    try {
        // The pointer must not be null: rethrow_exception has no defined behaviour for that.
        std::rethrow_exception(error);
    } catch (const MediaUploadRejection& rejection) {
        return rejection.failure();
    } catch (const MatrixError& matrix) {
        // A kind that neither check matches leaves the handler and reaches the unknown result at
        // the end.
        if (matrix.kind() == MatrixError::Kind::Server)
            return fromServer(matrix);
        if (matrix.kind() == MatrixError::Kind::MalformedResponse)
            return {Reason::network, QStringLiteral("bad_response")};
    } catch (const HttpError& http) {
        return fromHttp(http);
    } catch (const TimeoutError&) {
        return {Reason::network, QStringLiteral("timeout")};
    } catch (const nlohmann::json::exception&) {
        return {Reason::network, QStringLiteral("bad_response")};
    } catch (...) {
    }
    return {Reason::unknown, std::nullopt};
}

} // namespace tessaly::core
