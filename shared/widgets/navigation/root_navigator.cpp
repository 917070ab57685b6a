/*
 * Finds the topmost StackView above an item and pushes pages on it through the script engine, so
 * no C++ class of Qt Quick Controls is named here. push gets the navigator from of, and returns
 * null when there is no navigator, no engine or no address.
 */
#include "shared/widgets/navigation/root_navigator.h"

#include <QJSEngine>
#include <QMetaEnum>
#include <QQmlEngine>

namespace tessaly::widgets {

QQuickItem* RootNavigator::of(QQuickItem* context)
{
    QQuickItem* root = nullptr;
    // The walk does not stop at the first match: later ones lie further out, and the last one
    // found wins.
    for (QQuickItem* at = context; at; at = at->parentItem())
        if (at->inherits("QQuickStackView"))
            root = at;
    return root;
}

QQuickItem* RootNavigator::push(QQuickItem* context, const QString& viewUrl, const QVariantMap& properties)
{
    QQuickItem* navigator = of(context);
    QQmlEngine* engine = navigator ? qmlEngine(navigator) : nullptr;
    if (!engine || viewUrl.isEmpty())
        return nullptr;
    const QMetaObject* type = navigator->metaObject();
    // Immediate is passed as the number the navigator's own meta-object gives for it.
    const QMetaEnum operation = type->enumerator(type->indexOfEnumerator("Operation"));
    // Wrapping must not hand the navigator to the script's collector.
    QJSEngine::setObjectOwnership(navigator, QJSEngine::CppOwnership);
    QJSValue target = engine->newQObject(navigator);
    const QJSValue page = target.property(QStringLiteral("push"))
                              .callWithInstance(target, {QJSValue(viewUrl), engine->toScriptValue(properties),
                                                         QJSValue(operation.keyToValue("Immediate"))});
    return qobject_cast<QQuickItem*>(page.toQObject());
}

} // namespace tessaly::widgets
