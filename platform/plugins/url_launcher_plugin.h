#pragma once

#include "platform/plugins/plugin.h"

#include <QUrl>

namespace tessaly::plugins {

class UrlLauncherPlugin : public Plugin {
public:
    static QString registrationKey() { return QStringLiteral("url_launcher"); }
    QString key() const override { return registrationKey(); }
    // Only web, mail, telephone and text-message addresses
    // (isStandardLaunchAddress), and system tools the system has a handler
    // for, are handed to the system.
    virtual bool canLaunch(const QUrl& url) const = 0;
    virtual bool launch(const QUrl& url) = 0;
};

} // namespace tessaly::plugins
