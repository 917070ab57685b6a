#include "shared/widgets/feedback/snack_bar.h"

#include "shared/widgets/feedback/snack_bar_messenger.h"

namespace tessaly::widgets {

void SnackBar::show(QQuickItem* context, const QString& message, int durationMs)
{
    if (auto* messenger = SnackBarMessenger::nearest(context))
        messenger->showSnackBar({.message = message, .duration = std::chrono::milliseconds(durationMs)});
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
    if (auto* messenger = SnackBarMessenger::nearest(context))
        messenger->showSnackBar({.message = message,
                                 .actionLabel = actionLabel,
                                 .action =
                                     [action] {
                                         if (action.isCallable())
                                             action.call();
                                     },
                                 .duration = std::chrono::milliseconds(durationMs)});
}

} // namespace tessaly::widgets
