/*
 * Stands in for the friends repository so that a test decides what is read and can see what was
 * asked. A test installs it in the provider container, fills its lists or failure texts, and the
 * code under test then reaches it through friendsRepositoryProvider. Reads are counted and actions
 * are logged by id, but an action leaves the lists as they are, so a later read answers the same
 * rows until the test changes them.
 */
#pragma once

#include "core/providers/session_providers.h"
#include "features/contacts/providers/friends_providers.h"
#include "platform/state/computed.h"

#include <QStringList>
#include <memory>
#include <stdexcept>

namespace tessaly::features::contacts {

// Lists set by the test, and the actions recorded; a failure set for a list
// or an action is raised by it. Each read answers a copy: a task's result is
// moved out of what it returns.
class FakeFriendsRepository : public FriendsRepository {
public:
    QCoro::Task<std::vector<core::FriendDto>> getFriends() override
    {
        // Counted before the failure check, so a read that throws counts too: one failed load and
        // one good retry leave 2 here.
        ++friendReads;
        // An empty text means no failure. The throw happens inside the coroutine, so the exception
        // is held by the task and reaches the code that awaits it, not the plain call.
        if (!friendsFailure.isEmpty())
            throw std::runtime_error(friendsFailure.toStdString());
        std::vector<core::FriendDto> copy = friends;
        co_return copy;
    }
    QCoro::Task<std::vector<core::FriendRequestDto>> getSentRequests() override
    {
        ++sentReads;
        std::vector<core::FriendRequestDto> copy = sent;
        co_return copy;
    }
    QCoro::Task<std::vector<core::FriendRequestDto>> getPendingRequests() override
    {
        ++pendingReads;
        if (!pendingFailure.isEmpty())
            throw std::runtime_error(pendingFailure.toStdString());
        std::vector<core::FriendRequestDto> copy = pending;
        co_return copy;
    }
    QCoro::Task<void> acceptRequest(QString requestId) override
    {
        // Logged before the failure check, so a test can see which request was tried even when the
        // action fails.
        accepted << requestId;
        if (!actionFailure.isEmpty())
            throw std::runtime_error(actionFailure.toStdString());
        co_return;
    }
    QCoro::Task<void> rejectRequest(QString requestId) override
    {
        rejected << requestId;
        if (!actionFailure.isEmpty())
            throw std::runtime_error(actionFailure.toStdString());
        co_return;
    }
    QCoro::Task<void> unfriend(QString userId) override
    {
        // The id is only noted: no failure text is consulted here, and the friend stays in the
        // list.
        unfriended << userId;
        co_return;
    }

    static core::FriendDto friendOf(const QString& id, const QString& name)
    {
        // One id fills three fields, so a row can be looked up by the same text whether the code
        // uses id, friendId or matrixId.
        return core::FriendDto({.id = id, .userId = QStringLiteral("@me:example.org"), .friendId = id, .matrixId = id,
                                .displayName = name, .avatarUrl = std::nullopt,
                                .createdAt = QDateTime::currentDateTime()});
    }
    static core::FriendRequestDto requestOf(const QString& roomId, const QString& sender, const QString& receiver,
                                            const QString& message, QDateTime at)
    {
        return core::FriendRequestDto({.id = roomId, .senderId = sender, .receiverId = receiver,
                                       .status = QStringLiteral("PENDING"), .message = message, .createdAt = at,
                                       .updatedAt = at});
    }

    // Puts the fake in the repository provider's place; before the first read.
    static std::shared_ptr<FakeFriendsRepository> install(platform::ProviderContainer& providers)
    {
        // The provider's function keeps a shared pointer to the same object that the test gets
        // back. Lists and failures changed after this call therefore show in the next read, and
        // the fake lives at least as long as either holder.
        auto fake = std::make_shared<FakeFriendsRepository>();
        providers.override(friendsRepositoryProvider,
                           std::make_unique<platform::Computed<std::shared_ptr<FriendsRepository>>>(
                               [fake](platform::Ref&) -> std::shared_ptr<FriendsRepository> { return fake; }));
        return fake;
    }

    std::vector<core::FriendDto> friends;
    std::vector<core::FriendRequestDto> sent;
    std::vector<core::FriendRequestDto> pending;
    QString friendsFailure;
    QString pendingFailure;
    // Shared by acceptRequest and rejectRequest: setting it makes both fail until it is cleared.
    QString actionFailure;
    int friendReads = 0;
    int sentReads = 0;
    int pendingReads = 0;
    QStringList accepted;
    QStringList rejected;
    QStringList unfriended;
};

} // namespace tessaly::features::contacts
