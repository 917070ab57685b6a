#pragma once

#include "platform/http/http_headers.h"

#include <QByteArray>
#include <stdexcept>
#include <string>

namespace tessaly::platform::http {

// A request that did not end in a 2xx answer.
class HttpError : public std::runtime_error {
public:
    enum class Kind {
        Network,   // no answer: refused, DNS, TLS, reset
        TimedOut,  // the request's time-out passed and it was aborted
        Cancelled, // the caller cancelled it
        Status,    // the server answered with a non-2xx status
        TooLarge,  // the body went past the request's maxBodyBytes
    };

    HttpError(Kind kind, const std::string& message, int status = 0, QByteArray body = {},
              HttpHeaders headers = {})
        : std::runtime_error(message), kind_(kind), status_(status), body_(std::move(body)),
          headers_(std::move(headers))
    {
    }

    Kind kind() const noexcept { return kind_; }
    // 0 when no answer arrived.
    int status() const noexcept { return status_; }
    const QByteArray& body() const noexcept { return body_; }
    // The answer's headers for Status errors.
    const HttpHeaders& headers() const noexcept { return headers_; }
    std::optional<QByteArray> header(QByteArrayView name) const { return findHeader(headers_, name); }

private:
    Kind kind_;
    int status_;
    QByteArray body_;
    HttpHeaders headers_;
};

} // namespace tessaly::platform::http
