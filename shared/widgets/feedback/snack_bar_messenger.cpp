/*
 * Keeps a first-in, first-out queue whose front is the bar on show. showSnackBar() appends, and
 * startCurrent() times and announces the front. The timer, a caller or triggerAction() leads to
 * hideCurrent(), which pops the front and starts the next.
 */
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QJSValue>

namespace tessaly::widgets {

SnackBarMessenger::SnackBarMessenger(QQuickItem* parent) : QQuickItem(parent)
{
    connect(&timer_, &platform::AnimationTimer::timeout, this, &SnackBarMessenger::hideCurrent);
}

SnackBarMessenger* SnackBarMessenger::nearest(QQuickItem* context)
{
    for (QQuickItem* item = context; item; item = item->parentItem()) {
        if (auto* messenger = qobject_cast<SnackBarMessenger*>(item))
            return messenger;
    }
    return nullptr;
}

void SnackBarMessenger::showSnackBar(SnackBarRequest request)
{
    request.serial = ++serial_;
    queue_.push_back(std::move(request));
    // A longer queue means a bar is already running; starting again would restart its timer.
    if (queue_.size() == 1)
        startCurrent();
}

void SnackBarMessenger::hideCurrent()
{
    if (queue_.empty())
        return;
    // Stopped first because the next bar may have no timer of its own; the old one could otherwise
    // fire and remove it.
    timer_.stop();
    queue_.pop_front();
    startCurrent();
}

void SnackBarMessenger::triggerAction()
{
    if (queue_.empty())
        return;
    // Serials tell the bars apart: if bar 7's action calls hideCurrent(), the front is then 8 or
    // nothing, and 8 must not be hidden unseen.
    const quint64 serial = queue_.front().serial;
    // Runs a copy, since the action may pop the request that holds the original.
    if (const auto action = queue_.front().action)
        action();
    // The action may have hidden it itself.
    if (!queue_.empty() && queue_.front().serial == serial)
        hideCurrent();
}

void SnackBarMessenger::startCurrent()
{
    if (!queue_.empty() && queue_.front().duration != SnackBarRequest::untilDismissed)
        timer_.start(queue_.front().duration);
    // Sent for an empty queue too, so that showing is read again and turns false.
    Q_EMIT currentChanged();
}

void ErrorSnackbar::show(QQuickItem* context, std::function<void()> closeAction)
{
    SnackBarMessenger* messenger = SnackBarMessenger::nearest(context);
    if (!messenger)
        return;
    messenger->showSnackBar({.message = QStringLiteral("Không thể xử lý lời mời"),
                             .error = true,
                             .actionLabel = QStringLiteral("Đóng"),
                             .action = std::move(closeAction)});
}

void ErrorSnackbar::show(QQuickItem* context, const QJSValue& closeAction)
{
    show(context, [closeAction] {
        if (closeAction.isCallable())
            closeAction.call();
    });
}

} // namespace tessaly::widgets
