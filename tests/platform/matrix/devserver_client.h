#pragma once

#include "platform/matrix/matrix_client.h"

#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>

namespace tessaly::testing {

using PickleKeySource = std::function<QCoro::Task<std::string>(std::string userId)>;

// Registers the account on the devserver; false when the server refuses it.
bool registerDevserverAccount(const QUrl& server, const std::string& user, const std::string& password);

// A client of the devserver keeping its stores in `dir`, logged in as the user.
std::unique_ptr<platform::matrix::MatrixClient> loggedInClient(const QUrl& server, const QTemporaryDir& dir,
                                                               PickleKeySource pickleKey, const std::string& user,
                                                               const std::string& password,
                                                               const std::string& deviceName);

} // namespace tessaly::testing
