/*
 * Builds a root view from its type name, fits it to the window, gives it the focus and then
 * retires the root before it. After show() there is a current item in either case, since a type
 * that cannot be built is logged and an empty item takes its place.
 */
#include "app/root_view_host.h"

#include "app/view_failure.h"
#include "features/home/frame/layout_safe_reading_order_traversal_policy.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace tessaly::app {

RootViewHost::RootViewHost(QQmlEngine* engine, QQuickWindow* window)
    : engine_(engine), window_(window),
      traversal_(std::make_unique<features::home::LayoutSafeReadingOrderTraversalPolicy>())
{
    // Installed on the window and not on a root, so it stays when show() replaces the root.
    traversal_->install(window_);
}

// Defined here, where the policy's type is complete, as the unique_ptr needs it to delete the
// policy.
RootViewHost::~RootViewHost() = default;

void RootViewHost::attach(QQuickItem* item) const
{
    // The QObject parent governs the item's lifetime, the parent item where it is drawn; one does
    // not imply the other.
    item->setParent(window_->contentItem());
    item->setParentItem(window_->contentItem());
}

void RootViewHost::show(const QString& typeName)
{
    QQmlComponent component(engine_);
    component.setData(QStringLiteral("import Tessaly.App\n%1 {}\n").arg(typeName).toUtf8(), QUrl());
    QObject* object = component.isReady() ? component.beginCreate(engine_->rootContext()) : nullptr;
    auto* item = qobject_cast<QQuickItem*>(object);
    // In the window before its bindings settle, so that they see its size.
    if (item)
        attach(item);
    if (object)
        component.completeCreate();
    if (!item) {
        // Only a finished object may be deleted.
        delete object;
        logViewFailure(typeName, component.isError() ? component.errorString() : QStringLiteral("not an Item"));
        item = new QQuickItem;
        attach(item);
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    // The root fills the window; QML roots also bind this themselves.
    item->setSize(window_->contentItem()->size());
    // With the item as context, both connections end when it is deleted.
    QObject::connect(window_->contentItem(), &QQuickItem::widthChanged, item,
                     [item, this] { item->setWidth(window_->contentItem()->width()); });
    QObject::connect(window_->contentItem(), &QQuickItem::heightChanged, item,
                     [item, this] { item->setHeight(window_->contentItem()->height()); });

    if (current_)
        current_->deleteLater();
    // A QPointer, so current() becomes null if the item is destroyed elsewhere.
    current_ = item;
    item->forceActiveFocus();
}

} // namespace tessaly::app
