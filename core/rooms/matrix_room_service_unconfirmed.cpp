/*
 * Keeps a record of sends that have no confirmation yet and brings them back after a restart.
 * sends_.records is the shared list: recordSend adds to it, settleRecord and settleSyncedRecords
 * mark or remove entries, and restoreUnconfirmed puts what is left into a timeline as failed
 * messages. resendFailedSends then retries the oldest one per room through resendFailed, which
 * calls it again after a success. The resending coroutines check the service and its generation
 * after their wait, before they change shared state.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/sending/send_failure.h"
#include "core/services/spawn_task.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/timeline.h"

#include <QDateTime>
#include <QPointer>

namespace tessaly::core {
namespace {

using platform::matrix::Timeline;
using platform::matrix::TimelineItem;

} // namespace

QCoro::Task<void> MatrixRoomService::openUnconfirmedSends()
{
    const std::optional<QString> userId = session_.userId();
    if (!userId)
        co_return;
    const int generation = serviceGeneration_;
    QPointer<MatrixRoomService> self(this);
    co_await sends_.records.open(*userId);
    if (!self || generation != serviceGeneration_)
        co_return;
    // Timelines opened before the records were read missed them; later ones get theirs in
    // createTimeline.
    for (auto it = timelines_.open.cbegin(); it != timelines_.open.cend(); ++it)
        restoreUnconfirmed(it.key(), *it.value());
    resendFailedSends();
    media_.resumeHeldUploads();
}

bool MatrixRoomService::hasEarlierUnconfirmedText(const QString& roomId, qint64 timeMs) const
{
    const QList<UnconfirmedSend>& records = sends_.records.all();
    return std::any_of(records.cbegin(), records.cend(), [&](const UnconfirmedSend& send) {
        // A send that was refused for good holds nothing up, and the comparison is strict: a
        // record made at 1000 counts for 1001 but not for 1000.
        return send.roomId == roomId && send.type != "m.reaction" && !send.lasting && send.createdAtMs < timeMs;
    });
}

const UnconfirmedSend* MatrixRoomService::unconfirmedSend(const QString& transactionId) const
{
    return sends_.records.find(transactionId);
}

QCoro::Task<void> MatrixRoomService::unconfirmedSendsWritten()
{
    co_await openUnconfirmedSends();
    co_await sends_.records.written();
}

void MatrixRoomService::recordSend(const QString& roomId, const std::string& type,
                                   const nlohmann::ordered_json& content, const std::string& transactionId)
{
    UnconfirmedSend send;
    send.transactionId = QString::fromStdString(transactionId);
    send.roomId = roomId;
    send.type = type;
    send.content = content;
    send.createdAtMs = QDateTime::currentMSecsSinceEpoch();
    sends_.records.add(std::move(send));
}

void MatrixRoomService::recordRetry(const QString& roomId, const Timeline& timeline, const std::string& transactionId)
{
    const QString txn = QString::fromStdString(transactionId);
    // A retry updates the record it has instead of adding a second one under the same id. Without
    // a record, one is rebuilt from the timeline's item and dated now.
    if (sends_.records.find(txn)) {
        sends_.records.markPending(txn);
        return;
    }
    if (const TimelineItem* item = timeline.itemOf(transactionId))
        recordSend(roomId, item->event.type, item->event.content, transactionId);
}

void MatrixRoomService::settleRecord(const Timeline* timeline, const std::string& transactionId)
{
    const TimelineItem* item = timeline ? timeline->itemOf(transactionId) : nullptr;
    // No answer known: the record stays pending.
    if (!item || item->status == TimelineItem::Status::Sending)
        return;
    const QString txn = QString::fromStdString(transactionId);
    // A failed send keeps its record for another try, and a lasting refusal marks it so that
    // resendFailedSends passes it over. The remaining states mean it was sent and end the record.
    if (item->status == TimelineItem::Status::Failed)
        sends_.records.markFailed(txn, describeSendFailure(item->failure), isLastingRefusal(item->failure));
    else
        sends_.records.remove(txn);
    media_.resumeHeldUploads();
}

void MatrixRoomService::settleSyncedRecords(const platform::matrix::SyncChanges& changes)
{
    // A synced event carrying a transaction id shows that the send arrived, even if its own answer
    // was never received.
    for (const platform::matrix::RoomChanges& room : changes.rooms)
        for (const platform::matrix::StoredEvent& event : room.timeline)
            if (event.transactionId)
                sends_.records.remove(QString::fromStdString(*event.transactionId));
    media_.resumeHeldUploads();
}

void MatrixRoomService::restoreUnconfirmed(const QString& roomId, Timeline& timeline)
{
    // A copy, because records are removed from the store while this list is walked.
    const QList<UnconfirmedSend> records = sends_.records.all();
    for (const UnconfirmedSend& send : records) {
        // A reaction shows on its message once it is sent, not as a bubble of its own.
        if (send.roomId != roomId || send.type == "m.reaction")
            continue;
        const std::string txn = send.transactionId.toStdString();
        // The timeline already shows this send, so it is not added twice; the record goes only if
        // the item counts as sent or synced.
        if (const TimelineItem* item = timeline.itemOf(txn)) {
            if (item->status == TimelineItem::Status::Sent || item->status == TimelineItem::Status::Synced)
                sends_.records.remove(send.transactionId);
            continue;
        }
        // A send cut off by the end of the last run failed as far as anyone can tell.
        const QString reason = send.reason.isEmpty() ? describeSendFailure(nullptr) : send.reason;
        timeline.restoreFailed(send.type, send.content, txn, send.createdAtMs, reason.toStdString());
    }
}

void MatrixRoomService::resendFailedSends()
{
    if (!sends_.records.isOpen() || !clientOrNull())
        return;
    QSet<QString> seen;
    const QList<UnconfirmedSend> records = sends_.records.all();
    for (const UnconfirmedSend& send : records) {
        // Checked before the room is claimed, so a lasting refusal does not hold back the sends
        // after it.
        if (send.lasting)
            continue;
        // Reactions wait for nothing: what they point at is sent already.
        if (send.type == "m.reaction") {
            if (!sends_.reacting.contains(send.transactionId) && sends_.backoff.due(send.transactionId))
                spawn(resendReaction(send));
            continue;
        }
        // One send per room and pass. Given A1 still in backoff, A2 and B1, A1 claims room A and
        // is passed over, A2 finds the room claimed, and B1 can go out.
        if (seen.contains(send.roomId))
            continue;
        // Oldest first: a later one waits for the one before it, also while that one waits to go again.
        seen.insert(send.roomId);
        if (sends_.busy(send.roomId) || sends_.resending.contains(send.roomId)
            || !sends_.backoff.due(send.transactionId) || media_.mediaSentBefore(send.roomId, send.createdAtMs))
            continue;
        // The retry works on the failed message in the timeline, so a closed room is opened for
        // it.
        const Timeline* timeline = getOrCreateTimeline(send.roomId);
        const TimelineItem* item = timeline ? timeline->itemOf(send.transactionId.toStdString()) : nullptr;
        if (item && item->status == TimelineItem::Status::Failed)
            spawn(resendFailed(send.roomId, send.transactionId));
    }
}

QCoro::Task<void> MatrixRoomService::resendFailed(QString roomId, QString transactionId)
{
    const auto retry = echoRetry(roomId, transactionId);
    if (!retry)
        co_return;
    QPointer<MatrixRoomService> self(this);
    const int generation = serviceGeneration_;
    // Marks the room as resending, so that a pass started during the wait does not send a second
    // message beside this one.
    sends_.resending.insert(roomId);
    bool sent = false;
    try {
        // An empty answer counts as a failure, just like an exception.
        sent = !(co_await retry()).isEmpty();
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("⚠️ [MatrixRoomService] a kept send failed again: ") + roomId);
    }
    if (!self || generation != serviceGeneration_)
        co_return;
    sends_.resending.remove(roomId);
    // The next of the room goes at once; after a failure a later sync tries again, once its wait is over.
    if (!sent) {
        sends_.backoff.failed(transactionId);
        co_return;
    }
    sends_.backoff.forget(transactionId);
    resendFailedSends();
}

// Takes the record by value, since the list it came from may be gone before the answer arrives. No
// next send is started here, as reactions do not wait in line.
QCoro::Task<void> MatrixRoomService::resendReaction(UnconfirmedSend send)
{
    QPointer<MatrixRoomService> self(this);
    const int generation = serviceGeneration_;
    bool sent = true;
    try {
        co_await sendRecordedReaction(send.roomId, send.content, send.transactionId);
    } catch (const std::exception&) {
        sent = false;
        debugConsole(QStringLiteral("⚠️ [MatrixRoomService] a kept reaction failed again: ") + send.roomId);
    }
    if (!self || generation != serviceGeneration_)
        co_return;
    if (sent)
        sends_.backoff.forget(send.transactionId);
    else
        sends_.backoff.failed(send.transactionId);
}

bool MatrixRoomService::discardFailedSend(const QString& roomId, const QString& transactionId)
{
    Timeline* timeline = openTimeline(roomId);
    if (!timeline || !timeline->discardFailed(transactionId.toStdString()))
        return false;
    // Without this, restoreUnconfirmed would bring the message back at the next open.
    sends_.records.remove(transactionId);
    sends_.backoff.forget(transactionId);
    media_.resumeHeldUploads();
    return true;
}

} // namespace tessaly::core
