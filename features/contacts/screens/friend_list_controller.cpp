/*
 * Keeps the friends provider's last answer and serves it as rows filtered by the search text. The
 * subscription runs follow() on a change, which copies the answer into the status, error text and
 * friends and emits listChanged; the query is applied only when matches() is read. Retrying and
 * unfriending do not edit the local list: they invalidate the provider, and the new answer returns
 * through follow().
 */
#include "features/contacts/screens/friend_list_controller.h"

#include "core/matrix/matrix_service_error.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/room_route_path.h"
#include "core/utils/vietnamese_text.h"
#include "features/contacts/providers/friends_providers.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"

namespace tessaly::features::contacts {

using namespace Qt::StringLiterals;

FriendListController::FriendListController(QObject* parent)
    : FriendListController(*platform::viewProviders(), parent)
{
}

FriendListController::FriendListController(platform::ProviderContainer& providers, QObject* parent)
    : widgets::PageController(providers, parent)
{
    // After subscribing, follow() is called once by hand, so an answer the provider already holds
    // is shown without waiting for a change.
    list_ = providers.listen(friendsListProvider, [this](auto&) { follow(); });
    follow();
}

void FriendListController::follow()
{
    const auto& value = providers().read(friendsListProvider).value();
    // A new computation keeps the list or error shown until it answers.
    if (value.isLoading())
        return;
    if (value.hasData()) {
        friends_ = *value.value;
        status_ = Data;
        errorText_.clear();
    } else {
        // friends_ is left alone here: if an answer of 5 friends is followed by a failure,
        // totalCount() still gives 5 while the status is Error.
        status_ = Error;
        errorText_ = widgets::shownError(value.error);
    }
    Q_EMIT listChanged();
}

void FriendListController::setQuery(const QString& query)
{
    if (query == query_)
        return;
    query_ = query;
    Q_EMIT listChanged();
}

QVariantList FriendListController::matches() const
{
    // A query of " An " is compared as "an". One hit, in the display name or in the Matrix ID, is
    // enough to keep a friend.
    const QString wanted = query_.trimmed().toLower();
    QVariantList rows;
    for (const core::FriendDto& friendDto : friends_) {
        if (!core::VietnameseText::matches(friendDto.displayName(), wanted)
            && !core::VietnameseText::matches(friendDto.matrixId(), wanted))
            continue;
        rows << QVariantMap{{u"matrixId"_s, friendDto.matrixId()},
                            {u"displayName"_s, friendDto.displayName()},
                            {u"avatarUrl"_s, friendDto.avatarUrl().value_or(QString())}};
    }
    return rows;
}

void FriendListController::retry()
{
    providers().invalidate(friendsListProvider.name);
}

void FriendListController::startChat(const QString& userId)
{
    core::spawn(runStartChat(userId));
}

// userId is taken by value so that the coroutine owns its copy; a reference could dangle once
// startChat() has returned.
QCoro::Task<void> FriendListController::runStartChat(QString userId)
{
    QPointer<FriendListController> self(this);
    QString roomId;
    // Stays empty on success: the choice between opening the chat and showing the snack bar rests
    // on it.
    QString failure;
    try {
        // Without a running session there is nobody to open the chat as.
        core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
        // Thrown inside the try, so a missing service and a failed createDM reach the user by the
        // same path.
        if (!rooms)
            throw core::MatrixServiceError(u"Matrix client not initialized"_s);
        roomId = co_await rooms->createDM(userId);
    } catch (const std::exception&) {
        failure = widgets::shownError(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure.isEmpty())
        Q_EMIT chatOpened(core::roomRoutePath(roomId));
    else
        showSnackBar(u"Không thể mở cuộc trò chuyện: "_s + failure, Tone::error);
}

void FriendListController::unfriend(const QString& userId)
{
    core::spawn(runUnfriend(userId));
}

QCoro::Task<void> FriendListController::runUnfriend(QString userId)
{
    QPointer<FriendListController> self(this);
    // Its outcome stays in the action state; the list is read again either way.
    co_await providers().read(friendsActionsProvider).unfriend(userId);
    if (self)
        providers().invalidate(friendsListProvider.name);
}

} // namespace tessaly::features::contacts
