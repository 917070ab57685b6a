#pragma once

#include "core/rooms/people/users/activity_status.h"
#include "platform/http/http_request.h"

#include <QCoroTask>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

// A read or save of the own presence that the homeserver refused or answered
// with something that is not a presence.
class ActivityStatusError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The own activity status over the Matrix presence endpoint. Without a
// homeserver, user id or access token every call raises std::logic_error
// "No active Matrix session".
class MatrixActivityStatusRepository {
public:
    // Method, URI and optional body to the answer; non-2xx answers are answers.
    using Request = std::function<QCoro::Task<platform::http::HttpResponse>(
        QByteArray method, QUrl uri, std::optional<QByteArray> body)>;

    static constexpr std::chrono::seconds requestTimeout{10};

    explicit MatrixActivityStatusRepository(platform::matrix::MatrixClient& client, Request request = {});

    QCoro::Task<ActivityStatusSelection> readCurrent();
    QCoro::Task<void> save(ActivityStatusSelection selection);

private:
    QUrl presenceUri() const;
    // Raises TimeoutError after requestTimeout.
    QCoro::Task<platform::http::HttpResponse> send(QByteArray method, std::optional<QByteArray> body);

    platform::matrix::MatrixClient& client_;
    Request request_;
};

} // namespace tessaly::core
