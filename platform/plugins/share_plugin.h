#pragma once

#include "platform/plugins/plugin.h"

#include <QStringList>

namespace tessaly::plugins {

// The system share sheet.
class SharePlugin : public Plugin {
public:
    static QString registrationKey() { return QStringLiteral("share"); }
    QString key() const override { return registrationKey(); }
    // Raises PluginUnavailable where the system has no share sheet; callers
    // then offer copying instead.
    virtual void share(const QString& text, const QStringList& filePaths) = 0;
};

} // namespace tessaly::plugins
