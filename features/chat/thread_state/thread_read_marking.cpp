/*
 * Marks threads as opened in memory, in the device's store and, through read receipts, on the
 * server. The calls made for a view check mayMark, resolve the user, record the present time,
 * await the receipts and then invalidate the room's summaries. The direct call works without a
 * view and derives the threads from the messages the room service has cached. The account reset
 * clears the memory and the receipt gate but leaves the stored markers, which are kept per user.
 */
#include "features/chat/thread_state/thread_read_marking.h"

#include "core/matrix/matrix_service.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/services/guarded_zone.h"
#include "features/chat/thread_state/thread_opened_memory.h"
#include "features/chat/thread_state/thread_read_marker_store.h"
#include "platform/matrix/matrix_client.h"
#include "platform/state/provider_container.h"

#include <QHash>

namespace tessaly::features::chat {

using core::currentUserIdProvider;
using core::MatrixRoomService;
using core::MatrixService;
using core::TimelineMessage;

namespace {

// False only while a room service exists and the app is not in the foreground.
bool mayMark()
{
    const MatrixRoomService* rooms = MatrixRoomService::existing();
    return !rooms || rooms->isReadSurfaceActive();
}

QString clientUserId(const MatrixRoomService& rooms)
{
    const std::optional<std::string>& userId = rooms.client().userId();
    return userId ? QString::fromStdString(*userId) : QString();
}

// Falls back to the room service's client when the providers hold no user. The result is empty
// when neither has an id, and markOpenedNow then records nothing.
QString markingUserId(const ThreadReadView& view)
{
    const std::optional<QString>& signedIn = view.providers->read(currentUserIdProvider).value();
    if (signedIn)
        return *signedIn;
    const MatrixRoomService* rooms = MatrixRoomService::existing();
    return rooms ? clientUserId(*rooms) : QString();
}

// Never a reply's time: a server that dates a reply ahead would otherwise
// leave a marker in the future, and the thread's next replies would read as read.
void markOpenedNow(const QString& userId, const QString& threadRootId, const QDateTime& now)
{
    // The store refuses a blank user itself, while the memory would take one, hence the check
    // here. The memory also takes this time when the store keeps a later one.
    if (!userId.isEmpty())
        ThreadOpenedMemory::instance().remember(userId, threadRootId, now);
    ThreadReadMarkerStore::instance().markOpened(threadRootId, now, userId);
}

// The parameters are taken by value because the coroutine can suspend: its frame then owns the
// strings, whatever becomes of the caller's. The two pointers inside the view still have to stay
// valid until it finishes.
QCoro::Task<void> sendThreadReceipt(ThreadReadView view, QString roomId, QString threadRootId,
                                    std::optional<QString> replyEventId)
{
    MatrixRoomService* rooms = MatrixRoomService::existing();
    if (!rooms)
        co_return;
    QString reply = replyEventId.value_or(QString());
    // An empty id counts as no id and is looked up in the room's summaries. If the thread is not
    // listed or has no latest reply, no receipt is sent.
    if (reply.isEmpty()) {
        for (const ThreadSummaryAccess::Thread& thread : view.summaries->threadsOf(roomId))
            if (thread.rootEventId == threadRootId) {
                reply = thread.latestReplyEventId.value_or(QString());
                break;
            }
    }
    if (!reply.isEmpty())
        co_await rooms->sendThreadReadReceipt(reply, roomId, threadRootId);
}

struct RoomThread {
    QString rootId;
    std::optional<TimelineMessage> latestReply;
};

// The roots in the order the messages first name them, each with its newest reply.
std::vector<RoomThread> heldThreadsOf(const MatrixRoomService& rooms, const QString& roomId)
{
    std::vector<TimelineMessage> merged;
    QHash<QString, std::size_t> positions;
    std::vector<TimelineMessage> held = rooms.getCachedThreadMessages(roomId);
    const std::vector<TimelineMessage> shown = rooms.getCachedMessages(roomId);
    // The room's messages come after the thread messages, so on a shared event id the room's copy
    // wins but keeps the earlier position. Thread messages A, B and room messages B2, C merge to
    // A, B2, C.
    held.insert(held.end(), shown.begin(), shown.end());
    for (TimelineMessage& message : held) {
        const auto known = positions.constFind(message.eventId);
        if (known != positions.cend()) {
            merged[*known] = std::move(message);
            continue;
        }
        positions.insert(message.eventId, merged.size());
        merged.push_back(std::move(message));
    }
    std::vector<RoomThread> threads;
    QHash<QString, std::size_t> threadIndex;
    // Finds or adds the thread of a root. The reference points into the vector, and a later call
    // that adds a thread may move the elements, so it must be used before the next call.
    const auto threadOf = [&](const QString& rootId) -> RoomThread& {
        const auto found = threadIndex.constFind(rootId);
        if (found != threadIndex.cend())
            return threads[*found];
        threadIndex.insert(rootId, threads.size());
        threads.push_back({rootId, std::nullopt});
        return threads.back();
    };
    for (const TimelineMessage& message : merged) {
        // A root with a reply count gets an entry even when none of its replies are held; it is
        // then marked as opened but gets no receipt.
        if (message.threadReplyCount > 0)
            threadOf(message.eventId);
        if (!message.threadRootId || message.threadRootId->isEmpty())
            continue;
        RoomThread& thread = threadOf(*message.threadRootId);
        // The strict comparison keeps the first of equally new replies: with times 10, 12 and 12
        // the second reply stays.
        if (!thread.latestReply || message.timestamp > thread.latestReply->timestamp)
            thread.latestReply = message;
    }
    return threads;
}

} // namespace

QCoro::Task<void> markThreadOpened(ThreadReadView view, QString roomId, QString threadRootId,
                                   std::optional<QString> latestReplyEventId)
{
    if (!mayMark())
        co_return;
    const QString userId = markingUserId(view);
    // Recorded before the first suspension, so the local marker does not wait for the server.
    markOpenedNow(userId, threadRootId, QDateTime::currentDateTime());
    co_await sendThreadReceipt(view, roomId, threadRootId, latestReplyEventId);
    // Comes last so that the summaries are computed again with the new marker in place and after
    // the receipt call has finished.
    view.summaries->invalidate(roomId);
}

QCoro::Task<void> refreshOpenThreadReceipt(ThreadReadView view, QString roomId, QString threadRootId)
{
    const std::optional<QString> noReply;
    co_await markThreadOpened(view, roomId, threadRootId, noReply);
}

QCoro::Task<int> markAllThreadsOpened(ThreadReadView view, QString roomId)
{
    if (!mayMark())
        co_return 0;
    std::vector<ThreadSummaryAccess::Thread> unread;
    // The unread threads are moved into a list of the coroutine's own, which stays unchanged while
    // the loop below suspends between receipts.
    for (ThreadSummaryAccess::Thread& thread : view.summaries->threadsOf(roomId))
        if (thread.unread)
            unread.push_back(std::move(thread));
    if (unread.empty())
        co_return 0;
    const QString userId = markingUserId(view);
    // One time, taken before the first receipt, serves all the threads. A reply dated after it,
    // arriving while receipts are awaited, is still later than the marker.
    const QDateTime now = QDateTime::currentDateTime();
    for (const ThreadSummaryAccess::Thread& thread : unread) {
        markOpenedNow(userId, thread.rootEventId, now);
        co_await sendThreadReceipt(view, roomId, thread.rootEventId, thread.latestReplyEventId);
    }
    view.summaries->invalidate(roomId);
    co_return static_cast<int>(unread.size());
}

QCoro::Task<int> markAllRoomThreadsOpenedDirect(QString roomId)
{
    MatrixRoomService* rooms = MatrixRoomService::existing();
    // Unlike mayMark, a missing room service ends the call here, since both the user id and the
    // messages come from it.
    if (!rooms || !MatrixService::instance().isLoggedIn() || !rooms->isReadSurfaceActive())
        co_return 0;
    const QString userId = clientUserId(*rooms);
    const std::vector<RoomThread> threads = heldThreadsOf(*rooms, roomId);
    const QDateTime now = QDateTime::currentDateTime();
    for (const RoomThread& thread : threads) {
        markOpenedNow(userId, thread.rootId, now);
        if (thread.latestReply && !thread.latestReply->eventId.isEmpty())
            core::spawn(rooms->sendThreadReadReceipt(thread.latestReply->eventId, roomId, thread.rootId));
    }
    // Counts each held thread, including those already read and those for which no receipt went
    // out.
    co_return static_cast<int>(threads.size());
}

void resetThreadReadStateForAccountSwitch()
{
    ThreadOpenedMemory::instance().clear();
    if (MatrixRoomService* rooms = MatrixRoomService::existing())
        rooms->resetThreadReceiptGate();
}

} // namespace tessaly::features::chat
