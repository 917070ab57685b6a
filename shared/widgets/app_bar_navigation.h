/*
 * Keeps a weak hold on an item and on the StackView found above it, with the connections that tell
 * when that answer has to be worked out again.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// The nearest navigator (StackView) above an item, and whether it can go back.
class AppBarNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QQuickItem* navigator READ navigator NOTIFY canGoBackChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY canGoBackChanged)

public:
    using QObject::QObject;

    QQuickItem* item() const { return item_; }
    void setItem(QQuickItem* item);
    QQuickItem* navigator() const { return navigator_; }
    bool canGoBack() const;

Q_SIGNALS:
    void itemChanged();
    void canGoBackChanged();

private:
    void findNavigator();

    // Neither item is owned; a QPointer turns null when its item is destroyed.
    QPointer<QQuickItem> item_;
    QPointer<QQuickItem> navigator_;
    QMetaObject::Connection depth_;
    // One parentChanged connection for each item walked, the navigator included.
    QList<QMetaObject::Connection> parents_;
};

} // namespace tessaly::widgets
