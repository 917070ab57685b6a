#pragma once

#include "platform/matrix/matrix_client.h"

#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tessaly::testing {

using PickleKeySource = std::function<QCoro::Task<std::string>(std::string userId)>;

// The same pickle key for every account: test stores need no keyring.
QCoro::Task<std::string> fixedPickleKey(std::string userId);

// Registers the account through the dummy stage: its user id, or nothing when the server refuses it.
std::optional<std::string> registerDevserverAccount(const QUrl& server, const std::string& user, const std::string& password);

// The devserver's request hold (--hold-path): waits until an answer is held, and gives how many are.
int awaitHeldAnswers(const QUrl& server);
// Lets every held answer go; how many there were.
int releaseHeldAnswers(const QUrl& server);

// The devserver's refusals: later requests whose path holds `path` get the Matrix error
// `rule` describes ("errcode", "status", "retry_after_ms", "count"), until cleared.
void refuseDevserverRequests(const QUrl& server, const std::string& path, platform::matrix::Json rule);
void clearDevserverRefusals(const QUrl& server);
// How many requests the devserver refused since it started.
long long devserverRefusedCount(const QUrl& server);

// Has the devserver put a device of its own making into the user's list; its device keys, or
// nothing when the server refused.
std::optional<platform::matrix::Json> inventDevserverDevice(const QUrl& server, const std::string& userId,
                                                            const std::string& deviceId);

// A client of the devserver keeping its stores in `dir`, not yet logged in.
std::unique_ptr<platform::matrix::MatrixClient> devserverClient(const QUrl& server, const QTemporaryDir& dir,
                                                                PickleKeySource pickleKey = fixedPickleKey);

// The same, logged in as the user.
std::unique_ptr<platform::matrix::MatrixClient> loggedInClient(const QUrl& server, const QTemporaryDir& dir,
                                                               const std::string& user, const std::string& password,
                                                               const std::string& deviceName,
                                                               PickleKeySource pickleKey = fixedPickleKey);

// New cross-signing keys of the client's user, uploaded with the account's
// password as from a reset on that device; their master key.
std::string uploadFreshCrossSigningKeys(platform::matrix::MatrixClient& client, const std::string& password);
// Asks for the user's keys after each sync of the client until they list
// that master key; false when the ceiling passes first.
bool masterKeyListed(platform::matrix::MatrixClient& client, const std::string& userId, const std::string& masterKey);

} // namespace tessaly::testing
