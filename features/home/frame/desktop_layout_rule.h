#pragma once

#include "core/utils/desktop_layout.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::home {

// The app's desktop layout rule for the views.
class DesktopLayoutRule : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DesktopLayoutRule(QObject* parent = nullptr) : QObject(parent) {}

    // From 768 wide, or from 600 when wider than tall.
    Q_INVOKABLE static bool usesDesktopLayout(double width, double height)
    {
        return core::usesDesktopLayout(width, height);
    }
};

} // namespace tessaly::features::home
