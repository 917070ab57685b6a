#include "app/root_view_host.h"

#include "core/services/app_log_service.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace tessaly::app {

RootViewHost::RootViewHost(QQmlEngine* engine, QQuickWindow* window) : engine_(engine), window_(window) {}

void RootViewHost::show(const QString& typeName)
{
    QQmlComponent component(engine_);
    component.setData(QStringLiteral("import Tessaly.App\n%1 {}\n").arg(typeName).toUtf8(), QUrl());
    QObject* object = component.isReady() ? component.beginCreate(engine_->rootContext()) : nullptr;
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        delete object;
        core::AppLogService::error(QStringLiteral("Không dựng được giao diện %1").arg(typeName),
                                   component.errorString(), std::nullopt, QStringLiteral("UI"));
        item = new QQuickItem;
    }
    item->setParent(window_->contentItem());
    item->setParentItem(window_->contentItem());
    if (object)
        component.completeCreate();
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    // The root fills the window; QML roots also bind this themselves.
    item->setSize(window_->contentItem()->size());
    QObject::connect(window_->contentItem(), &QQuickItem::widthChanged, item,
                     [item, this] { item->setWidth(window_->contentItem()->width()); });
    QObject::connect(window_->contentItem(), &QQuickItem::heightChanged, item,
                     [item, this] { item->setHeight(window_->contentItem()->height()); });

    if (current_)
        current_->deleteLater();
    current_ = item;
    item->forceActiveFocus();
}

} // namespace tessaly::app
