#pragma once

#include <QQuickWindow>
#include <QString>

namespace tessaly::testing {

// Saves what the window shows for a person to look at, when the environment
// variable TESSALY_VIEW_SHOTS names a folder; does nothing otherwise.
inline void saveViewShot(QQuickWindow& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("TESSALY_VIEW_SHOTS");
    if (!folder.isEmpty())
        window.grabWindow().save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace tessaly::testing
