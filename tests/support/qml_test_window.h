#pragma once

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

namespace tessaly::testing {

// The item of the given object name at or below the root: popups and the
// rows of views lie in the item tree, not always among the object children.
QQuickItem* findItem(QQuickItem* root, const QString& name);

// An engine and a window under the offscreen platform that records every
// warning Qt or QML prints while it lives, so a view test can fail on them.
class QmlTestWindow {
public:
    explicit QmlTestWindow(QSize size = {1280, 720});
    ~QmlTestWindow();
    QmlTestWindow(const QmlTestWindow&) = delete;
    QmlTestWindow& operator=(const QmlTestWindow&) = delete;

    QQmlEngine& engine() { return engine_; }
    QQuickWindow& window() { return window_; }
    const QStringList& warnings() const { return warnings_; }
    // Forgets the warnings so far that begin so: what the machine, not the view, says.
    void forgetWarnings(const QString& prefix)
    {
        warnings_.removeIf([&](const QString& line) { return line.startsWith(prefix); });
    }

    template <class T = QObject>
    T* find(const QString& objectName) const
    {
        return window_.contentItem()->findChild<T*>(objectName);
    }

    // The first item of that name in the item tree below root (the window's
    // content by default), where popups and repeated rows lie too.
    QQuickItem* findItem(const QString& objectName, QQuickItem* root = nullptr) const;

    // Shows the window and waits until it is exposed and active.
    bool showAndWaitExposed();
    // Resizes the window and waits until its content has the new size: the
    // window reports it at once, its items only when the platform's event arrives.
    bool resizeAndWait(QSize size);
    void sendKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QQmlEngine engine_;
    QQuickWindow window_;
    QStringList warnings_;
    QtMessageHandler previous_ = nullptr;
};

} // namespace tessaly::testing
