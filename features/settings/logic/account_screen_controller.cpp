/*
 * Shows snack bars near the screen's view and opens addresses through the system launcher or a
 * replacement shared by the whole process. openOrTell joins the two, reporting a failed
 * openExternal through showMessage.
 */
#include "features/settings/logic/account_screen_controller.h"

#include "core/services/guarded_zone.h"
#include "core/services/system_launcher.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

namespace tessaly::features::settings {
namespace {

AccountScreenController::UrlOpener& urlOpener()
{
    // One static serves all controllers, so a replacement stays in force until an empty opener is
    // set.
    static AccountScreenController::UrlOpener opener;
    return opener;
}

} // namespace

void AccountScreenController::setView(QQuickItem* view)
{
    if (view_ == view)
        return;
    view_ = view;
    Q_EMIT viewChanged();
}

void AccountScreenController::setUrlOpenerForTesting(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

void AccountScreenController::showMessage(const QString& text) const
{
    if (auto* messenger = widgets::SnackBarMessenger::nearest(view_))
        messenger->showSnackBar({.message = text});
}

QCoro::Task<bool> AccountScreenController::openExternal(QUrl url)
{
    if (urlOpener())
        co_return urlOpener()(url);
    co_return co_await core::SystemLauncher::open(std::move(url));
}

void AccountScreenController::openOrTell(const QUrl& url, const QString& failure)
{
    // The values are parameters, not captures: the coroutine frame keeps its own copies, while the
    // lambda object is gone after this statement. The QPointer covers a controller destroyed
    // during the await.
    core::spawn([](QPointer<AccountScreenController> self, QUrl address, QString text) -> QCoro::Task<void> {
        const bool opened = co_await openExternal(std::move(address));
        if (self && !opened)
            self->showMessage(text);
    }(this, url, failure));
}

} // namespace tessaly::features::settings
