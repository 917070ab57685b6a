#pragma once

#include <QObject>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// The outermost navigator (StackView) above an item: where pages that cover
// the whole window, such as the call pages, are pushed from anywhere.
class RootNavigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Null when no navigator lies above the item.
    Q_INVOKABLE static QQuickItem* of(QQuickItem* context);
    // Pushes the view (a QML file's address) with its properties onto the
    // root navigator of the context, without a transition; the page, or null
    // when there is no navigator or the view does not load.
    Q_INVOKABLE static QQuickItem* push(QQuickItem* context, const QString& viewUrl,
                                        const QVariantMap& properties = {});
};

} // namespace tessaly::widgets
