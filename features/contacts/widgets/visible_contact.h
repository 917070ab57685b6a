#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::contacts {

// Wraps a contact row and tells when the row has really come on screen:
// not clipped away by any sized ancestor, not on a hidden page, not in the
// rows a list prepares beyond its visible area. Checked after each frame
// while the row is armed; told once per arrival on screen.
class VisibleContact : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Off: the row never tells (its tab is not the settled current one).
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool onScreen READ onScreen NOTIFY onScreenChanged)

public:
    explicit VisibleContact(QQuickItem* parent = nullptr);

    bool active() const { return active_; }
    void setActive(bool active);
    bool onScreen() const { return onScreen_; }

    // The row's rectangle in scene coordinates cut by every sized ancestor;
    // empty once an ancestor hides it or cuts it away.
    static QRectF visibleRect(const QQuickItem* item);

Q_SIGNALS:
    void activeChanged();
    void onScreenChanged();
    void visibleOnScreen();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void follow(QQuickWindow* window);
    void check();

    QPointer<QQuickWindow> window_;
    QMetaObject::Connection frames_;
    bool active_ = true;
    bool onScreen_ = false;
};

} // namespace tessaly::features::contacts
