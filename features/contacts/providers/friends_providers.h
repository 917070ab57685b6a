#pragma once

#include "features/contacts/repositories/friends_repository.h"
#include "platform/state/async_value.h"
#include "platform/state/computed.h"
#include "platform/state/observable.h"

#include <QCoroTask>
#include <memory>
#include <variant>
#include <vector>

namespace tessaly::features::contacts {

// Data: idle or the last action went through; loading: one runs; error: the last one failed.
using FriendsActionState = platform::AsyncValue<std::monostate>;

// Runs the friends actions for the screens and holds the outcome of the
// last one to finish; the returned task itself never fails.
class FriendsActionsNotifier : public platform::ObservableValue<FriendsActionState> {
public:
    explicit FriendsActionsNotifier(std::shared_ptr<FriendsRepository> repository);

    QCoro::Task<void> acceptRequest(QString requestId);
    QCoro::Task<void> rejectRequest(QString requestId);
    QCoro::Task<void> unfriend(QString userId);

private:
    QCoro::Task<void> track(QCoro::Task<void> action);

    std::shared_ptr<FriendsRepository> repository_;
};

// Kept for the process; tests put their own repository in its place.
extern const platform::Provider<platform::Computed<std::shared_ptr<FriendsRepository>>> friendsRepositoryProvider;
// Computed when first watched and again only when invalidated; dropped once unwatched.
extern const platform::Provider<platform::FutureValue<std::vector<core::FriendDto>>> friendsListProvider;
extern const platform::Provider<platform::FutureValue<std::vector<core::FriendRequestDto>>> sentRequestsProvider;
extern const platform::Provider<platform::FutureValue<std::vector<core::FriendRequestDto>>> pendingRequestsProvider;
// Kept for the process.
extern const platform::Provider<FriendsActionsNotifier> friendsActionsProvider;

} // namespace tessaly::features::contacts
