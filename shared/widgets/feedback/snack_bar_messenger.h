#pragma once

#include "platform/ui/animation_timer.h"

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <deque>
#include <functional>

namespace tessaly::widgets {

struct SnackBarRequest {
    static constexpr std::chrono::milliseconds defaultDuration{4000};
    // No timer: it goes only by its action or hideCurrent().
    static constexpr std::chrono::milliseconds untilDismissed{0};

    QString message;
    // The red error look with its icon instead of the theme's.
    bool error = false;
    // A fill of its own instead of the theme's (a success, say); the error look wins.
    QColor background;
    QString actionLabel;
    std::function<void()> action;
    std::chrono::milliseconds duration = defaultDuration;
    // Set by the messenger.
    quint64 serial = 0;
};

// Shows the snack bars asked of it one after another, each for its
// duration. Views find the nearest one among their ancestors.
class SnackBarMessenger : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(QString message READ message NOTIFY currentChanged)
    Q_PROPERTY(bool error READ error NOTIFY currentChanged)
    Q_PROPERTY(QColor background READ background NOTIFY currentChanged)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY currentChanged)

public:
    explicit SnackBarMessenger(QQuickItem* parent = nullptr);

    static SnackBarMessenger* nearest(QQuickItem* context);

    void showSnackBar(SnackBarRequest request);
    // The next queued one, if any, shows.
    Q_INVOKABLE void hideCurrent();
    // The action runs and the snack bar goes.
    Q_INVOKABLE void triggerAction();

    bool showing() const { return !queue_.empty(); }
    QString message() const { return showing() ? queue_.front().message : QString(); }
    bool error() const { return showing() && queue_.front().error; }
    QColor background() const { return showing() ? queue_.front().background : QColor(); }
    QString actionLabel() const { return showing() ? queue_.front().actionLabel : QString(); }

Q_SIGNALS:
    void currentChanged();

private:
    void startCurrent();

    std::deque<SnackBarRequest> queue_;
    quint64 serial_ = 0;
    platform::AnimationTimer timer_;
};

// The error snack bar of a failed room invitation answer.
class ErrorSnackbar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    static void show(QQuickItem* context, std::function<void()> closeAction);
    Q_INVOKABLE void show(QQuickItem* context, const QJSValue& closeAction);
};

} // namespace tessaly::widgets
