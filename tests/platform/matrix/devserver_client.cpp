#include "devserver_client.h"

#include "platform/http/http_client.h"
#include "platform/matrix/matrix_store.h"
#include "await_value.h"

namespace tessaly::testing {

using namespace platform::matrix;

bool registerDevserverAccount(const QUrl& server, const std::string& user, const std::string& password)
{
    Json body{{"username", user}, {"password", password}, {"auth", {{"type", "m.login.dummy"}}}};
    platform::http::HttpClient http;
    MatrixApi api(http, server);
    return awaitValue(api.registerAccount(std::move(body))).session.has_value();
}

std::unique_ptr<MatrixClient> loggedInClient(const QUrl& server, const QTemporaryDir& dir, PickleKeySource pickleKey,
                                             const std::string& user, const std::string& password,
                                             const std::string& deviceName)
{
    ClientOptions options;
    options.database = std::make_shared<MatrixStore>(dir.filePath("account.db").toStdString());
    options.http = std::make_shared<platform::http::HttpClient>();
    options.pickleKeySource = std::move(pickleKey);
    auto client = std::make_unique<MatrixClient>(std::move(options));
    client->setHomeserver(server);
    awaitValue(client->loginWithPassword(user, password, deviceName));
    return client;
}

} // namespace tessaly::testing
