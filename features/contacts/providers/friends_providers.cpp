/*
 * Offers the friends repository to the screens through providers: three lists fetched when
 * watched, and one notifier that runs accept, reject and unfriend. Each action goes from the
 * notifier to the repository; track then sets loading, and settle awaits the task and publishes
 * data or error. The lists and the notifier take their repository from the same provider. A
 * finished action does not refresh the lists here.
 */
#include "features/contacts/providers/friends_providers.h"

#include <QPointer>

namespace tessaly::features::contacts {
namespace {

// Sets the holder's state from the action's outcome while the holder lives.
QCoro::Task<void> settle(QPointer<FriendsActionsNotifier> holder, QCoro::Task<void> action,
                         std::function<void(FriendsActionState)> publish)
{
    // Success is assumed up front, since a void task has no result to carry; the catch replaces it
    // when the action throws.
    FriendsActionState outcome = FriendsActionState::withData({});
    try {
        co_await std::move(action);
    } catch (...) {
        outcome = FriendsActionState::withError(std::current_exception());
    }
    // publish reaches the holder through a raw pointer, so it must stay behind this check: the
    // holder may be destroyed during the await, and QPointer then reads null.
    if (holder)
        publish(std::move(outcome));
}

// The member pointer picks the repository read, so the three list providers differ only in name,
// element type and read.
template <class List>
platform::Provider<platform::FutureValue<List>> listOf(QString name,
                                                       QCoro::Task<List> (FriendsRepository::*read)())
{
    return platform::futureProvider<List>(
        std::move(name),
        [read](platform::Ref& ref) -> QCoro::Task<List> {
            std::shared_ptr<FriendsRepository> repository = ref.watch(friendsRepositoryProvider).value();
            // Repository and member pointer go in as parameters, not captures: a coroutine keeps
            // its parameters in its frame, while captures would die with this temporary lambda
            // even if the read is still running.
            return [](std::shared_ptr<FriendsRepository> source, QCoro::Task<List> (FriendsRepository::*list)())
                       -> QCoro::Task<List> { co_return co_await ((*source).*list)(); }(repository, read);
        },
        platform::Lifetime::autoDispose);
}

} // namespace

FriendsActionsNotifier::FriendsActionsNotifier(std::shared_ptr<FriendsRepository> repository)
    : ObservableValue(FriendsActionState::withData({})), repository_(std::move(repository))
{
}

QCoro::Task<void> FriendsActionsNotifier::acceptRequest(QString requestId)
{
    return track(repository_->acceptRequest(std::move(requestId)));
}

QCoro::Task<void> FriendsActionsNotifier::rejectRequest(QString requestId)
{
    return track(repository_->rejectRequest(std::move(requestId)));
}

QCoro::Task<void> FriendsActionsNotifier::unfriend(QString userId)
{
    return track(repository_->unfriend(std::move(userId)));
}

QCoro::Task<void> FriendsActionsNotifier::track(QCoro::Task<void> action)
{
    set(FriendsActionState::loading());
    // Loading has to be set before this call: an action that is already finished lets settle
    // publish at once, and a later loading would hide its outcome.
    return settle(this, std::move(action), [this](FriendsActionState state) { set(std::move(state)); });
}

const platform::Provider<platform::Computed<std::shared_ptr<FriendsRepository>>> friendsRepositoryProvider =
    platform::computed<std::shared_ptr<FriendsRepository>>(
        QStringLiteral("friendsRepositoryProvider"),
        [](platform::Ref&) { return std::make_shared<FriendsRepository>(); });

const platform::Provider<platform::FutureValue<std::vector<core::FriendDto>>> friendsListProvider =
    listOf<std::vector<core::FriendDto>>(QStringLiteral("friendsListProvider"), &FriendsRepository::getFriends);

const platform::Provider<platform::FutureValue<std::vector<core::FriendRequestDto>>> sentRequestsProvider =
    listOf<std::vector<core::FriendRequestDto>>(QStringLiteral("sentRequestsProvider"),
                                                &FriendsRepository::getSentRequests);

const platform::Provider<platform::FutureValue<std::vector<core::FriendRequestDto>>> pendingRequestsProvider =
    listOf<std::vector<core::FriendRequestDto>>(QStringLiteral("pendingRequestsProvider"),
                                                &FriendsRepository::getPendingRequests);

const platform::Provider<FriendsActionsNotifier> friendsActionsProvider{
    QStringLiteral("friendsActionsProvider"),
    [](platform::ProviderContainer& container) {
        // Read once, as the notifier is built; the notifier holds on to this repository from then
        // on.
        return std::make_unique<FriendsActionsNotifier>(container.read(friendsRepositoryProvider).value());
    },
    platform::Lifetime::kept};

} // namespace tessaly::features::contacts
