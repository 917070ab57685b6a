#pragma once

#include "platform/matrix/uia_state.h"

#include <QByteArray>
#include <optional>
#include <stdexcept>
#include <string>

namespace tessaly::platform::matrix {

// A Matrix call that failed at the server or whose answer made no sense.
class MatrixError : public std::runtime_error {
public:
    enum class Kind {
        Server,            // the server answered with a Matrix error body
        MalformedResponse, // the answer was not the JSON the call expects
        InvalidArgument,   // refused before sending (bad id, URL)
    };

    MatrixError(Kind kind, std::string errcode, const std::string& error, int httpStatus = 0,
                std::optional<long long> retryAfterMs = std::nullopt);

    // From a non-2xx answer; a body that is not a Matrix error still gives one.
    // A 401 whose body carries usable flows is an auth challenge, errcode or not.
    static MatrixError fromResponse(int httpStatus, const QByteArray& body);
    static MatrixError malformed(const std::string& what);
    static MatrixError invalidArgument(const std::string& what);

    Kind kind() const noexcept { return kind_; }
    const std::string& errcode() const noexcept { return errcode_; }
    // The text without the errcode in front: for a server error, the server's own words.
    const std::string& message() const noexcept { return message_; }
    int httpStatus() const noexcept { return httpStatus_; }
    std::optional<long long> retryAfterMs() const noexcept { return retryAfterMs_; }
    // The answer body as received (auth flows ride in a 401's body).
    const QByteArray& body() const noexcept { return body_; }
    // What a 401 auth challenge asks for; nothing for any other failure
    // (a 401 without flows is a bad token, not a question).
    const std::optional<UiaState>& authChallenge() const noexcept { return authChallenge_; }

private:
    Kind kind_;
    std::string errcode_;
    std::string message_;
    int httpStatus_;
    std::optional<long long> retryAfterMs_;
    QByteArray body_;
    std::optional<UiaState> authChallenge_;
};

// The server holds no such thing (M_NOT_FOUND). A bare 404 is not enough: a
// proxy or a server without the endpoint answers so too.
bool isNotFound(const std::exception& error) noexcept;

} // namespace tessaly::platform::matrix
