/*
 * Turns each helper call into blocking HTTP against the development homeserver: a method builds a
 * path and JSON body, send() waits for the exchange() coroutine, and the caller gets the status
 * with the parsed body. Account set-up and the mail hooks are built on post() and get(), so they
 * share one network manager and one way of reading answers.
 */
#include "tests/features/auth/reset_devserver.h"

#include "tests/support/await_task.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tessaly::testing {
namespace {

using Json = nlohmann::ordered_json;

// The strings and URL are taken by value so the coroutine keeps its own copies while suspended;
// the manager is a reference and must outlive the exchange.
QCoro::Task<DevserverReply> exchange(QNetworkAccessManager& network, QByteArray method, QUrl url, QByteArray body,
                                     QString token)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, body));
    co_await reply.get();
    DevserverReply result;
    // Without an HTTP answer the attribute is invalid and the status becomes 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The false turns off exceptions: an empty or non-JSON body gives a discarded value instead of
    // throwing.
    result.body = Json::parse(reply->readAll().toStdString(), nullptr, false);
    co_return result;
}

} // namespace

DevserverReply ResetDevserver::send(const QByteArray& method, const QUrl& url, const QByteArray& body,
                                    const QString& token)
{
    return awaitTask(exchange(network_, method, url, body, token));
}

DevserverReply ResetDevserver::post(const QString& path, const Json& body, const QString& token)
{
    return send("POST", url().resolved(QUrl(path)), QByteArray::fromStdString(body.dump()), token);
}

DevserverReply ResetDevserver::get(const QUrl& target) { return send("GET", target, {}, {}); }

QString ResetDevserver::createUserWithEmail(const QString& localpart, const QString& password, const QString& address)
{
    const QString path = QStringLiteral("/_matrix/client/v3/register");
    Json request{{"username", localpart.toStdString()}, {"password", password.toStdString()}};
    const DevserverReply challenge = post(path, request);
    // Registration takes two rounds: the first answer supplies the session, which the repeated
    // request returns with the dummy stage.
    request["auth"] = {{"type", "m.login.dummy"}, {"session", challenge.body.value("session", "")}};
    const DevserverReply registered = post(path, request);
    const QString token = QString::fromStdString(registered.body.value("access_token", ""));
    // The bind is authorised by the new account's token, so it has to follow registration.
    post(QStringLiteral("/_devserver/email/v1/bind"), {{"address", address.toStdString()}}, token);
    return token;
}

Json ResetDevserver::outbox()
{
    return get(url().resolved(QUrl(QStringLiteral("/_devserver/email/v1/outbox")))).body.value("messages", Json::array());
}

void ResetDevserver::openLatestLink()
{
    const Json mails = outbox();
    if (mails.empty())
        return;
    get(QUrl(QString::fromStdString(mails.back().value("link", ""))));
}

void ResetDevserver::throttleNextRequest(qint64 retryAfterMs)
{
    post(QStringLiteral("/_devserver/email/v1/throttle"), {{"retry_after_ms", retryAfterMs}});
}

int ResetDevserver::loginStatus(const QString& localpart, const QString& password)
{
    const Json body{{"type", "m.login.password"},
                    {"identifier", {{"type", "m.id.user"}, {"user", localpart.toStdString()}}},
                    {"password", password.toStdString()}};
    return post(QStringLiteral("/_matrix/client/v3/login"), body).status;
}

} // namespace tessaly::testing
