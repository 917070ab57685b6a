/*
 * Sends texts, replies, edits, thread replies and reactions, and retries messages that failed.
 * Message sends build their content and go through guardedSend, which gives unexpected errors one
 * exception type, to sendEventWithEchoFirst, which records the event and puts it in the timeline;
 * trackSend then waits for the answer. Reactions take their own path: an existing own reaction is
 * looked up first, and a new one is recorded and sent without a timeline echo. Both paths share
 * the state in sends_, and after their waits they compare serviceGeneration_ with the value taken
 * before, so that late answers leave newer state alone.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_service_error.h"
#include "core/rooms/list/direct_chats.h"
#include "core/rooms/sending/relation_content.h"
#include "core/rooms/sending/send_failure.h"
#include "core/rooms/stored_event_decryption.h"
#include "core/rooms/text_message_content.h"
#include "core/rooms/timeline/event_fields.h"
#include "core/utils/server_reply_id.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/outgoing_room_event.h"
#include "platform/matrix/timeline.h"

#include <QPointer>
#include <QUuid>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using event_fields::effectiveEvent;
using platform::matrix::StoredEvent;
using platform::matrix::Timeline;
using platform::matrix::TimelineItem;

bool isSentOrSynced(TimelineItem::Status status)
{
    return status == TimelineItem::Status::Sent || status == TimelineItem::Status::Synced;
}

bool isOwnReaction(const StoredEvent& event, const std::string& userId, const std::string& eventId,
                   const std::string& key)
{
    // A redacted reaction can still be listed. Counting it would make a toggle redact it again
    // instead of adding a new one.
    const bool redacted = event.unsignedData.is_object() && event.unsignedData.contains("redacted_because");
    if (event.type != "m.reaction" || event.sender != userId || redacted || !event.content.is_object())
        return false;
    // The object checks come before value(), which throws on JSON that is not an object.
    const auto relation = event.content.find("m.relates_to");
    return relation != event.content.end() && relation->is_object() && relation->value("event_id", "") == eventId
           && relation->value("key", "") == key;
}

} // namespace

// Answers true only when the peer's member event says "leave" or "ban". A missing room, peer or
// member event gives false, so sending is not blocked for lack of data, and a peer who is merely
// invited counts as available.
bool MatrixRoomService::isDirectRoomPeerUnavailable(const QString& roomId)
{
    const auto room = getRoomById(roomId);
    if (!room)
        return false;
    client();
    const std::optional<QString> ownUserId = session_.userId();
    if (!isDirectChatRoom(*room, roomList_.state.createdGroupRoomIds, ownUserId))
        return false;
    const auto peer = getOtherUserIdInRoom(*room, ownUserId.value_or(QString()), roomList_.state.createdGroupRoomIds);
    if (!peer || peer->isEmpty())
        return false;
    const auto member = room->state("m.room.member", peer->toStdString());
    if (!member || !member->content.is_object())
        return false;
    const std::string membership = member->content.value("membership", "");
    return membership == "leave" || membership == "ban";
}

// Runs first in text, reply and thread sends, so a refusal leaves neither a record nor an echo
// behind. Edits and sendMessage do not call it.
void MatrixRoomService::ensureDirectPeerIsActive(const QString& roomId)
{
    if (isDirectRoomPeerUnavailable(roomId))
        throw MessageSendException::peerInactive();
}

// The arguments are taken by value because the coroutine frame must own them: a reference could
// dangle once the first wait suspends the call.
QCoro::Task<QString> MatrixRoomService::sendTextMessage(QString roomId, QString text, std::function<void()> onEcho,
                                                        QString transactionId)
{
    ensureDirectPeerIsActive(roomId);
    const auto room = getRoomById(roomId);
    if (!room)
        throw MessageSendException::roomNotFound();
    Json content = buildTextContent(*room, session_.userId().value_or(QString()), text).toEventContent();
    const QString eventId = co_await guardedSend(roomId, std::move(content), std::move(onEcho), transactionId);
    debugConsole(QStringLiteral("✅ Sent text message: ") + eventId);
    co_return eventId;
}

QCoro::Task<QString> MatrixRoomService::sendReply(QString text, QString replyToEventId, QString roomId,
                                                  std::function<void()> onEcho, QString transactionId)
{
    ensureDirectPeerIsActive(roomId);
    const auto room = getRoomById(roomId);
    if (!room)
        throw MessageSendException::replyRoomNotFound();
    // Validated before the content is built, because the reply content is made from the target
    // event itself and not just from its id.
    const StoredEvent target = co_await validateReply(roomId, replyToEventId);
    Json textContent = buildTextContent(*room, session_.userId().value_or(QString()), text).toEventContent();
    Json content = replyContent(std::move(textContent), target, roomId);
    const QString eventId = co_await guardedSend(roomId, std::move(content), std::move(onEcho), transactionId);
    debugConsole(QStringLiteral("✅ Sent reply: ") + eventId);
    co_return eventId;
}

QCoro::Task<QString> MatrixRoomService::sendMessage(QString text, QString roomId, Json extraContent)
{
    if (!getRoomById(roomId))
        throw MessageSendException::roomNotFound();
    Json content = {{"msgtype", "m.text"}, {"body", text.toStdString()}};
    // Extra keys win over the defaults: {"msgtype": "m.notice"} replaces "m.text" while the body
    // stays. Anything but an object, null included, is ignored.
    if (extraContent.is_object())
        for (const auto& [key, value] : extraContent.items())
            content[key] = value;
    co_return co_await guardedSend(roomId, std::move(content), {});
}

QCoro::Task<QString> MatrixRoomService::editMessage(QString roomId, QString eventId, QString newText,
                                                    std::function<void()> onEcho, QString transactionId)
{
    const auto room = getRoomById(roomId);
    if (!room)
        throw MessageSendException::roomNotFound();
    const Json replacement = buildTextContent(*room, session_.userId().value_or(QString()), newText).toEventContent();
    Json content = editContent(replacement, eventId);
    // The result is the id of the edit event, not of the message being edited.
    const QString editId = co_await guardedSend(roomId, std::move(content), std::move(onEcho), transactionId);
    debugConsole(QStringLiteral("✅ Edited message: ") + eventId);
    co_return editId;
}

QCoro::Task<QString> MatrixRoomService::sendThreadReply(QString roomId, QString threadRootId, QString text,
                                                        std::optional<QString> replyToEventId,
                                                        std::function<void()> onEcho, QString transactionId)
{
    ensureDirectPeerIsActive(roomId);
    const auto room = getRoomById(roomId);
    if (!room)
        throw MessageSendException::replyRoomNotFound();
    // Only the check matters here, so the event is dropped: the thread relation is built from ids
    // alone. Without a reply target nothing is looked up.
    if (replyToEventId)
        co_await validateReply(roomId, *replyToEventId);
    Json textContent = buildTextContent(*room, session_.userId().value_or(QString()), text).toEventContent();
    Json content = threadReplyContent(std::move(textContent), threadRootId, replyToEventId);
    const QString eventId = co_await guardedSend(roomId, std::move(content), std::move(onEcho), transactionId);
    debugConsole(QStringLiteral("✅ Sent thread reply to ") + threadRootId + QStringLiteral(" (in_reply_to: ")
                 + replyToEventId.value_or(threadRootId) + QStringLiteral("): ") + eventId);
    co_return eventId;
}

// Looks for the reply target in the room's timeline first and asks for it by id only when it is
// not listed there. An id that isServerReplyId rejects ends in replyNotConfirmed; an item in
// another state than sent or synced, or an event that can't be found, ends in replyNotQuotable.
QCoro::Task<StoredEvent> MatrixRoomService::validateReply(QString roomId, QString eventId)
{
    if (!isServerReplyId(eventId))
        throw MessageSendException::replyNotConfirmed();
    QPointer<Timeline> timeline(getOrCreateTimeline(roomId));
    if (timeline) {
        const std::string id = eventId.toStdString();
        for (const TimelineItem& item : timeline->items())
            if (item.event.eventId == id) {
                if (!isSentOrSynced(item.status))
                    throw MessageSendException::replyNotQuotable();
                co_return item.event;
            }
    }
    std::optional<StoredEvent> found;
    // A lookup that throws leaves the result empty, so the caller gets the same replyNotQuotable
    // error as for an unknown event.
    try {
        if (timeline)
            found = co_await timeline->eventById(eventId.toStdString());
    } catch (const std::exception&) {
    }
    if (!found || !isServerReplyId(QString::fromStdString(found->eventId)))
        throw MessageSendException::replyNotQuotable();
    co_return *found;
}

// MessageSendException and MatrixServiceError pass through unchanged, since callers can tell them
// apart by type. Anything else is wrapped with a readable description and the original exception
// as its cause, after the timeline has been told to refresh.
QCoro::Task<QString> MatrixRoomService::guardedSend(QString roomId, Json content, std::function<void()> onEcho,
                                                    QString transactionId)
{
    std::exception_ptr failure;
    try {
        co_return co_await sendEventWithEchoFirst(roomId, std::move(content), std::move(onEcho), transactionId);
    } catch (const MessageSendException&) {
        throw;
    } catch (const MatrixServiceError&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    emitTimeline(roomId, true);
    throw MessageSendException(describeSendFailure(failure), std::nullopt, failure);
}

QCoro::Task<QString> MatrixRoomService::sendEventWithEchoFirst(QString roomId, Json content,
                                                               std::function<void()> onEcho, QString transactionId)
{
    platform::matrix::MatrixClient& matrix = client();
    const auto room = getRoomById(roomId);
    if (!room)
        throw MessageSendException::roomNotFound();
    // Checked before the record and the echo exist, so an encrypted room without its keys ready
    // gets no message that would have to be taken back.
    if (room->encryption() && (!matrix.encryption() || !matrix.pickledOlmAccount()))
        throw MessageSendException::encryptionNotReady();
    if (sends_.busy(roomId))
        throw MessageSendException::sendPending();
    Timeline* timeline = getOrCreateTimeline(roomId);
    if (!timeline)
        throw MessageSendException::roomNotFound();
    // An id given by the caller is kept, so that the caller can recognise its message in knowsSend
    // and sendConfirmed.
    const std::string txn = transactionId.isEmpty() ? Timeline::newTransactionId() : transactionId.toStdString();
    // The record must be written first: the next statement moves the content away, and the record
    // should exist before the send starts.
    recordSend(roomId, "m.room.message", content, txn);
    std::string sent = timeline->send("m.room.message", std::move(content), txn);
    co_return co_await trackSend(roomId, timeline, std::move(sent), std::move(onEcho));
}

// Follows one send from its echo to the server's answer. It notes the session, client, user and
// service generation at the start, and the hooks compare against these to decide whether the
// attempt still counts. New messages and retries both end up here.
QCoro::Task<QString> MatrixRoomService::trackSend(QString roomId, Timeline* timeline, std::string transactionId,
                                                  std::function<void()> onEcho)
{
    platform::matrix::MatrixClient* matrix = &client();
    const int sessionGeneration = session_.sessionGeneration();
    const int generation = serviceGeneration_;
    const std::optional<std::string> userId = matrix->userId();
    const int attempt = ++sends_.sequence;
    QPointer<MatrixRoomService> self(this);
    EchoFirstSend::Hooks hooks;
    hooks.isCurrent = [this, self, roomId, attempt, sessionGeneration, generation, matrix, userId] {
        // The self check must stay first, because the other conditions read members of the
        // service, which may be gone by then.
        if (!self || serviceGeneration_ != generation || session_.sessionGeneration() != sessionGeneration
            || session_.clientOrNull() != matrix || matrix->userId() != userId)
            return false;
        const std::shared_ptr<EchoFirstSend> entry = sends_.inFlight.value(roomId);
        // If attempt 7 is waiting and attempt 8 takes over the room, the entry says 8 and attempt
        // 7 is no longer current. With no entry for the room, the attempt still counts.
        return !entry || entry->attempt() == attempt;
    };
    hooks.emitTimeline = [this, self, roomId] {
        if (self)
            emitTimeline(roomId, true);
    };
    hooks.onEcho = std::move(onEcho);
    // Kept by this caller until it has the answer and by the room until the server's.
    const std::shared_ptr<EchoFirstSend> send(
        new EchoFirstSend(attempt, timeline, std::move(transactionId), sends_.expiry, std::move(hooks)),
        [](EchoFirstSend* done) { done->deleteLater(); });
    // The released handler may drop the room's share while the object is still emitting its
    // signal. The deleter's deleteLater puts off the destruction until control is back in the
    // event loop.
    sends_.inFlight.insert(roomId, send);
    // Not trimmed while the server has not answered.
    const TimelineLease lease = retainRoomTimeline(roomId);
    // Paired with endForegroundSend in the released handler, so a send that is never released
    // would leave the foreground state open.
    keys_->beginForegroundSend();
    // Connected before the wait below. The handler holds a raw pointer on purpose: a shared one,
    // stored in the object's own connection, would keep the object alive through itself.
    connect(send.get(), &EchoFirstSend::released, this,
            [this, roomId, raw = send.get(), lease, generation, answered = QPointer<Timeline>(timeline)] {
                keys_->endForegroundSend(generation);
                // The entry is removed only if it is still this send; a newer attempt may have
                // replaced it, or resetSending may have emptied the map.
                if (sends_.inFlight.value(roomId).get() == raw)
                    sends_.inFlight.remove(roomId);
                // In another generation the record and the timeline lease are left alone. The
                // foreground send has already been ended above with the generation it began under.
                if (serviceGeneration_ != generation)
                    return;
                settleRecord(answered, raw->transactionId());
                releaseTimelineLease(roomId, lease);
            });
    const std::string eventId = co_await send->result();
    // The signal is skipped when the service is gone or has changed generation, but the caller
    // still receives the event id.
    if (self && serviceGeneration_ == generation)
        Q_EMIT sendConfirmed(roomId, QString::fromStdString(send->transactionId()));
    co_return QString::fromStdString(eventId);
}

QString MatrixRoomService::newTransactionId()
{
    return QString::fromStdString(Timeline::newTransactionId());
}

// True if the transaction has a stored record or an item in the room's timeline. The records are
// asked first, which can spare creating a timeline.
bool MatrixRoomService::knowsSend(const QString& roomId, const QString& transactionId)
{
    if (transactionId.isEmpty())
        return false;
    if (sends_.records.find(transactionId))
        return true;
    const Timeline* timeline = getOrCreateTimeline(roomId);
    return timeline && timeline->itemOf(transactionId.toStdString());
}

std::function<QCoro::Task<QString>()> MatrixRoomService::messageRetry(const QString& roomId,
                                                                      const QString& transactionId)
{
    // An empty function means there is nothing to retry now, so callers must test the result
    // before calling it.
    auto retry = echoRetry(roomId, transactionId);
    if (!retry)
        return {};
    // The user's word: the automatic resends start over from the shortest wait.
    return [this, transactionId, retry = std::move(retry)] {
        // Happens when the retry is called, not when it is handed out, so merely asking for one
        // leaves the waiting times as they are.
        sends_.backoff.forget(transactionId);
        return retry();
    };
}

// Checks that a retry is possible now and returns a function that can be called later. Time may
// pass in between, so retryEcho repeats the checks on the timeline, the session and the busy
// state.
std::function<QCoro::Task<QString>()> MatrixRoomService::echoRetry(const QString& roomId, const QString& transactionId)
{
    const Timeline* timeline = openTimeline(roomId);
    if (!timeline || sends_.busy(roomId))
        return {};
    const std::string txn = transactionId.toStdString();
    if (!MessageEventRetry::isRetryable(*timeline, txn))
        return {};
    // Bound to the session and client the failed message was shown under.
    MessageEventRetry::IsCurrent current = [this, generation = serviceGeneration_,
                                            session = session_.sessionGeneration(), client = clientOrNull()] {
        return serviceGeneration_ == generation && session_.sessionGeneration() == session && clientOrNull() == client;
    };
    return [this, roomId, txn, current] { return retryEcho(roomId, txn, current); };
}

QCoro::Task<QString> MatrixRoomService::retryEcho(QString roomId, std::string transactionId,
                                                  MessageEventRetry::IsCurrent current)
{
    Timeline* timeline = openTimeline(roomId);
    if (!current() || !timeline)
        throw MessageSendException::returnedNull();
    if (sends_.busy(roomId))
        throw MessageSendException::sendPending();
    // Runs as a callback of the retry: the record is renewed first, then the send is tracked under
    // its old transaction id. There is no echo callback, as the failed message is already in the
    // timeline.
    MessageEventRetry::Track track = [this, roomId, timeline, transactionId] {
        recordRetry(roomId, *timeline, transactionId);
        return trackSend(roomId, timeline, transactionId, {});
    };
    co_return co_await sends_.retries.send(*timeline, std::move(transactionId), std::move(current), std::move(track));
}

QCoro::Task<void> MatrixRoomService::sendReaction(QString eventId, QString key, QString roomId)
{
    co_await reactTo(std::move(eventId), std::move(key), std::move(roomId), true);
}

QCoro::Task<void> MatrixRoomService::addReaction(QString eventId, QString key, QString roomId)
{
    co_await reactTo(std::move(eventId), std::move(key), std::move(roomId), false);
}

// An own reaction with the same key is redacted when toggle is true and left as it is when false.
// Without one, both cases send a new reaction. So tapping the same key twice with toggle adds and
// then removes it, while adding twice keeps one.
QCoro::Task<void> MatrixRoomService::reactTo(QString eventId, QString key, QString roomId, bool toggle)
{
    const auto room = getRoomById(roomId);
    if (!room)
        co_return;
    platform::matrix::MatrixClient& matrix = client();
    const std::string userId = matrix.userId().value_or(std::string());
    const std::string target = eventId.toStdString();
    const std::string reactionKey = key.toStdString();
    std::shared_ptr<platform::matrix::MatrixApi> api = matrix.api();
    std::optional<std::string> own;
    if (const Timeline* timeline = openTimeline(roomId)) {
        const auto& items = timeline->items();
        // Walks from the newest item backwards and stops at the first match. Items that are
        // neither sent nor synced are passed over.
        for (auto it = items.rbegin(); it != items.rend() && !own; ++it)
            if (isSentOrSynced(it->status) && isOwnReaction(effectiveEvent(*it), userId, target, reactionKey))
                own = it->event.eventId;
    }
    // What the open timeline does not show yet (or has not loaded), the server's aggregation knows; in an
    // encrypted room it lists reactions as m.room.encrypted, by their readable relation.
    // The room's store belongs to the client: an account switch during a wait ends the toggle.
    const int generation = serviceGeneration_;
    std::vector<std::string> types{"m.reaction"};
    if (room->encryption())
        types.push_back("m.room.encrypted");
    // No request is made if the timeline already gave a match. Otherwise an unencrypted room costs
    // one request, and an encrypted one a second if the first finds nothing.
    for (const std::string& type : types) {
        if (own)
            break;
        const Json page = co_await api->relations(room->id(), target, "m.annotation", type);
        if (generation != serviceGeneration_)
            co_return;
        for (const Json& event : page.value("chunk", Json::array())) {
            const StoredEvent read =
                decryptWithHeldKeys(clientOrNull(), room->id(), platform::matrix::parseEvent(event));
            if (!own && isOwnReaction(read, userId, target, reactionKey))
                own = read.eventId;
        }
    }
    if (own && !toggle)
        co_return;
    const std::string txn = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    if (own) {
        co_await api->redact(room->id(), *own, txn);
        emitTimeline(roomId);
        co_return;
    }
    const Json content = {{"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", target}, {"key", reactionKey}}}};
    // The record comes before the send, because sendRecordedReaction removes it on success and
    // marks it failed on a passing error. The redaction above has no record.
    recordSend(roomId, "m.reaction", content, txn);
    co_await sendRecordedReaction(roomId, content, QString::fromStdString(txn));
}

// Sends a reaction that already has a record and settles that record by the outcome. It returns
// quietly if the room or client is missing, or if the same transaction is already on its way, so
// one record is not sent twice at the same time.
QCoro::Task<void> MatrixRoomService::sendRecordedReaction(QString roomId, nlohmann::ordered_json content, QString transactionId)
{
    const auto room = getRoomById(roomId);
    platform::matrix::MatrixClient* matrix = clientOrNull();
    if (!room || !matrix || sends_.reacting.contains(transactionId))
        co_return;
    std::shared_ptr<platform::matrix::MatrixApi> api = matrix->api();
    platform::matrix::ClientEncryption* encryption = matrix->encryption();
    platform::matrix::RoomEventEncryptor encrypt =
        encryption ? encryption->encryptorFor(room->id()) : platform::matrix::RoomEventEncryptor();
    QPointer<MatrixRoomService> self(this);
    const int generation = serviceGeneration_;
    // Capturing by reference works because the lambda lives in the same coroutine frame as the
    // values it reads. As above, self is tested before the member is touched.
    const auto current = [&] { return self && generation == serviceGeneration_; };
    sends_.reacting.insert(transactionId);
    std::exception_ptr failed;
    try {
        platform::matrix::OutgoingRoomEvent outgoing =
            co_await platform::matrix::outgoingRoomEvent(*room, "m.reaction", std::move(content), std::move(encrypt));
        // Another account's records are closed: this one stays kept for its next sign-in.
        if (!current())
            co_return;
        // The record's transaction id goes along with the request, which lets the server recognise
        // a repeated send of the same reaction instead of adding a second event.
        co_await api->sendMessageEvent(room->id(), outgoing.type, transactionId.toStdString(),
                                       std::move(outgoing.content));
    } catch (...) {
        failed = std::current_exception();
    }
    // After a change of generation even a failure ends here without an exception, and neither the
    // set nor the records are touched.
    if (!current())
        co_return;
    sends_.reacting.remove(transactionId);
    if (!failed) {
        sends_.records.remove(transactionId);
        emitTimeline(roomId);
        co_return;
    }
    // A reaction has no bubble to retry from: one refused for good goes, and its caller hears why.
    if (isLastingRefusal(failed))
        sends_.records.remove(transactionId);
    else
        sends_.records.markFailed(transactionId, describeSendFailure(failed), false);
    std::rethrow_exception(failed);
}

void MatrixRoomService::resetSending()
{
    // Aborting can run the released handlers, which remove entries from sends_.inFlight. Looping
    // over a copy keeps the iteration valid and the sends alive, and since the map is emptied
    // first, the handlers find no entry of their own.
    const auto inFlight = sends_.inFlight;
    sends_.inFlight.clear();
    sends_.records.close();
    sends_.resending.clear();
    sends_.reacting.clear();
    sends_.backoff.reset();
    sends_.syncFailed = false;
    for (const std::shared_ptr<EchoFirstSend>& send : inFlight)
        send->abort();
}

} // namespace tessaly::core
