/*
 * Wraps a QML call as a SnackBarRequest and queues it on the nearest SnackBarMessenger around the
 * context item, each method setting the fields that give its look. The messenger holds the request
 * from then on, so a call returns before the bar has run its time, and the bar may wait behind
 * earlier ones. A duration of 0 equals untilDismissed and starts no timer.
 */
#include "shared/widgets/feedback/snack_bar.h"

#include "shared/widgets/feedback/snack_bar_messenger.h"

namespace tessaly::widgets {

void SnackBar::show(QQuickItem* context, const QString& message, int durationMs)
{
    if (auto* messenger = SnackBarMessenger::nearest(context))
        messenger->showSnackBar({.message = message, .duration = std::chrono::milliseconds(durationMs)});
}

void SnackBar::showTone(QQuickItem* context, const QString& message, int durationMs, const QString& tone)
{
    auto* messenger = SnackBarMessenger::nearest(context);
    if (!messenger)
        return;
    // The error look and the fill are separate fields; a tone sets one of them or, when unmatched,
    // neither.
    SnackBarRequest request{.message = message, .duration = std::chrono::milliseconds(durationMs)};
    if (tone == QLatin1String("error"))
        request.error = true;
    else if (tone == QLatin1String("success"))
        request.background = QColor(0x10, 0xB9, 0x81);
    else if (tone == QLatin1String("info"))
        request.background = QColor(0x3B, 0x82, 0xF6);
    else if (tone == QLatin1String("neutral"))
        request.background = QColor(0x6B, 0x72, 0x80);
    messenger->showSnackBar(std::move(request));
}

void SnackBar::showColored(QQuickItem* context, const QString& message, int durationMs, const QColor& background)
{
    // An invalid QColor is the same as leaving the field unset.
    if (auto* messenger = SnackBarMessenger::nearest(context))
        messenger->showSnackBar(
            {.message = message, .background = background, .duration = std::chrono::milliseconds(durationMs)});
}

void SnackBar::showError(QQuickItem* context, const QString& message, int durationMs)
{
    if (auto* messenger = SnackBarMessenger::nearest(context))
        messenger->showSnackBar(
            {.message = message, .error = true, .duration = std::chrono::milliseconds(durationMs)});
}

void SnackBar::showWithAction(QQuickItem* context, const QString& message, const QString& actionLabel,
                              const QJSValue& action, int durationMs)
{
    // The lambda's copy of the QJSValue keeps the script function referenced while the request
    // waits in the queue.
    if (auto* messenger = SnackBarMessenger::nearest(context))
        messenger->showSnackBar({.message = message,
                                 .actionLabel = actionLabel,
                                 .action =
                                     [action] {
                                         // With a value that cannot be called, such as undefined,
                                         // the button just dismisses: triggerAction() hides the
                                         // bar after this returns.
                                         if (action.isCallable())
                                             action.call();
                                     },
                                 .duration = std::chrono::milliseconds(durationMs)});
}

} // namespace tessaly::widgets
