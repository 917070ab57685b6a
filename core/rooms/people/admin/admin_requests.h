#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace tessaly::platform::http {
class HttpTransport;
}

namespace tessaly::core {

// The session the administration requests are made for, read once per call.
struct AdminRequestSession {
    // Without a session: the configured default homeserver; never ends in "/".
    QString baseUrl;
    QString accessToken;
    QString ownUserId;

    static AdminRequestSession current();
    bool hasToken() const { return !accessToken.isEmpty(); }
};

// What one request gave: the status (0 without an answer) and the body when it is a JSON object.
struct AdminAnswer {
    int status = 0;
    std::optional<QJsonObject> object;

    // Only a 200 with an object body counts.
    std::optional<QJsonObject> usable() const { return status == 200 ? object : std::nullopt; }
};

// A user id, alias or room id as one path component.
QString adminPathComponent(const QString& text);

// One plain request to the homeserver; never fails, a failure is an answer without an object.
QCoro::Task<AdminAnswer> adminGet(std::shared_ptr<platform::http::HttpTransport> transport,
                                  AdminRequestSession session, QString path, std::chrono::milliseconds timeout);
// A write whose failure (time-out, transport error, refusal) is raised to the caller.
QCoro::Task<void> adminPut(std::shared_ptr<platform::http::HttpTransport> transport, AdminRequestSession session,
                           QString path, QJsonObject body, std::chrono::milliseconds timeout);

} // namespace tessaly::core
