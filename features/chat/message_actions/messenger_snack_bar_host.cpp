/*
 * Relays each snack bar call from the core to the messenger nearest to the view, looked up anew on
 * every call. Once the view is gone, or when no messenger is found, a call does nothing.
 */
#include "features/chat/message_actions/messenger_snack_bar_host.h"

#include "shared/widgets/feedback/snack_bar_messenger.h"

namespace tessaly::features::chat {

MessengerSnackBarHost::MessengerSnackBarHost(QQuickItem* view) : core::SnackBarHost(view), view_(view) {}

void MessengerSnackBarHost::hideCurrentSnackBar()
{
    if (auto* messenger = view_ ? widgets::SnackBarMessenger::nearest(view_) : nullptr)
        messenger->hideCurrent();
}

void MessengerSnackBarHost::showSnackBar(const core::SnackBarContent& content)
{
    auto* messenger = view_ ? widgets::SnackBarMessenger::nearest(view_) : nullptr;
    if (!messenger)
        return;
    widgets::SnackBarRequest request;
    request.message = content.text;
    // A background equal to the error colour turns into the error flag and not into a colour, so a
    // request carries at most one of the two.
    request.error = content.background == kErrorBackground;
    if (content.background && !request.error)
        request.background = QColor::fromRgba(*content.background);
    if (content.duration)
        request.duration = *content.duration;
    if (content.action) {
        request.actionLabel = content.action->label;
        request.action = content.action->onPressed;
    }
    messenger->showSnackBar(std::move(request));
}

} // namespace tessaly::features::chat
