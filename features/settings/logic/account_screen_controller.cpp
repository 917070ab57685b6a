#include "features/settings/logic/account_screen_controller.h"

#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QDesktopServices>

namespace tessaly::features::settings {
namespace {

AccountScreenController::UrlOpener& urlOpener()
{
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

bool AccountScreenController::openExternal(const QUrl& url)
{
    if (urlOpener())
        return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace tessaly::features::settings
