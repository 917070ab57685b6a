/*
 * Turns the streams and lookups of the room service into providers for lists, single rooms,
 * timelines and messages. The room list stream drives much of it, either through its value or as a
 * signal to look a room up again. A room's presentation joins its info with the member snapshot
 * and cached presence to reach an online count. Where a stream has no value yet, the list and the
 * starred messages are asked from the service directly.
 */
#include "core/providers/chat_room_sort_options_provider.h"
#include "core/providers/session_providers.h"
#include "core/rooms/list/chat_room_sorter.h"
#include "core/rooms/people/room_online_aggregate.h"

#include <QSet>

namespace tessaly::core {
namespace {

using platform::Ref;

// The stream's current list; the room service's own until the stream has one.
std::vector<RoomInfo> currentRooms(Ref& ref)
{
    // Watched even when the fallback is used, so the stream's first value replaces the service's
    // own list.
    const auto& stream = ref.watch(roomListStreamProvider).value();
    MatrixRoomService* rooms = ref.watch(matrixRoomServiceProvider).value();
    return stream.hasData() ? *stream.value : rooms->getRooms();
}

// A stream of the room service: its current value first, then every change.
template <class T>
platform::Provider<platform::StreamValue<T>> roomServiceStream(
    QString name, QMetaObject::Connection (MatrixRoomService::*stream)(QObject*, std::function<void(const T&)>))
{
    // The service calls back after this function has returned, so the sink and the member pointer
    // are captured by value. The scope is handed over as the context object of the connection.
    return platform::streamProvider<T>(std::move(name), [stream](Ref& ref, platform::StreamSink<T> sink) {
        // Another signed-in user starts the stream again: the last user's value is never shown for the next.
        ref.watch(currentUserIdProvider);
        (ref.watch(matrixRoomServiceProvider).value()->*stream)(ref.scope(), [sink](const T& value) { sink.add(value); });
    });
}

} // namespace

// Adds a room's unread count when it is above zero, and otherwise 1 if the room is merely marked
// unread. Three rooms with a count of 3, a count of 0, and a count of 0 but marked unread give 3 +
// 0 + 1 = 4. A negative count is treated like zero and never lowers the total.
int totalUnreadCount(const std::vector<RoomInfo>& rooms)
{
    int total = 0;
    for (const RoomInfo& room : rooms)
        total += room.unreadCount > 0 ? room.unreadCount : (room.isUnread ? 1 : 0);
    return total;
}

// Other providers are named only inside the lambda, which runs when the provider is computed, not
// while the globals are being constructed.
const Derived<MatrixRoomService*> matrixRoomServiceProvider = platform::computed<MatrixRoomService*>(
    QStringLiteral("matrixRoomServiceProvider"),
    [](Ref& ref) { return &MatrixRoomService::instance(*ref.watch(matrixServiceProvider).value()); });

const platform::Provider<platform::StreamValue<std::vector<RoomInfo>>> roomListStreamProvider =
    roomServiceStream<std::vector<RoomInfo>>(QStringLiteral("roomListStreamProvider"), &MatrixRoomService::roomListStream);

const Derived<std::vector<RoomInfo>> roomListProvider =
    platform::computed<std::vector<RoomInfo>>(QStringLiteral("roomListProvider"), [](Ref& ref) {
        // Watching the options here lets a new sort mode reorder the list without waiting for the
        // stream to publish again.
        const ChatRoomSortOptions options = ref.watch(chatRoomSortOptionsProvider).value();
        return ChatRoomSorter::sort(currentRooms(ref), options);
    });

const Derived<int> totalUnreadCountProvider = platform::computed<int>(
    QStringLiteral("totalUnreadCountProvider"), [](Ref& ref) { return totalUnreadCount(currentRooms(ref)); });

const DerivedFamily<std::optional<RoomInfo>> roomInfoByIdProvider = platform::computedFamily<std::optional<RoomInfo>>(
    QStringLiteral("roomInfoByIdProvider"), [](Ref& ref, const QString& roomId) {
        MatrixRoomService* rooms = ref.watch(matrixRoomServiceProvider).value();
        // Used as a signal only: each published list repeats the lookup. The answer comes from the
        // service, so the stream need not have a value yet.
        ref.watch(roomListStreamProvider);
        return rooms->getRoomInfoById(roomId);
    });

const DerivedFamily<ChatRoomInfoSnapshot> chatRoomInfoSnapshotProvider = platform::computedFamily<ChatRoomInfoSnapshot>(
    QStringLiteral("chatRoomInfoSnapshotProvider"),
    [](Ref& ref, const QString& roomId) {
        // The room object fetched below has no watch of its own, so a new snapshot depends on a
        // change of this info or of the service.
        const auto info = ref.watch(roomInfoByIdProvider(roomId)).value();
        MatrixRoomService* rooms = ref.watch(matrixRoomServiceProvider).value();
        return ChatRoomInfoSnapshot::of(info, rooms->getRoomById(roomId));
    },
    platform::Lifetime::autoDispose);

const DerivedFamily<RoomPresentation> roomPresentationProvider = platform::computedFamily<RoomPresentation>(
    QStringLiteral("roomPresentationProvider"),
    [](Ref& ref, const QString& roomId) {
        const auto info = ref.watch(roomInfoByIdProvider(roomId)).value();
        MatrixPresenceRepository* presence = ref.watch(matrixPresenceRepositoryProvider).value();
        // Kept by its own provider: a member's presence changes the count, not
        // the members, which take a read of the whole room state while partial.
        const std::optional<RoomMembersSnapshot>& snapshot = ref.watch(roomMembersSnapshotProvider(roomId)).value();
        // With no repository or no joined members there is no change to wait for. Both sources are
        // watched above, so the subscription is made once they arrive.
        if (presence && snapshot && !snapshot->joinedUserIds.empty()) {
            // A set makes the filter a hash lookup instead of a walk over the members at each
            // presence change. Changes of people outside the room are ignored.
            const QSet<QString> joined(snapshot->joinedUserIds.begin(), snapshot->joinedUserIds.end());
            ref.invalidateOn(presence, &MatrixPresenceRepository::changes,
                             [joined](const QString& userId) { return joined.contains(userId); });
        }
        // Counts the joined members the snapshot reports, or 0 without one. It is separate from
        // the joined count in the room info, which the aggregate takes below.
        const int loaded = snapshot ? snapshot->joinedCount : 0;
        // Must stay ahead of the code below, which dereferences the info. Such a room is presented
        // as a group with the loaded count and no online count.
        if (!info)
            return RoomPresentation::group(loaded);
        // The callback reads the cache and asks for no prefetch, so computing a large room does
        // not request presence for each member. Without a repository every member's presence is
        // absent.
        const auto aggregate = aggregateRoomOnline(snapshot, info->joinedMemberCount, [presence](const QString& userId) {
            return presence ? presence->cached(userId) : std::nullopt;
        });
        // The test of the snapshot comes first so that a missing one counts as incomplete and is
        // not dereferenced.
        return RoomPresentation::fromRoomInfo(*info, snapshot && snapshot->isComplete, aggregate.isExact, loaded,
                                              aggregate.onlineCount);
    },
    platform::Lifetime::autoDispose);

const DerivedFamily<std::shared_ptr<TimelineNotifier>> timelineNotifierProvider =
    platform::computedFamily<std::shared_ptr<TimelineNotifier>>(
        QStringLiteral("timelineNotifierProvider"),
        [](Ref& ref, const QString& roomId) {
            // A timeline belongs to one user: another id disposes the notifier and makes a new one
            // for the same room.
            ref.watch(currentUserIdProvider);
            auto notifier = std::make_shared<TimelineNotifier>(roomId, *ref.watch(matrixRoomServiceProvider).value());
            // Others may hold the shared pointer for longer than this provider lives, so disposal
            // is called here and not left to the last owner.
            ref.onDispose([notifier] { notifier->dispose(); });
            return notifier;
        },
        platform::Lifetime::autoDispose);

const platform::Provider<platform::StreamValue<std::vector<StarredMessage>>> starredMessagesStreamProvider =
    roomServiceStream<std::vector<StarredMessage>>(QStringLiteral("starredMessagesStreamProvider"),
                                                   &MatrixRoomService::starredMessagesStream);

const DerivedFamily<std::vector<StarredMessage>> starredMessagesInRoomProvider =
    platform::computedFamily<std::vector<StarredMessage>>(
        QStringLiteral("starredMessagesInRoomProvider"), [](Ref& ref, const QString& roomId) {
            const auto& stream = ref.watch(starredMessagesStreamProvider).value();
            // A plain read is enough for the fallback, since the watched stream causes a new
            // computation when its first value arrives.
            if (!stream.hasData())
                return ref.read(matrixRoomServiceProvider).value()->getStarredMessagesInRoom(roomId);
            std::vector<StarredMessage> inRoom;
            // Keeps the stream's order; a room without starred messages gives an empty vector.
            for (const StarredMessage& message : *stream.value)
                if (message.roomId == roomId)
                    inRoom.push_back(message);
            return inRoom;
        });

const platform::Family<platform::StreamValue<QStringList>> pinnedEventIdsStreamProvider =
    platform::streamFamily<QStringList>(
        QStringLiteral("pinnedEventIdsStreamProvider"),
        [](Ref& ref, const QString& roomId, platform::StreamSink<QStringList> sink) {
            ref.watch(matrixRoomServiceProvider).value()->pinnedEventIdsStream(
                roomId, ref.scope(), [sink](const QStringList& ids) { sink.add(ids); });
        });

} // namespace tessaly::core
