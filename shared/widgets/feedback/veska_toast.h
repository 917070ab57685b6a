#pragma once

#include "platform/ui/animation_timer.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <chrono>

namespace tessaly::widgets {

// The one transient toast at the top of the window: a new one replaces the
// one showing at once, and each goes after its display time or a tap.
class VeskaToast : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QQuickItem* current READ current NOTIFY currentChanged)

public:
    static constexpr std::chrono::milliseconds displayTime{1800};

    explicit VeskaToast(QObject* parent = nullptr);
    ~VeskaToast() override;

    // Nothing happens when the context is not in a window.
    Q_INVOKABLE void show(QQuickItem* context, const QString& message, const QString& icon = {});
    // The toast view's tap.
    Q_INVOKABLE void dismiss(QQuickItem* entry);
    QQuickItem* current() const { return entry_; }

Q_SIGNALS:
    void currentChanged();

private:
    void remove(QQuickItem* entry);

    QPointer<QQuickItem> entry_;
    platform::AnimationTimer timer_;
};

} // namespace tessaly::widgets
