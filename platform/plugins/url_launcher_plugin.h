#pragma once

#include "platform/plugins/plugin.h"

#include <QCoroTask>
#include <QUrl>

namespace tessaly::plugins {

class UrlLauncherPlugin : public Plugin {
public:
    static QString registrationKey() { return QStringLiteral("url_launcher"); }
    QString key() const override { return registrationKey(); }
    // Whether the address is of a kind handed to the system at all: web, mail,
    // telephone and text-message addresses (isStandardLaunchAddress) and the
    // system tools it knows. Asks the system nothing.
    virtual bool canLaunch(const QUrl& url) const = 0;
    // Completes with true only once the system took the address: a program
    // is registered for its scheme, or the system's opener reported success.
    virtual QCoro::Task<bool> launch(QUrl url) = 0;
};

} // namespace tessaly::plugins
