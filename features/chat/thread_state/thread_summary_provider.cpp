/*
 * Connects a room's timeline, cached thread messages and stored reading state to the thread list
 * and summaries. Both computations watch the timeline and put cached messages before it; the
 * summaries also append the roots that the projections merged. A missing opened time does not hold
 * up a build: it starts a coroutine that fills the shared memory and asks for another build. The
 * unread count is derived from the finished summaries.
 */
#include "features/chat/thread_state/thread_summary_provider.h"

#include "core/rooms/matrix_room_service.h"
#include "core/services/guarded_zone.h"
#include "features/chat/thread_state/thread_state_source.h"
#include "platform/matrix/matrix_client.h"

#include <QPointer>
#include <algorithm>

namespace tessaly::features::chat {

namespace {

using core::MatrixRoomService;
using core::TimelineMessage;
using platform::Ref;

// The room's timeline messages; the holder builds again on each new timeline state.
std::vector<TimelineMessage> watchTimeline(Ref& ref, const QString& roomId)
{
    // The provider watch alone yields the notifier; the changed signal is tied in separately, so
    // that new messages inside the same notifier also cause a rebuild. The messages are returned
    // as a copy.
    const std::shared_ptr<core::TimelineNotifier>& notifier = ref.watch(core::timelineNotifierProvider(roomId)).value();
    ref.invalidateOn(notifier.get(), &platform::Observable::changed);
    return notifier->state().messages;
}

// The signed-in user, else the client's user; empty when neither is known.
QString currentUserId(Ref& ref)
{
    if (const std::optional<QString> id = ref.watch(core::currentUserIdProvider).value())
        return *id;
    MatrixRoomService* rooms = MatrixRoomService::existing();
    platform::matrix::MatrixClient* client = rooms ? rooms->clientOrNull() : nullptr;
    return client && client->userId() ? QString::fromStdString(*client->userId()) : QString();
}

// The server's thread pages come first: the room's own timeline copy of an event replaces them.
std::vector<TimelineMessage> cachedThenTimeline(MatrixRoomService* rooms, const QString& roomId,
                                                const std::vector<TimelineMessage>& timeline)
{
    // Stays empty without a room service, so the result is then the timeline alone.
    std::vector<TimelineMessage> messages;
    if (rooms)
        messages = rooms->getCachedThreadMessages(roomId);
    messages.insert(messages.end(), timeline.begin(), timeline.end());
    return messages;
}

// Reads the membership from the sender's member event in the room. An unknown room, an absent
// event, content that is no object, or a membership that is no string each give nullopt, so
// malformed content counts as unknown.
std::optional<QString> membershipIn(const std::optional<platform::matrix::Room>& room, const QString& userId)
{
    if (!room)
        return std::nullopt;
    const std::optional<platform::matrix::StoredEvent> member = room->memberState(userId.toStdString());
    if (!member || !member->content.is_object())
        return std::nullopt;
    const auto membership = member->content.find("membership");
    if (membership == member->content.end() || !membership->is_string())
        return std::nullopt;
    return QString::fromStdString(membership->get<std::string>());
}

ThreadProjections computeProjections(Ref& ref, const QString& roomId)
{
    const QString userId = currentUserId(ref);
    const std::vector<TimelineMessage> timeline = watchTimeline(ref, roomId);
    ThreadStateSource* source = ref.watch(threadStateSourceProvider).value();
    MatrixRoomService* rooms = MatrixRoomService::existing();
    const std::optional<platform::matrix::Room> room = rooms ? rooms->getRoomById(roomId) : std::nullopt;
    // A locked account overrides whatever the room says, and ThreadProjection::isSenderInactive
    // looks for the same word. The lock is recognised by its displayed label, so the two texts
    // have to stay equal. The lambda refers to locals and is used only during projectThreads.
    const MembershipOf membershipOf = [&](const QString& senderId) -> std::optional<QString> {
        if (source && source->senderAccountStatusLabel(roomId, senderId) == QStringLiteral("Đã khóa"))
            return QStringLiteral("deactivated");
        return membershipIn(room, senderId);
    };
    const QSet<QString> participated = rooms ? rooms->getParticipatedThreadIds(roomId) : QSet<QString>();
    return projectThreads(membershipOf, cachedThenTimeline(rooms, roomId, timeline), userId, participated);
}

} // namespace

void ThreadSummaries::build(Ref& ref)
{
    // Taken before any lookup can start loadOpenedAt, which calls it later.
    rebuild_ = ref.invalidator();
    const ThreadProjections projections = ref.watch(threadProjectionsProvider(roomId_)).value();
    const std::vector<TimelineMessage> timeline = watchTimeline(ref, roomId_);
    const QString userId = currentUserId(ref);
    ThreadStateSource* source = ref.watch(threadStateSourceProvider).value();
    MatrixRoomService* rooms = MatrixRoomService::existing();
    // summarizeThreads lets the last copy of an event win, so the order is cached pages, then
    // timeline, then merged roots.
    std::vector<TimelineMessage> messages = cachedThenTimeline(rooms, roomId_, timeline);
    // Last, so that a root's summary kept by the projections' merge wins.
    for (const auto& projection : projections)
        if (projection->root)
            messages.push_back(*projection->root);
    // Both callbacks capture locals by reference, so they must not be kept beyond this build;
    // summarizeThreads calls them before it returns.
    ThreadReadLookup lookup;
    lookup.openedAt = [&](const QString& rootId) -> std::optional<QDateTime> {
        if (userId.isEmpty() || !source)
            return std::nullopt;
        // Memory answers first. On a miss the load starts only if markQueried returns true, and
        // this build goes on without an opened time.
        if (std::optional<QDateTime> cached = source->cachedOpenedAt(userId, rootId))
            return cached;
        if (source->markQueried(userId, rootId))
            core::spawn(loadOpenedAt(source, userId, rootId));
        return std::nullopt;
    };
    lookup.receipt = [&](const QString& rootId) -> std::optional<ThreadReadReceipt> {
        if (!source || !rooms)
            return std::nullopt;
        // A receipt that cannot be read counts as none, so one failing thread does not stop the
        // summaries of the others.
        try {
            return source->ownThreadReceipt(roomId_, rootId, userId);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    set(summarizeThreads(messages, userId, lookup));
}

// The ids are taken by value because the coroutine outlives the caller's strings. The source is
// used again after the wait, so it has to live until the read ends.
QCoro::Task<void> ThreadSummaries::loadOpenedAt(ThreadStateSource* source, QString userId, QString rootId)
{
    // The memory takes the stored time even when this holder went meanwhile.
    const QPointer<platform::Observable> self(this);
    const std::optional<QDateTime> stored = co_await source->getOpenedAt(rootId, userId);
    if (!stored)
        co_return;
    // Memory is read again because it may have changed during the wait. With 10:05 in memory, a
    // stored 10:00 is dropped; an equal time is dropped too and causes no rebuild.
    const std::optional<QDateTime> cached = source->cachedOpenedAt(userId, rootId);
    if (cached && *cached >= *stored)
        co_return;
    source->putOpenedAt(userId, rootId, *stored);
    // rebuild_ is a member, so it may be touched only while this holder still exists.
    if (self)
        rebuild_();
}

const platform::Family<platform::Computed<ThreadProjections>> threadProjectionsProvider =
    platform::computedFamily<ThreadProjections>(QStringLiteral("threadProjectionsProvider"), computeProjections,
                                                platform::Lifetime::autoDispose);

const platform::Family<ThreadSummaries> threadSummariesProvider{
    QStringLiteral("threadSummariesProvider"),
    [](const QString& roomId) { return std::make_unique<ThreadSummaries>(roomId); }, platform::Lifetime::autoDispose};

const core::DerivedFamily<int> unreadThreadCountProvider = platform::computedFamily<int>(
    QStringLiteral("unreadThreadCountProvider"),
    [](Ref& ref, const QString& roomId) {
        // Counts threads, not replies: two unread threads with five new replies each give 2.
        const std::vector<ThreadSummary>& summaries = ref.watch(threadSummariesProvider(roomId)).value();
        return static_cast<int>(std::count_if(summaries.begin(), summaries.end(), [](const ThreadSummary& summary) {
            return summary.readState == ThreadReadState::unread;
        }));
    },
    platform::Lifetime::autoDispose);

} // namespace tessaly::features::chat
