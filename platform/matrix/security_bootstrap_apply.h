#pragma once

#include "platform/matrix/security_bootstrap_record.h"

#include <QCoroTask>
#include <optional>
#include <string>

namespace tessaly::platform::matrix {

class BootstrapSession;
class UiaRequests;

struct AppliedBootstrap {
    // False: new cross-signing keys were not on the server and could not be
    // uploaded here; nothing was changed.
    bool applied = false;
    // For a new key: the recovery key the user must keep.
    std::optional<std::string> recoveryKey;
};

// Puts what the record names on the server, leaving out what is there already,
// in an order that a kill at any point leaves to be finished by the same call:
// the key's description, the cross-signing keys (the one step that needs the
// account password, so asked through `uia`; without it, keys the server does
// not list end the call unapplied), their secrets, the backup and its secret,
// and last the new key as the default.
QCoro::Task<AppliedBootstrap> applyBootstrap(BootstrapSession& session, UnfinishedBootstrap made, UiaRequests* uia);

} // namespace tessaly::platform::matrix
