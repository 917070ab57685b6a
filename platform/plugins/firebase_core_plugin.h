#pragma once

#include "platform/plugins/plugin.h"

#include <optional>

namespace tessaly::plugins {

// Push messaging core. Where the platform supplies no messaging service there
// is no token, and push registration takes its no-token path.
class FirebaseCorePlugin : public Plugin {
public:
    static QString registrationKey() { return QStringLiteral("firebase_core"); }
    QString key() const override { return registrationKey(); }
    virtual std::optional<QString> messagingToken() const = 0;
};

} // namespace tessaly::plugins
