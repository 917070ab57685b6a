/*
 * Shows one toast at a time, as a QML item built on demand in the context's window. show() clears
 * the previous toast, builds a VeskaToastView over the window's content and starts the timer.
 * Timeout, dismiss(), the next show() or destruction leads to remove().
 */
#include "shared/widgets/feedback/veska_toast.h"

#include "core/services/app_log_service.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace tessaly::widgets {
namespace {

// Above the popups' layer of the window.
constexpr qreal kToastLayer = 2'000'000;

} // namespace

VeskaToast::VeskaToast(QObject* parent) : QObject(parent)
{
    connect(&timer_, &platform::AnimationTimer::timeout, this, [this] { remove(entry_); });
}

VeskaToast::~VeskaToast() { remove(entry_); }

void VeskaToast::show(QQuickItem* context, const QString& message, const QString& icon)
{
    timer_.stop();
    // The old toast goes before the checks, so a call without a usable context still clears it.
    remove(entry_);
    QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
    QQuickWindow* window = context ? context->window() : nullptr;
    if (!engine || !window)
        return;
    QQmlComponent component(engine);
    component.setData("import Tessaly.Widgets\nVeskaToastView {}\n", QUrl());
    auto* item = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
        {{QStringLiteral("message"), message}, {QStringLiteral("icon"), icon}}, engine->rootContext()));
    if (!item) {
        core::AppLogService::error(QStringLiteral("Không dựng được thông báo nhanh"), component.errorString(),
                                   std::nullopt, QStringLiteral("UI"));
        return;
    }
    // C++ ownership keeps the script engine from collecting the item; the QObject parent ends it
    // with the window's content, and the parent item gets it drawn.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(window->contentItem());
    item->setParentItem(window->contentItem());
    item->setZ(kToastLayer);
    entry_ = item;
    Q_EMIT currentChanged();
    timer_.start(displayTime);
}

void VeskaToast::dismiss(QQuickItem* entry)
{
    // A late call from a replaced toast must not stop the current one's timer.
    if (entry != entry_)
        return;
    timer_.stop();
    remove(entry);
}

void VeskaToast::remove(QQuickItem* entry)
{
    if (!entry)
        return;
    entry->setVisible(false);
    entry->setParentItem(nullptr);
    // Deferred deletion lets a handler of the item itself call dismiss() and return before the
    // item is destroyed.
    entry->deleteLater();
    if (entry == entry_) {
        entry_ = nullptr;
        Q_EMIT currentChanged();
    }
}

} // namespace tessaly::widgets
