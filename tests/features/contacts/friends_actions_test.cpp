/*
 * Tests the actions notifier, the friend list provider and the repository without any server. A
 * repository whose actions stay suspended until the test completes them makes the loading state
 * visible and lets two actions finish in a chosen order. The provider test counts reads on the
 * same class, and the last test uses the real repository while no room service exists.
 */
#include "core/rooms/matrix_room_service.h"
#include "core/utils/shared_completion.h"
#include "features/contacts/providers/friends_providers.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tessaly::features::contacts {
namespace {

using tessaly::testing::awaitTask;

// Each action waits until the test lets it end, well or with an error.
class HeldFriendsRepository : public FriendsRepository {
public:
    QCoro::Task<void> acceptRequest(QString requestId) override
    {
        return held(QStringLiteral("accept ") + requestId);
    }
    QCoro::Task<void> rejectRequest(QString requestId) override
    {
        return held(QStringLiteral("reject ") + requestId);
    }
    QCoro::Task<void> unfriend(QString userId) override
    {
        return held(QStringLiteral("unfriend ") + userId);
    }
    QCoro::Task<std::vector<core::FriendDto>> getFriends() override
    {
        // Completes without suspending, so a reader has its data as soon as it has asked; the
        // counter shows how often that happened.
        ++friendReads;
        co_return std::vector<core::FriendDto>{};
    }

    QStringList calls;
    // One gate for each action, in the order of calls. Gates are never removed, so an earlier
    // action can still be reached by its index after later ones have begun.
    std::vector<std::shared_ptr<core::SharedCompletion>> pending;
    int friendReads = 0;

private:
    // The call text is taken by value because the coroutine outlives the expression that made it.
    // A QCoro task starts running when it is called, so the call is noted and its gate exists
    // before the caller gets the task back.
    QCoro::Task<void> held(QString call)
    {
        calls.append(call);
        // A copy of the shared pointer, not a reference into the vector: later actions may make
        // the vector reallocate while this one is suspended.
        auto gate = pending.emplace_back(std::make_shared<core::SharedCompletion>());
        co_await core::SharedCompletion::wait(gate);
    }
};

TEST(FriendsActionsTest, EachActionIsLoadingThenDataOrErrorAndNeverRaises)
{
    auto repository = std::make_shared<HeldFriendsRepository>();
    FriendsActionsNotifier actions(repository);
    EXPECT_TRUE(actions.value().hasData()) << "idle";

    QCoro::Task<void> accepting = actions.acceptRequest(QStringLiteral("!dm:x"));
    // No waiting is needed here, since the action has already run up to its gate.
    EXPECT_TRUE(actions.value().isLoading());
    repository->pending.back()->complete();
    awaitTask(std::move(accepting));
    EXPECT_TRUE(actions.value().hasData());

    QCoro::Task<void> rejecting = actions.rejectRequest(QStringLiteral("!group:x"));
    EXPECT_TRUE(actions.value().isLoading());
    repository->pending.back()->complete(std::make_exception_ptr(std::runtime_error("leave refused")));
    // The error ends in the notifier's value and not in the awaited task, so callers have to look
    // at the value to learn of a failure.
    EXPECT_NO_THROW(awaitTask(std::move(rejecting)));
    ASSERT_TRUE(actions.value().hasError());
    EXPECT_THROW(std::rethrow_exception(actions.value().error), std::runtime_error);

    // Not serialised: the state shows whichever finished last.
    QCoro::Task<void> first = actions.unfriend(QStringLiteral("@an:x"));
    QCoro::Task<void> second = actions.acceptRequest(QStringLiteral("!dm2:x"));
    repository->pending.back()->complete();
    awaitTask(std::move(second));
    EXPECT_TRUE(actions.value().hasData());
    // Four gates exist by now: back() was the accept at index 3, and size() - 2 is the unfriend at
    // index 2. The accept finished first and gave data; the older unfriend now fails and replaces
    // that with its error.
    repository->pending[repository->pending.size() - 2]->complete(std::make_exception_ptr(std::runtime_error("no")));
    awaitTask(std::move(first));
    EXPECT_TRUE(actions.value().hasError());
    EXPECT_EQ(repository->calls, (QStringList{QStringLiteral("accept !dm:x"), QStringLiteral("reject !group:x"),
                                              QStringLiteral("unfriend @an:x"), QStringLiteral("accept !dm2:x")}));
}

TEST(FriendsProvidersTest, TheFriendListIsReadWhenFirstWatchedAndAgainOnlyWhenInvalidated)
{
    auto repository = std::make_shared<HeldFriendsRepository>();
    platform::ProviderContainer container;
    // The provider container hands out the held repository, so friendsListProvider reads from it
    // and its counter can be checked.
    container.override(friendsRepositoryProvider,
                       std::make_unique<platform::Computed<std::shared_ptr<FriendsRepository>>>(
                           [repository](platform::Ref&) -> std::shared_ptr<FriendsRepository> { return repository; }));
    auto keep = container.listen(friendsListProvider, [](auto&) {});
    EXPECT_EQ(repository->friendReads, 1);
    EXPECT_TRUE(container.read(friendsListProvider).value().hasData());
    container.read(friendsListProvider);
    EXPECT_EQ(repository->friendReads, 1);
    // Reading again leaves the count at 1; only the invalidation makes the next read go to the
    // repository and brings it to 2.
    container.invalidate(friendsListProvider.name);
    container.read(friendsListProvider);
    EXPECT_EQ(repository->friendReads, 2);
    // Both reads must give the same notifier object, or a page could watch one state while its
    // action changes another.
    EXPECT_EQ(&container.read(friendsActionsProvider), &container.read(friendsActionsProvider));
}

TEST(FriendsRepositoryTest, BeforeTheRoomServiceExistsTheListsAreEmptyAndAnswersDoNothing)
{
    // A precondition for the whole process: it holds only as long as no earlier test has created
    // the room service.
    ASSERT_EQ(core::MatrixRoomService::existing(), nullptr);
    FriendsRepository repository;
    EXPECT_TRUE(awaitTask(repository.getFriends()).empty());
    EXPECT_TRUE(awaitTask(repository.getSentRequests()).empty());
    EXPECT_TRUE(awaitTask(repository.getPendingRequests()).empty());
    EXPECT_NO_THROW(awaitTask(repository.acceptRequest(QStringLiteral("!unknown:x"))));
    EXPECT_NO_THROW(awaitTask(repository.rejectRequest(QStringLiteral("!unknown:x"))));
    EXPECT_EQ(core::MatrixRoomService::existing(), nullptr) << "the repository never creates the room service";
}

} // namespace
} // namespace tessaly::features::contacts
