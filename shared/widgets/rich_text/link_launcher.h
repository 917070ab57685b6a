#pragma once

#include <QCoroTask>
#include <QString>

namespace tessaly::widgets {

// Opens the links of message text in the system's default application,
// through the host's launcher (core::SystemLauncher).
class LinkLauncher {
public:
    LinkLauncher() = delete;

    // Only web and mail addresses leave the app. A failure is logged, never shown.
    static QCoro::Task<bool> launch(QString url);
};

} // namespace tessaly::widgets
