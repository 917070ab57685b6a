#pragma once

#include "platform/plugins/url_launcher_plugin.h"

#include <QList>
#include <QUrl>

namespace tessaly::testing {

// Stands in for the system's URL launcher: keeps what the app asked to open.
class RecordingLauncher final : public plugins::UrlLauncherPlugin {
public:
    bool canLaunch(const QUrl&) const override { return true; }
    bool launch(const QUrl& url) override
    {
        launched << url;
        return succeeds;
    }

    QList<QUrl> launched;
    bool succeeds = true;
};

} // namespace tessaly::testing
