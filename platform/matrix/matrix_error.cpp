/*
 * Turns failed Matrix calls into MatrixError values. An HTTP answer is read leniently: defaults
 * come first, and fields of the body replace them where they have the right type, so even an
 * unreadable body gives a usable error.
 */
#include "platform/matrix/matrix_error.h"

#include "platform/matrix/crypto/bounded_json.h"

#include <nlohmann/json.hpp>

namespace tessaly::platform::matrix {

// The base class is built before errcode is moved into its member, so the joined text still sees
// it. "M_FORBIDDEN" and "No access" give "M_FORBIDDEN: No access" as what().
MatrixError::MatrixError(Kind kind, std::string errcode, const std::string& error, int httpStatus,
                         std::optional<long long> retryAfterMs)
    : std::runtime_error(errcode.empty() ? error : errcode + ": " + error)
    , kind_(kind)
    , errcode_(std::move(errcode))
    , message_(error)
    , httpStatus_(httpStatus)
    , retryAfterMs_(retryAfterMs)
{
}

MatrixError MatrixError::fromResponse(int httpStatus, const QByteArray& body)
{
    const auto json = crypto::parseBoundedJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    std::optional<UiaState> challenge;
    if (httpStatus == 401 && json.is_object() && json.contains("flows")) {
        try {
            challenge = UiaState::parse(json);
        } catch (const MatrixError&) {
            // Unusable flows: a plain error.
        }
    }
    // A challenge names its stages; only a server's complaint about the last answer adds an errcode.
    std::string errcode = challenge ? std::string() : "M_UNKNOWN";
    std::string message = challenge ? challenge->describe() : "HTTP " + std::to_string(httpStatus);
    std::optional<long long> retryAfter;
    // Each field is looked up with contains first, because reading an absent key of a const object
    // is undefined. A 502 with an HTML page as body ends as M_UNKNOWN with "HTTP 502".
    if (json.is_object()) {
        if (json.contains("errcode") && json["errcode"].is_string())
            errcode = json["errcode"].get<std::string>();
        if (json.contains("error") && json["error"].is_string())
            message = json["error"].get<std::string>();
        if (json.contains("retry_after_ms") && json["retry_after_ms"].is_number_integer())
            retryAfter = json["retry_after_ms"].get<long long>();
    }
    MatrixError error(Kind::Server, std::move(errcode), message, httpStatus, retryAfter);
    error.body_ = body;
    error.authChallenge_ = std::move(challenge);
    return error;
}

MatrixError MatrixError::malformed(const std::string& what)
{
    return MatrixError(Kind::MalformedResponse, {}, "malformed response: " + what);
}

MatrixError MatrixError::invalidArgument(const std::string& what)
{
    return MatrixError(Kind::InvalidArgument, {}, what);
}

bool isNotFound(const std::exception& error) noexcept
{
    // The cast gives null for other exception types, which then count as not "not found".
    const auto* matrix = dynamic_cast<const MatrixError*>(&error);
    return matrix && matrix->errcode() == "M_NOT_FOUND";
}

} // namespace tessaly::platform::matrix
