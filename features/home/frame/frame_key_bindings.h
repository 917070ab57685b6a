#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::home {

// The desktop frame's key bindings: while the keyboard focus is anywhere
// inside this item, text fields included, a bound key combination is taken
// before the focused control sees it and reported as its intent.
class FrameKeyBindings : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FrameKeyBindings(QQuickItem* parent = nullptr);
    ~FrameKeyBindings() override;

Q_SIGNALS:
    // A FrameShortcutIntent.
    void activated(int intent);

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool holdsFocus() const;

    QPointer<QQuickWindow> window_;
};

} // namespace tessaly::features::home
