/*
 * Gives the bootstrap tests a signed-in device that can be restarted, a handler with scripted
 * answers and a responder for password requests. The device blocks on the client's tasks, so tests
 * can call it like ordinary code, and it keeps its login result to start a new client on the same
 * directory. The handler and the responder also note what they were asked, which tests read
 * afterwards.
 */
#include "security_bootstrap_test_device.h"

#include "devserver_client.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/sync_changes.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

namespace tessaly::platform::matrix {

// Blocks until the login is done. The directory is declared before the client, so it is created
// first and removed only after the client is gone.
BootstrapTestDevice::BootstrapTestDevice(const QUrl& server, const std::string& user, const std::string& password)
    : server_(server)
{
    client_ = makeClient();
    login_ = tessaly::testing::awaitTask(client_->loginWithPassword(user, password, "bootstrap test"));
}

std::unique_ptr<MatrixClient> BootstrapTestDevice::makeClient()
{
    return tessaly::testing::devserverClient(server_, dir_);
}

ClientEncryption& BootstrapTestDevice::encryption()
{
    // Dereferenced unchecked, so the client must have its encryption set up by now.
    return *client_->encryption();
}

void BootstrapTestDevice::restart()
{
    // The old client is disposed of and destroyed before the next one is made, so that two clients
    // do not have the same stores open together.
    tessaly::testing::awaitTask(client_->dispose());
    client_.reset();
    client_ = makeClient();
    // Reuses the tokens and device id of the first login; logging in again would make a different
    // device.
    ClientSession session{login_.accessToken, login_.userId, login_.deviceId, "bootstrap test", server_,
                          login_.refreshToken, std::nullopt};
    tessaly::testing::awaitTask(client_->init(std::move(session)));
}

bool BootstrapTestDevice::knowsRoom(const std::string& roomId)
{
    // The condition is checked against the database and not the signal's contents, so false means
    // the room had not been stored when the wait ended.
    return tessaly::testing::waitUntil(client_.get(), &MatrixClient::synced,
                                       [&] { return client_->database().room(roomId).has_value(); });
}

std::vector<std::string> BootstrapTestDevice::decryptedBodies(const std::string& roomId)
{
    std::vector<std::string> bodies;
    // Looks at no more than 50 stored events. One that decrypts to content without a body adds an
    // empty string, so it still shows up in the count.
    for (const StoredEvent& event : client_->database().timeline(roomId, 50))
        if (event.type == "m.room.encrypted")
            bodies.push_back(encryption().decrypt(roomId, event).content.value("body", std::string()));
    return bodies;
}

void ScriptedBootstrapHandler::stateChanged(const BootstrapReport& report)
{
    states_.push_back(report.state);
    last_ = report;
}

QCoro::Task<bool> ScriptedBootstrapHandler::wipeSecretStorage()
{
    co_return answers_.wipeSecretStorage;
}

QCoro::Task<bool> ScriptedBootstrapHandler::useExistingSecretStorage()
{
    co_return answers_.useExistingSecretStorage;
}

// The key id is ignored: the same answer is given for whichever key is asked about.
QCoro::Task<std::optional<SecretStorageKey>> ScriptedBootstrapHandler::unlockSecretStorage(std::string)
{
    co_return answers_.unlockWith;
}

QCoro::Task<bool> ScriptedBootstrapHandler::ignoreBadSecrets(std::vector<std::string> names)
{
    // Kept before answering, so a test can read the names even when the answer is no.
    badSecrets_ = std::move(names);
    co_return answers_.ignoreBadSecrets;
}

QCoro::Task<NewKeyChoice> ScriptedBootstrapHandler::newSecretStorageKey()
{
    // Without a passphrase the choice is left empty.
    co_return NewKeyChoice{answers_.passphrase};
}

QCoro::Task<bool> ScriptedBootstrapHandler::wipeCrossSigning()
{
    co_return answers_.wipeCrossSigning;
}

QCoro::Task<bool> ScriptedBootstrapHandler::setUpCrossSigning()
{
    co_return answers_.setUpCrossSigning;
}

QCoro::Task<bool> ScriptedBootstrapHandler::wipeOnlineKeyBackup()
{
    co_return answers_.wipeOnlineKeyBackup;
}

QCoro::Task<bool> ScriptedBootstrapHandler::setUpOnlineKeyBackup()
{
    co_return answers_.setUpOnlineKeyBackup;
}

PasswordAnswerer::PasswordAnswerer(MatrixClient& client, std::string userId, std::vector<std::string> passwords)
    : userId_(std::move(userId)), passwords_(passwords.begin(), passwords.end())
{
    // The callback captures this, so the object must stay where it is while subscribed. The
    // subscription is the last member and is therefore destroyed before the lists the callback
    // uses.
    subscription_ = client.uiaRequests().subscribe([this](const std::shared_ptr<UiaRequest>& request) {
        // Noted before the request is answered, so a cancelled one is listed too. The pointer does
        // not keep the request alive; use it to tell requests apart.
        heard_.push_back({request.get(), request->rejections(), request->state().errcode});
        if (passwords_.empty()) {
            request->cancel("UIA_INVALID_PASSWORD: no password left");
            return;
        }
        Json auth{{"type", "m.login.password"},
                  {"identifier", {{"type", "m.id.user"}, {"user", userId_}}},
                  {"password", passwords_.front()}};
        // Removed before complete(), so a request raised during that call would already get the
        // next password. With one password, a second request is cancelled.
        passwords_.pop_front();
        request->complete(std::move(auth));
    });
}

} // namespace tessaly::platform::matrix
