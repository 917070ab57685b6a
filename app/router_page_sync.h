#pragma once

#include "platform/router/router.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlParserStatus>
#include <QSizeF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tessaly::app {

// Keeps the root navigator's pages equal to the router's stack: it asks the
// view to remove and add pages, rebuilds them when the view size changes,
// and takes pages the navigator popped itself off the router's stack.
class RouterPageSync : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QObject* navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)
    Q_PROPERTY(int navigatorDepth READ navigatorDepth WRITE setNavigatorDepth NOTIFY navigatorDepthChanged)
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY viewSizeChanged)

  public:
    explicit RouterPageSync(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    QObject* navigator() const { return navigator_; }
    void setNavigator(QObject* navigator);
    int navigatorDepth() const { return navigatorDepth_; }
    void setNavigatorDepth(int depth);
    QSizeF viewSize() const { return viewSize_; }
    void setViewSize(const QSizeF& size);

    static QUrl viewUrl(const QString& view);

  Q_SIGNALS:
    void navigatorChanged();
    void navigatorDepthChanged();
    void viewSizeChanged();
    // Keep only the navigator's first `keep` pages.
    void pagesRemoved(int keep, bool animated);
    void pageAdded(QQmlComponent* view, const QVariantMap& properties, bool animated);

  private:
    struct Shown {
        QString pageKey;
        platform::router::Page page;
        int index; // in the navigator
    };

    void sync();
    // The view's component; null, and logged, for a view that does not load.
    QQmlComponent* component(const QString& view);
    // Stands for a view that does not load.
    QQmlComponent* emptyView();

    QPointer<platform::router::Router> router_;
    QPointer<QObject> navigator_;
    int navigatorDepth_ = 0;
    QSizeF viewSize_;
    QList<Shown> shown_;
    QHash<QString, QQmlComponent*> components_; // children of this
    QQmlComponent* emptyView_ = nullptr;
    bool applying_ = false;
};

} // namespace tessaly::app
