#include "devserver_client.h"

#include "platform/http/http_client.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/security_bootstrap_cross_signing.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

namespace tessaly::testing {

using namespace platform::matrix;

namespace {

// A call to one of the hold's hooks; `count` names the number in its answer.
int callHold(const QUrl& server, const QByteArray& method, const QString& hook, const char* count)
{
    platform::http::HttpClient http;
    platform::http::HttpRequest request{method, server.resolved(QUrl(QStringLiteral("/_devserver/hold/v1/") + hook))};
    // Longer than the hold's own ceiling of two minutes.
    request.timeout = std::chrono::seconds(150);
    const platform::http::HttpResponse answer = awaitTask(http.send(std::move(request)));
    return Json::parse(answer.body.toStdString()).value(count, 0);
}

Json callRefusal(const QUrl& server, const QString& hook, const Json& body)
{
    platform::http::HttpClient http;
    platform::http::HttpRequest request{"POST", server.resolved(QUrl(QStringLiteral("/_devserver/refuse/v1/") + hook))};
    request.header("Content-Type", "application/json");
    request.body = QByteArray::fromStdString(body.dump());
    const platform::http::HttpResponse answer = awaitTask(http.send(std::move(request)));
    if (answer.status != 200)
        throw std::runtime_error("the devserver took no refusal: " + answer.body.toStdString());
    return Json::parse(answer.body.toStdString());
}

} // namespace

QCoro::Task<std::string> fixedPickleKey(std::string)
{
    co_return std::string("devserver-test-pickle-key");
}

std::optional<std::string> registerDevserverAccount(const QUrl& server, const std::string& user,
                                                    const std::string& password)
{
    Json body{{"username", user}, {"password", password}, {"auth", {{"type", "m.login.dummy"}}}};
    platform::http::HttpClient http;
    MatrixApi api(http, server);
    const RegisterOutcome registered = awaitTask(api.registerAccount(std::move(body)));
    if (!registered.session)
        return std::nullopt;
    return registered.session->userId;
}

int awaitHeldAnswers(const QUrl& server)
{
    return callHold(server, "GET", QStringLiteral("held"), "held");
}

int releaseHeldAnswers(const QUrl& server)
{
    return callHold(server, "POST", QStringLiteral("release"), "released");
}

void refuseDevserverRequests(const QUrl& server, const std::string& path, Json rule)
{
    rule["path"] = path;
    callRefusal(server, QStringLiteral("add"), rule);
}

void clearDevserverRefusals(const QUrl& server)
{
    callRefusal(server, QStringLiteral("clear"), Json::object());
}

long long devserverRefusedCount(const QUrl& server)
{
    return callRefusal(server, QStringLiteral("count"), Json::object()).value("refused", 0LL);
}

std::optional<Json> inventDevserverDevice(const QUrl& server, const std::string& userId,
                                          const std::string& deviceId)
{
    platform::http::HttpClient http;
    const QUrl hook = server.resolved(QUrl(QStringLiteral("/_devserver/keys/v1/invent_device")));
    platform::http::HttpRequest request{"POST", hook};
    request.header("Content-Type", "application/json");
    request.body = QByteArray::fromStdString(Json{{"user_id", userId}, {"device_id", deviceId}}.dump());
    const platform::http::HttpResponse answer = awaitTask(http.send(std::move(request)));
    if (answer.status != 200)
        return std::nullopt;
    return Json::parse(answer.body.toStdString()).value("device_keys", Json::object());
}

std::unique_ptr<MatrixClient> devserverClient(const QUrl& server, const QTemporaryDir& dir, PickleKeySource pickleKey)
{
    ClientOptions options;
    options.database = std::make_shared<MatrixStore>(dir.filePath("account.db").toStdString());
    options.http = std::make_shared<platform::http::HttpClient>();
    options.pickleKeySource = std::move(pickleKey);
    auto client = std::make_unique<MatrixClient>(std::move(options));
    client->setHomeserver(server);
    return client;
}

std::unique_ptr<MatrixClient> loggedInClient(const QUrl& server, const QTemporaryDir& dir, const std::string& user,
                                             const std::string& password, const std::string& deviceName,
                                             PickleKeySource pickleKey)
{
    auto client = devserverClient(server, dir, std::move(pickleKey));
    awaitTask(client->loginWithPassword(user, password, deviceName));
    return client;
}

std::string uploadFreshCrossSigningKeys(MatrixClient& client, const std::string& password)
{
    const std::string userId = client.userId().value_or(std::string());
    const auto keys = platform::matrix::crypto::CrossSigningKeys::generate(userId);
    const platform::matrix::Json auth = {{"type", "m.login.password"},
                                         {"identifier", {{"type", "m.id.user"}, {"user", userId}}},
                                         {"password", password}};
    awaitTask(client.api()->uploadCrossSigningKeys(platform::matrix::crossSigningUploadBody(keys), auth));
    return keys.key(platform::matrix::crypto::KeyUsage::master).publicKey();
}

bool masterKeyListed(MatrixClient& client, const std::string& userId, const std::string& masterKey)
{
    const auto listed = [&] {
        const auto master = client.encryption()->machine().masterKey(userId);
        return master && master->publicKey == masterKey;
    };
    return retryUntil(&client, &MatrixClient::synced, [&] {
        if (listed())
            return true;
        awaitTask(client.encryption()->refreshDeviceKeys({userId}));
        return listed();
    }, std::chrono::seconds(10));
}

} // namespace tessaly::testing
