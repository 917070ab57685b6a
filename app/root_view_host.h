#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace tessaly::features::home {
class LayoutSafeReadingOrderTraversalPolicy;
}

namespace tessaly::app {

// Places one root view of the app module in the window, replacing the one
// before. A root view that fails to build becomes an empty item.
class RootViewHost {
public:
    RootViewHost(QQmlEngine* engine, QQuickWindow* window);
    ~RootViewHost();

    void show(const QString& typeName);
    QQuickItem* current() const { return current_; }
    QQuickWindow* window() const { return window_; }

private:
    void attach(QQuickItem* item) const;

    QQmlEngine* engine_;
    QQuickWindow* window_;
    QPointer<QQuickItem> current_;
    // The one focus traversal of everything below the root.
    std::unique_ptr<features::home::LayoutSafeReadingOrderTraversalPolicy> traversal_;
};

} // namespace tessaly::app
