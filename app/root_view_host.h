#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QString>

class QQmlEngine;
class QQuickWindow;

namespace tessaly::app {

// Places one root view of the app module in the window, replacing the one
// before. A root view that fails to build becomes an empty item.
class RootViewHost {
public:
    RootViewHost(QQmlEngine* engine, QQuickWindow* window);

    void show(const QString& typeName);
    QQuickItem* current() const { return current_; }
    QQuickWindow* window() const { return window_; }

private:
    void attach(QQuickItem* item) const;

    QQmlEngine* engine_;
    QQuickWindow* window_;
    QPointer<QQuickItem> current_;
};

} // namespace tessaly::app
