#pragma once

#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_service_state.h"
#include "core/providers/chat_room_info_snapshot.h"
#include "core/providers/people_notifiers.h"
#include "core/providers/user_presence_notifier.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/people/auto_member_loader.h"
#include "core/rooms/people/direct_peer_profile_session.h"
#include "core/rooms/people/presence/matrix_presence_repository.h"
#include "core/rooms/people/room_members_snapshot_store.h"
#include "core/rooms/people/search/message_search_service.h"
#include "core/rooms/people/sliding_sync/sliding_room_list_controller.h"
#include "core/rooms/people/users/contact_entry.h"
#include "core/rooms/people/users/matrix_user_provider.h"
#include "core/rooms/room_presentation.h"
#include "core/rooms/room_sessions.h"
#include "core/rooms/starred_message.h"
#include "core/rooms/timeline_notifier.h"
#include "platform/matrix/room.h"
#include "platform/state/async_value.h"
#include "platform/state/computed.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::core {

// A request to scroll the open chat to an event.
struct JumpToEventTarget {
    QString roomId;
    QString eventId;
    // Set: the chat opens the thread view at the event.
    std::optional<QString> threadRootId;
    // The query that led to the event.
    std::optional<QString> searchText;
    bool operator==(const JumpToEventTarget&) const = default;
};

// The full member list of a room, by the session's member store.
struct FullMembersLoader {
    RoomSessions* sessions = nullptr;

    QCoro::Task<RoomMembersSnapshot> operator()(QString roomId) const { return sessions->ensureFullMembers(roomId); }
    bool operator==(const FullMembersLoader&) const = default;
};

// Unread counts, plus one for each room marked unread without a count.
int totalUnreadCount(const std::vector<RoomInfo>& rooms);

template <class T>
using Derived = platform::Provider<platform::Computed<T>>;
template <class T>
using DerivedFamily = platform::Family<platform::Computed<T>>;

// --- the session
extern const Derived<MatrixService*> matrixServiceProvider;
extern const platform::Provider<platform::StreamValue<MatrixServiceState>> matrixStateProvider;
// initializing while the state stream loads, error when it fails.
extern const Derived<MatrixServiceState> matrixCurrentStateProvider;
extern const Derived<std::optional<QString>> currentUserIdProvider;
// The client library's rooms; empty when logged out.
extern const Derived<std::vector<platform::matrix::Room>> roomsProvider;
extern const platform::Provider<platform::FutureValue<std::optional<MatrixProfile>>> currentUserProfileProvider;
extern const platform::Provider<platform::ObservableValue<std::optional<JumpToEventTarget>>> chatJumpToEventProvider;
// Announced only when the number changes.
extern const Derived<int> matrixSessionGenerationProvider;

// --- rooms
extern const Derived<MatrixRoomService*> matrixRoomServiceProvider;
extern const platform::Provider<platform::StreamValue<std::vector<RoomInfo>>> roomListStreamProvider;
// Sorted; from the room service until the stream has a list.
extern const Derived<std::vector<RoomInfo>> roomListProvider;
extern const Derived<int> totalUnreadCountProvider;
extern const DerivedFamily<std::optional<RoomInfo>> roomInfoByIdProvider;
extern const DerivedFamily<ChatRoomInfoSnapshot> chatRoomInfoSnapshotProvider;
extern const DerivedFamily<RoomPresentation> roomPresentationProvider;
extern const DerivedFamily<std::shared_ptr<TimelineNotifier>> timelineNotifierProvider;
extern const platform::Provider<platform::StreamValue<std::vector<StarredMessage>>> starredMessagesStreamProvider;
extern const DerivedFamily<std::vector<StarredMessage>> starredMessagesInRoomProvider;
extern const platform::Family<platform::StreamValue<QStringList>> pinnedEventIdsStreamProvider;

// --- presence and peers; each follows its session's revision.
extern const Derived<int> matrixPresenceRevisionProvider;
extern const Derived<MatrixPresenceRepository*> matrixPresenceRepositoryProvider;
// (unknown, restricted) without a repository or for a text that is no user id.
extern const DerivedFamily<std::optional<PresencePresentation>> cachedUserPresencePresentationProvider;
extern const platform::Family<UserPresenceNotifier> userPresencePresentationProvider;
extern const Derived<int> directPeerProfileRevisionProvider;
extern const Derived<DirectPeerProfileRepository*> directPeerProfileRepositoryProvider;

// --- people
extern const Derived<MatrixUserProvider> matrixUserProvider;
// Made again whenever matrixUserProvider changes.
extern const platform::Provider<UserSearchNotifier> userSearchProvider;
// Everyone met in the client's rooms, rebuilt on every room list; without a
// client the error "Matrix client not initialized".
extern const platform::Provider<AsyncDerived<QList<MatrixProfile>>> companyDirectoryProvider;
// The directory as contact rows; loading and errors pass through.
extern const platform::Provider<AsyncDerived<QList<ContactEntry>>> knownContactsProvider;

// --- members
extern const Derived<RoomMembersSnapshotStore*> roomMembersSnapshotStoreProvider;
extern const DerivedFamily<std::optional<RoomMembersSnapshot>> roomMembersSnapshotProvider;
extern const Derived<FullMembersLoader> ensureFullRoomMembersProvider;
extern const Derived<std::shared_ptr<AutoMemberLoader>> autoMemberLoaderProvider;
extern const DerivedFamily<std::optional<AutoMemberLoadState>> autoMemberLoadStateProvider;

// --- message search: one service per session generation, none without a client.
extern const Derived<std::shared_ptr<MessageSearchService>> messageSearchServiceProvider;

// --- the sliding room list
extern const platform::Provider<platform::ObservableValue<bool>> slidingSyncRoomListEnabledProvider;
extern const Derived<std::shared_ptr<SlidingRoomListController>> slidingRoomListControllerProvider;
extern const Derived<std::vector<SlidingRoomListItem>> slidingRoomListProvider;

} // namespace tessaly::core
