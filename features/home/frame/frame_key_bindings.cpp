/*
 * Watches the window's key events ahead of the focused control and emits the intent
 * frameIntentForKey finds, as long as the focus lies inside this item. The filter moves along when
 * the item changes windows.
 */
#include "features/home/frame/frame_key_bindings.h"

#include "features/home/frame/frame_shortcut_map.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace tessaly::features::home {

FrameKeyBindings::FrameKeyBindings(QQuickItem* parent) : QQuickItem(parent) {}

FrameKeyBindings::~FrameKeyBindings()
{
    // The QPointer reads null if the window was destroyed first.
    if (window_)
        window_->removeEventFilter(this);
}

void FrameKeyBindings::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange) {
        // The old window must drop the filter before window_ is overwritten, or it would keep
        // sending its keys here.
        if (window_)
            window_->removeEventFilter(this);
        window_ = value.window;
        if (window_)
            window_->installEventFilter(this);
    }
    QQuickItem::itemChange(change, value);
}

bool FrameKeyBindings::holdsFocus() const
{
    for (const QQuickItem* item = window_ ? window_->activeFocusItem() : nullptr; item; item = item->parentItem())
        if (item == this)
            return true;
    return false;
}

bool FrameKeyBindings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_ || event->type() != QEvent::KeyPress || !isVisible() || !holdsFocus())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto intent = frameIntentForKey(key->key(), key->modifiers());
    if (!intent)
        return false;
    // Returning true ends delivery, so the focused field never gets the key.
    Q_EMIT activated(int(*intent));
    return true;
}

} // namespace tessaly::features::home
