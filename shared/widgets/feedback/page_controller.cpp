/*
 * Carries a page's messages to the nearest SnackBarMessenger at or above its view. The view is
 * held in a QPointer, so before one is set, or after its item is destroyed, a message is dropped
 * silently. The provider container is held by reference and must outlive the controller.
 */
#include "shared/widgets/feedback/page_controller.h"

#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

namespace tessaly::widgets {

// viewProviders() is dereferenced here, so it must be non-null by the time a controller is built
// this way.
PageController::PageController(QObject* parent) : PageController(*platform::viewProviders(), parent) {}

PageController::PageController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
}

void PageController::setView(QQuickItem* view)
{
    if (view_ == view)
        return;
    view_ = view;
    Q_EMIT viewChanged();
}

void PageController::showSnackBar(const QString& text, Tone tone, std::chrono::milliseconds duration) const
{
    auto* messenger = SnackBarMessenger::nearest(view_);
    if (!messenger)
        return;
    SnackBarRequest request{.message = text, .error = tone == Tone::error, .duration = duration};
    if (tone == Tone::success)
        request.background = QColor(0xFF22C55E);
    else if (tone == Tone::warning)
        request.background = QColor(0xFFF59E0B);
    messenger->showSnackBar(std::move(request));
}

} // namespace tessaly::widgets
