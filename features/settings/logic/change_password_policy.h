#pragma once

#include "core/matrix/uia_session_runner.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace tessaly::features::settings {

enum class ChangePasswordMode { contactAdmin, browserFallback, reauthWithPassword, verifyByEmail, unsupported };

// "ChangePasswordMode." + the value's name.
QString toString(ChangePasswordMode mode);

struct ChangePasswordDecision {
    ChangePasswordMode mode = ChangePasswordMode::unsupported;
    QString message;

    bool operator==(const ChangePasswordDecision&) const = default;
};

struct ChangePasswordDecisionOptions {
    bool hasBrowserFallback = false;
    bool serverSupportsPasswordChange = true;
};

// Which way of changing the password can work for this account and server.
class ChangePasswordPolicy {
public:
    ChangePasswordPolicy() = delete;

    static ChangePasswordDecision decide(bool isSsoAccount, bool canReauthWithPassword, bool requiresEmailVerification,
                                         ChangePasswordDecisionOptions options = {});
};

// What a 401 answer to a change request asks for next.
struct ChangePasswordDemand {
    std::optional<QString> session;
    core::UiaAction action;
    ChangePasswordDecision decision;
};

// The app cannot watch a mailbox, so an e-mail stage with a session goes to
// the homeserver's own page for it.
ChangePasswordDemand readChangePasswordDemand(const QUrl& homeserver, const nlohmann::ordered_json& body);

} // namespace tessaly::features::settings
