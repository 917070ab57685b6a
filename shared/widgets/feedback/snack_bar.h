#pragma once

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// Lets a view show a plain snack bar in the nearest messenger around it.
class SnackBar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Nothing happens when the context has no messenger around it.
    Q_INVOKABLE void show(QQuickItem* context, const QString& message, int durationMs = 4000);
    // tone: "error" (the red look), "success" (green), "info" (blue),
    // "neutral" (grey); anything else is the plain look.
    Q_INVOKABLE void showTone(QQuickItem* context, const QString& message, int durationMs, const QString& tone);
    // On a fill of the caller's own, the theme's primary colour say.
    Q_INVOKABLE void showColored(QQuickItem* context, const QString& message, int durationMs, const QColor& background);
    // The red error look.
    Q_INVOKABLE void showError(QQuickItem* context, const QString& message, int durationMs = 4000);
    // With one action button; the action runs when it is pressed.
    Q_INVOKABLE void showWithAction(QQuickItem* context, const QString& message, const QString& actionLabel,
                                    const QJSValue& action, int durationMs = 4000);
};

} // namespace tessaly::widgets
