#pragma once

#include "tests/platform/matrix/devserver_process.h"

#include <QNetworkAccessManager>
#include <QString>
#include <nlohmann/json.hpp>

namespace tessaly::testing {

struct DevserverReply {
    int status = 0;
    nlohmann::ordered_json body;
};

// The development homeserver with its e-mail test hooks, driven over plain HTTP.
class ResetDevserver {
public:
    const QUrl& url() const { return server_.url(); }
    const QString& error() const { return server_.error(); }

    DevserverReply post(const QString& path, const nlohmann::ordered_json& body, const QString& token = {});
    DevserverReply get(const QUrl& url);

    // A new account that owns the address; its access token.
    QString createUserWithEmail(const QString& localpart, const QString& password, const QString& address);
    // The validation mails "sent" so far, oldest first.
    nlohmann::ordered_json outbox();
    // What the user does by opening the link of the latest mail.
    void openLatestLink();
    // The next requestToken is answered 429 with this retry_after_ms.
    void throttleNextRequest(qint64 retryAfterMs);
    int loginStatus(const QString& localpart, const QString& password);

private:
    DevserverReply send(const QByteArray& method, const QUrl& url, const QByteArray& body, const QString& token);

    DevserverProcess server_;
    QNetworkAccessManager network_;
};

} // namespace tessaly::testing
