#pragma once

#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace tessaly::platform::router {
class Router;
}

namespace tessaly::app {

// Navigation for the views: go, push and pop on the app's router.
class AppRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString location READ location NOTIFY changed)
    Q_PROPERTY(int depth READ depth NOTIFY changed)

  public:
    explicit AppRouter(platform::router::Router& router, QObject* parent = nullptr);
    static AppRouter* create(QQmlEngine*, QJSEngine*);

    QString location() const;
    int depth() const;

    Q_INVOKABLE void go(const QString& location, const QVariant& extra = {});
    Q_INVOKABLE void push(const QString& location, const QVariant& extra = {});
    Q_INVOKABLE void replace(const QString& location, const QVariant& extra = {});
    // The location of a room's screen, the id encoded.
    Q_INVOKABLE QString roomPath(const QString& roomId) const;
    // Opens a room the client may not hold yet: on top of the current page,
    // or in place of every page.
    Q_INVOKABLE void openPendingRoom(const QString& roomId, bool stacked = true);
    // The address of a screen's view where this version has it, else empty:
    // frames that show screens in place fall back to their own notice.
    Q_INVOKABLE QString builtScreenUrl(const QString& screen) const;
    Q_INVOKABLE bool canPop() const;
    Q_INVOKABLE void pop();
    // The page's answer reaches the callback as it leaves: the value it was
    // popped with, or undefined when it went otherwise (back, replaced).
    Q_INVOKABLE void pushForAnswer(const QString& location, const QVariant& extra, const QJSValue& onAnswer);
    Q_INVOKABLE void popWithAnswer(const QVariant& answer);
    // False, and nothing happens, for an unknown name or a missing path parameter.
    Q_INVOKABLE bool goNamed(const QString& name, const QVariantMap& pathParameters = {},
                             const QVariantMap& queryParameters = {}, const QVariant& extra = {});
    Q_INVOKABLE bool pushNamed(const QString& name, const QVariantMap& pathParameters = {},
                               const QVariantMap& queryParameters = {}, const QVariant& extra = {});

  Q_SIGNALS:
    void changed();

  private:
    using Navigation = void (platform::router::Router::*)(const QString&, const QVariant&);
    bool navigateNamed(Navigation navigation, const QString& name, const QVariantMap& pathParameters,
                       const QVariantMap& queryParameters, const QVariant& extra);

    platform::router::Router& router_;
};

} // namespace tessaly::app
