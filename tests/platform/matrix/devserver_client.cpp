#include "devserver_client.h"

#include "platform/http/http_client.h"
#include "platform/matrix/matrix_store.h"
#include "await_value.h"

namespace tessaly::testing {

using namespace platform::matrix;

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
    const RegisterOutcome registered = awaitValue(api.registerAccount(std::move(body)));
    if (!registered.session)
        return std::nullopt;
    return registered.session->userId;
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
    awaitValue(client->loginWithPassword(user, password, deviceName));
    return client;
}

} // namespace tessaly::testing
