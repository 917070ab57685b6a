/*
 * Reconciles the router's stack with the navigator's pages, using shown_ as the record of what the
 * navigator was last given. A change of the router or the view size runs sync(), which keeps the
 * common front of both lists and signals the view to remove and add the rest. In the other
 * direction, a lower navigatorDepth reported outside sync() counts as the navigator's own pop and
 * shortens the router's stack.
 */
#include "app/router_page_sync.h"

#include "app/app_root.h"
#include "app/router_provider.h"
#include "app/view_failure.h"

#include <QQmlEngine>
#include <QScopedValueRollback>

namespace tessaly::app {

RouterPageSync::RouterPageSync(QObject* parent) : QObject(parent) {}

void RouterPageSync::componentComplete()
{
    // Properties set before this point find router_ null and are only stored; the sync() below
    // then uses them.
    router_ = &AppRoot::instance()->providers().read(routerProvider);
    connect(router_, &platform::Observable::changed, this, &RouterPageSync::sync);
    sync();
}

void RouterPageSync::setNavigator(QObject* navigator)
{
    if (navigator == navigator_)
        return;
    navigator_ = navigator;
    rootNavigatorKey().attach(navigator);
    Q_EMIT navigatorChanged();
}

void RouterPageSync::setNavigatorDepth(int depth)
{
    if (depth == navigatorDepth_)
        return;
    navigatorDepth_ = depth;
    Q_EMIT navigatorDepthChanged();
    if (applying_ || !router_)
        return;
    // The navigator popped pages itself; the router forgets them too.
    qsizetype alive = 0;
    // With pages at indices 0, 1 and 2 and a new depth of 2, alive stops at 2 and the third page
    // is dropped.
    while (alive < shown_.size() && shown_[alive].index < depth)
        ++alive;
    if (alive < shown_.size()) {
        // Cut before the router is told, so that a sync() caused by truncate() finds no page left
        // to remove.
        shown_.resize(alive);
        router_->truncate(alive);
    }
}

void RouterPageSync::setViewSize(const QSizeF& size)
{
    if (size == viewSize_)
        return;
    viewSize_ = size;
    Q_EMIT viewSizeChanged();
    sync();
}

QUrl RouterPageSync::viewUrl(const QString& view)
{
    // Feature screens are named with their module's path, the app's own views by name.
    if (view.contains(u'/'))
        return QUrl(QStringLiteral("qrc:/qt/qml/%1.qml").arg(view));
    return QUrl(QStringLiteral("qrc:/qt/qml/Tessaly/App/qml/%1.qml").arg(view));
}

QQmlComponent* RouterPageSync::component(const QString& view)
{
    if (auto* known = components_.value(view))
        return known;
    auto* loaded = new QQmlComponent(qmlEngine(this), viewUrl(view), this);
    if (!loaded->isError())
        return components_.insert(view, loaded).value();
    // Not kept, so that every page of the view is logged.
    logViewFailure(view, loaded->errorString());
    delete loaded;
    return nullptr;
}

QQmlComponent* RouterPageSync::emptyView()
{
    if (!emptyView_) {
        emptyView_ = new QQmlComponent(qmlEngine(this), this);
        emptyView_->setData("import QtQuick\nItem {}\n", QUrl());
    }
    return emptyView_;
}

void RouterPageSync::sync()
{
    if (!router_)
        return;
    const auto& stack = router_->stack();
    QList<platform::router::Page> pages;
    for (const auto& state : stack)
        pages << router_->build(state, {viewSize_});

    qsizetype keep = 0;
    // The first difference ends the kept part, even if later pages match: with A, B, C shown and
    // A, X, C wanted, keep is 1, so B and C go and X and C are added.
    while (keep < shown_.size() && keep < stack.size() && shown_[keep].pageKey == stack[keep].pageKey &&
           shown_[keep].page == pages[keep])
        ++keep;

    // The view changes the depth while it handles the signals below; without the guard
    // setNavigatorDepth() could take that for a pop.
    const QScopedValueRollback guard(applying_, true);
    const bool adding = keep < stack.size();
    if (keep < shown_.size()) {
        Q_EMIT pagesRemoved(shown_[keep].index, !adding);
        shown_.resize(keep);
    }
    for (qsizetype i = keep; i < stack.size(); ++i) {
        // Read again for each page, so the view must have updated the depth by the time pageAdded
        // returns.
        const int index = navigatorDepth_;
        const bool last = i == stack.size() - 1;
        QQmlComponent* view = component(pages[i].view);
        // The empty item has none of the view's properties.
        Q_EMIT pageAdded(view ? view : emptyView(), view ? pages[i].properties : QVariantMap(),
                         last && pages[i].animated);
        shown_.append({stack[i].pageKey, pages[i], index});
    }
}

} // namespace tessaly::app
