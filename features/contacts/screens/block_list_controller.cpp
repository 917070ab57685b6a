/*
 * Loads the ignored users and takes users off that list, reporting through one changed signal and
 * snack bars. A successful unblock reloads the list before it lets the next one start. Both
 * coroutines test a QPointer after their awaits, since the controller may be gone by then.
 */
#include "features/contacts/screens/block_list_controller.h"

#include "core/providers/session_providers.h"
#include "core/services/guarded_zone.h"
#include "shared/widgets/feedback/shown_error.h"

namespace tessaly::features::contacts {

using namespace Qt::StringLiterals;

BlockListController::BlockListController(QObject* parent) : widgets::PageController(parent) {}

BlockListController::BlockListController(platform::ProviderContainer& providers, QObject* parent)
    : widgets::PageController(providers, parent)
{
}

void BlockListController::load()
{
    core::spawn(runLoad());
}

void BlockListController::unblock(const QString& userId)
{
    if (unblocking_)
        return;
    // Set before the coroutine is spawned, so a second call in the meantime is refused.
    unblocking_ = true;
    Q_EMIT changed();
    core::spawn(runUnblock(userId));
}

QCoro::Task<void> BlockListController::runLoad()
{
    QPointer<BlockListController> self(this);
    loading_ = true;
    Q_EMIT changed();
    core::MatrixUserProvider users = providers().read(core::matrixUserProvider).value();
    std::optional<QStringList> loaded;
    QString failure;
    try {
        loaded = co_await users.getBlockedUsers();
    } catch (const std::exception&) {
        failure = widgets::shownError(std::current_exception());
    }
    if (!self)
        co_return;
    // A failed load keeps the list it had.
    if (loaded)
        blockedUsers_ = *loaded;
    loading_ = false;
    Q_EMIT changed();
    if (!loaded)
        showSnackBar(u"Failed to load blocked users: "_s + failure);
}

QCoro::Task<void> BlockListController::runUnblock(QString userId)
{
    QPointer<BlockListController> self(this);
    core::MatrixUserProvider users = providers().read(core::matrixUserProvider).value();
    QString failure;
    bool unblocked = false;
    try {
        co_await users.unblockUser(userId);
        unblocked = true;
    } catch (const std::exception&) {
        failure = widgets::shownError(std::current_exception());
    }
    if (!self)
        co_return;
    // unblocking_ stays set during the reload, so no further unblock starts while the list shown
    // is still the old one.
    if (unblocked)
        co_await runLoad();
    // runLoad returns normally when the controller went away during it, so the test is needed
    // again.
    if (!self)
        co_return;
    unblocking_ = false;
    Q_EMIT changed();
    showSnackBar(unblocked ? u"Unblocked "_s + userId : u"Failed to unblock: "_s + failure);
}

} // namespace tessaly::features::contacts
