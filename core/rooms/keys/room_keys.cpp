/*
 * Finds unreadable messages in a room's timeline, has their keys fetched in the background and
 * shows the messages again when keys come. autoRequestKeysForUndecryptedMessages() starts the
 * search and feeds requests_, which spaces and queues the work; arriving keys return through the
 * signal bound in bindSessionKeyListener() and lead to redecryptSession() and a new emission.
 * After a key restore, open rooms are reloaded at once and the others are told by a generation
 * number when they are next used. Delayed work checks that it still belongs to the same open room,
 * or is stopped by unbind() and reset().
 */
#include "core/rooms/keys/room_keys.h"

#include "core/rooms/room_event_texts.h"
#include "core/rooms/timeline/event_fields.h"
#include "core/rooms/timeline/message_text.h"
#include "core/security/local_decrypted_message_store.h"
#include "core/security/matrix_crypto_service.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/timeline.h"

#include <QPointer>
#include <algorithm>
#include <set>

namespace tessaly::core {
namespace {

using platform::matrix::ClientEncryption;
using platform::matrix::StoredEvent;
using platform::matrix::Timeline;
using platform::matrix::TimelineItem;
using namespace event_fields;

constexpr qsizetype kNewestExamined = 30;

// Narrower than isUndecryptable(): it looks for the mark of a failed decryption in the event
// itself and ignores bodies kept in the caches.
bool isBadEncrypted(const StoredEvent& event)
{
    return event.type == "m.room.encrypted" && stringMember(event.content, "msgtype") == QStringLiteral("m.bad.encrypted");
}

// Still encrypted, unless a readable body of it was kept.
bool isUndecryptable(const TimelineItem& item, const DecryptedEventCaches& caches)
{
    const StoredEvent& event = effectiveEvent(item);
    if (event.type != "m.room.encrypted")
        return false;
    const QString* kept = caches.bodies.find(text(event.eventId));
    // A kept body that is empty or only the placeholder text does not count as readable, so the
    // key is still asked for.
    return !kept || kept->isEmpty() || isUndecryptedText(*kept);
}

QCoro::Task<void> ignoringErrors(QCoro::Task<void> work)
{
    try {
        co_await std::move(work);
    } catch (...) {
        // Automatic key work never reaches the user.
    }
}

QCoro::Task<std::optional<QString>> currentBackupVersion(std::shared_ptr<platform::matrix::MatrixApi> api)
{
    const platform::matrix::Json version = co_await api->getBackupVersion();
    co_return stringMember(version, "version");
}

QCoro::Task<bool> askBackupOnly(QPointer<ClientEncryption> encryption, std::string roomId, std::string sessionId)
{
    // Throws rather than answers: true would be recorded as a key missing from the backup, with
    // its ten-minute pause, while an exception counts as an ordinary failure with a short
    // back-off.
    if (!encryption)
        throw std::runtime_error("the encryption stopped");
    const auto lookup = co_await encryption->lookUpRoomKey(std::move(roomId), std::move(sessionId));
    co_return lookup == ClientEncryption::BackupSessionLookup::notInBackup;
}

QCoro::Task<void> loadRoomKeys(QPointer<ClientEncryption> encryption, std::string roomId)
{
    if (encryption)
        co_await encryption->restoreRoomKeys(std::move(roomId));
}

std::function<QCoro::Task<void>()> roomKeysLoader(ClientEncryption& encryption, const QString& roomId)
{
    // The queue may run the loader much later, so it holds a QPointer and its own copy of the room
    // id. If the encryption is gone by then, the load ends without doing anything.
    return [encryption = QPointer<ClientEncryption>(&encryption), room = roomId.toStdString()] {
        return loadRoomKeys(encryption, room);
    };
}

// A one-shot timer that a replacement or a reset stops, maybe from inside its own timeout.
std::shared_ptr<QTimer> startedTimer(QObject* context, int ms, std::function<void()> fire)
{
    // A QTimer must not be deleted while it emits timeout, which would happen when a handler
    // replaces the pointer that owns it. It is therefore stopped now and deleted by the event
    // loop.
    std::shared_ptr<QTimer> timer(new QTimer, [](QTimer* dropped) {
        dropped->stop();
        dropped->deleteLater();
    });
    timer->setSingleShot(true);
    // With context as receiver, Qt drops the connection when that object is destroyed, and fire is
    // not called after it.
    QObject::connect(timer.get(), &QTimer::timeout, context, std::move(fire));
    timer->start(ms);
    return timer;
}

} // namespace

RoomKeys::RoomKeys(std::unique_ptr<RoomKeySources> sources, ManualKeyRequests::Later later)
    : manual(now, std::move(later)), sources_(std::move(sources)),
      requests_(now, [this] { return sources_->sessionGeneration(); }, [this] { return automaticKeyBackupPaused(); })
{
}

bool RoomKeys::automaticKeyBackupPaused() const
{
    if (foregroundSends_ > 0)
        return true;
    auto* client = sources_->client();
    return client && MatrixCryptoService::instance().hasActiveVerification(*client);
}

void RoomKeys::beginForegroundSend()
{
    ++foregroundSends_;
}

// A send begun under an earlier service generation must not lower the present count. The queue is
// pumped at each accepted end, but with two sends running the first end leaves the count at 1, so
// automaticKeyBackupPaused() still answers true.
void RoomKeys::endForegroundSend(int serviceGeneration)
{
    if (serviceGeneration != sources_->serviceGeneration() || foregroundSends_ == 0)
        return;
    --foregroundSends_;
    requests_.resume();
}

void RoomKeys::autoRequestKeysForUndecryptedMessages(const QString& roomId, const Timeline& timeline)
{
    const auto& items = timeline.items();
    const qsizetype newest = std::min<qsizetype>(kNewestExamined, qsizetype(items.size()));
    bool undecryptable = false;
    bool sessionConfigMismatch = false;
    // Walks from the newest item back: a timeline of 12 items is walked whole, one of 100 stops
    // after 30.
    for (auto it = items.rbegin(); it != items.rbegin() + newest; ++it) {
        const StoredEvent& event = effectiveEvent(*it);
        // Gathered before the readable items are skipped, so the mark counts on any examined item,
        // though it is used only when at least one message is undecryptable.
        sessionConfigMismatch =
            sessionConfigMismatch || isSessionConfigMismatch(stringMember(event.content, "body").value_or(QString()));
        if (!isUndecryptable(*it, sources_->decryptedCaches()))
            continue;
        undecryptable = true;
        try {
            requestSessionKey(roomId, event);
        } catch (...) {
            // The next projection tries again.
        }
    }
    if (!undecryptable)
        return;
    // These three calls limit themselves, so each projection may repeat them: the load is claimed
    // once in 30 s, the diagnosis once per room, and the retry keeps a timer that already runs.
    loadRoomKeysInBackground(roomId);
    diagnoseUndecryptable(roomId, sessionConfigMismatch);
    scheduleAutoDecryptionRetry(roomId);
}

void RoomKeys::requestSessionKey(const QString& roomId, const StoredEvent& event)
{
    const std::optional<QString> sessionId = stringMember(event.content, "session_id");
    const QString attemptKey = sessionId && !sessionId->isEmpty()
                                   ? AutomaticKeyRequests::sessionKey(roomId, *sessionId)
                                   : AutomaticKeyRequests::eventKey(roomId, text(event.eventId));
    // Messages of one session share the attempt key, so of ten in a row the first claims it and
    // nine return here. The claim comes before the checks below, so a message that fails them is
    // not examined again for 12 s either.
    if (!requests_.claimAttempt(attemptKey))
        return;
    auto* client = sources_->client();
    auto* encryption = client ? client->encryption() : nullptr;
    // A message whose integrity failed would fail again with any key.
    if (!sessionId || !stringMember(event.content, "sender_key") || !encryption || !sources_->knowsRoom(roomId)
        || decryptionFailureKindFromContent(event.content) == DecryptionFailureKind::integrityFailure)
        return;
    const std::string room = roomId.toStdString();
    const std::string session = sessionId->toStdString();
    // The callbacks below run after queueing and network waits, when the client or its encryption
    // may be gone; hence the guarded pointers and copied ids instead of references to the event.
    const QPointer<ClientEncryption> guarded(encryption);
    const QPointer<platform::matrix::MatrixClient> roomClient(client);
    AutomaticKeyRequests::SessionRequest request;
    request.roomId = roomId;
    request.sessionId = *sessionId;
    request.urgent = sources_->isUrgent(roomId);
    request.backupVersion = [api = client->api()] { return currentBackupVersion(api); };
    request.request = [guarded, room, session](std::optional<QString>) { return askBackupOnly(guarded, room, session); };
    request.hasFullKey = [guarded, room, session] {
        // Index 0 means the key opens the session from its first message. A key known only from
        // index 5 on leaves messages 0 to 4 unreadable, so runRequest() counts that outcome as a
        // failure and asks again later.
        return guarded && guarded->machine().firstKnownIndex(room, session) == 0u;
    };
    // A client that is still alive is not enough: after a change of session client, its results
    // must not touch the back-off records.
    request.isCurrent = [this, roomClient] { return roomClient && sources_->sessionClient() == roomClient; };
    spawn(ignoringErrors(requests_.schedule(std::move(request))));
}

void RoomKeys::loadRoomKeysInBackground(const QString& roomId)
{
    if (!requests_.claimRoomLoad(roomId))
        return;
    auto* client = sources_->client();
    if (auto* encryption = client ? client->encryption() : nullptr)
        spawn(ignoringErrors(loadAutomaticRoomKeysFromBackup(roomId, roomKeysLoader(*encryption, roomId))));
}

// Reports a room once, however often it is projected. Only forgetDiagnosis() or a reset of
// requests_ makes it report again.
void RoomKeys::diagnoseUndecryptable(const QString& roomId, bool sessionConfigMismatch)
{
    if (!requests_.diagnoseFirstTime(roomId))
        return;
    if (sessionConfigMismatch) {
        AppLogService::warn(QStringLiteral("Phát hiện tin nhắn có session crypto không tương thích ở ") + roomId
                                + QStringLiteral(" (phiên Megolm bị ghim SessionConfig v2). Đang dựng lại phiên từ "
                                                 "online key backup."),
                            QStringLiteral("E2EE"));
        spawn(repairSessionConfigsInBackground(roomId));
        return;
    }
    AppLogService::warn(QStringLiteral("Thiếu khoá giải mã ở ") + roomId
                            + QStringLiteral(": đang thử online key backup. Nếu backup không có, người dùng cần chạm "
                                             "vào tin nhắn để xin khoá từ thiết bị khác."),
                        QStringLiteral("E2EE"));
}

void RoomKeys::scheduleAutoDecryptionRetry(const QString& roomId)
{
    auto& timer = retryTimers_[roomId];
    // A running timer is not restarted, so frequent projections cannot keep pushing the retry
    // back.
    if (timer && timer->isActive())
        return;
    timer = startedTimer(&context_, RoomKeys::kRetryProjectionMs, [this, roomId] {
        // The room may have been closed while the timer ran, so its timeline is looked up when it
        // fires.
        if (sources_->openTimeline(roomId))
            sources_->emitTimeline(roomId, false);
    });
}

QCoro::Task<void> RoomKeys::repairSessionConfigsInBackground(QString roomId)
{
    auto* client = sources_->client();
    auto* encryption = client ? client->encryption() : nullptr;
    if (!encryption || !encryption->hasBackupKey()) {
        // Diagnosed again by the next projection.
        requests_.forgetDiagnosis(roomId);
        co_return;
    }
    std::exception_ptr failure;
    try {
        // A result of 0 is no failure: the diagnosis stays noted and the repair is not started
        // again for this room.
        const int repaired = co_await MatrixCryptoService::instance().repairMismatchedSessionConfigs(roomId);
        if (repaired > 0)
            AppLogService::matrix(QStringLiteral("🔐 Đã dựng lại phiên khoá và giải mã được ") + QString::number(repaired)
                                  + QStringLiteral(" tin ở ") + roomId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        AppLogService::warn(QStringLiteral("Sửa phiên khoá thất bại ở ") + roomId + QStringLiteral(": ")
                                + errorText(failure),
                            QStringLiteral("E2EE"));
        requests_.forgetDiagnosis(roomId);
    }
}

QCoro::Task<void> RoomKeys::loadAutomaticRoomKeysFromBackup(QString roomId, std::function<QCoro::Task<void>()> loader)
{
    const bool urgent = sources_->isUrgent(roomId);
    co_await requests_.loadRoom(roomId, urgent, std::move(loader));
}

// Yields false only when the load ended without an error but isCurrent() no longer holds. Without
// encryption, or after a failed load, it yields true, so missing keys do not keep the room from
// opening.
QCoro::Task<bool> RoomKeys::loadInitialRoomKeys(QString roomId, std::function<bool()> isCurrent)
{
    auto* client = sources_->client();
    auto* encryption = client ? client->encryption() : nullptr;
    if (!encryption)
        co_return true;
    try {
        co_await loadAutomaticRoomKeysFromBackup(roomId, roomKeysLoader(*encryption, roomId));
        if (!isCurrent())
            co_return false;
        // Makes loadRoomKeysInBackground() skip this room for the next 30 s. A load that threw is
        // not noted, so it adds no such wait.
        requests_.noteRoomLoad(roomId);
    } catch (...) {
        // The room shows what it can decrypt.
    }
    co_return true;
}

QCoro::Task<void> RoomKeys::beginAutomaticKeyRestore()
{
    manual.clear();
    return requests_.beginRestore();
}

// Has to follow beginAutomaticKeyRestore() even when the restore failed: until then, automatic
// requests and room loads return at once without doing anything.
void RoomKeys::finishAutomaticKeyRestore()
{
    requests_.finishRestore();
}

void RoomKeys::bindSessionKeyListener(const QString& roomId)
{
    auto* client = sources_->client();
    auto* encryption = client ? client->encryption() : nullptr;
    // One subscription per room; a second would handle each arriving key twice.
    if (sessionKeySubscriptions_.contains(roomId) || !encryption)
        return;
    // Taken when the listener is bound and compared on each arrival, so a key that comes after the
    // room was reopened or the session changed is not applied through this old listener.
    const quint64 token = sources_->openToken(roomId);
    const int serviceGeneration = sources_->serviceGeneration();
    const int sessionGeneration = sources_->sessionGeneration();
    const QPointer<platform::matrix::MatrixClient> roomClient(client);
    const std::string room = roomId.toStdString();
    const auto received = [=, this](const std::string& arrivedRoom, const std::string& session) {
        if (arrivedRoom != room)
            return;
        // Only for the timeline open now, under the same open, client and session.
        const Timeline* timeline = sources_->openTimeline(roomId);
        // The timeline is the one open when the key arrived. Inside the check its pointer is only
        // compared, not followed, so the check can still run after that timeline was closed or
        // replaced.
        const std::function<bool()> isCurrent = [=, this] {
            return sources_->serviceGeneration() == serviceGeneration && sources_->openToken(roomId) == token
                && roomClient && sources_->sessionClient() == roomClient
                && sources_->sessionGeneration() == sessionGeneration && timeline
                && sources_->openTimeline(roomId) == timeline;
        };
        if (!isCurrent())
            return;
        const QString sessionId = QString::fromStdString(session);
        // Comes before the settle delay, so the session's back-off and attempt time are gone even
        // if the timeline turns out stale by the time the delay ends.
        requests_.sessionKeyArrived(roomId, sessionId);
        ++keysSettling_;
        QTimer::singleShot(RoomKeys::kKeyArrivalSettleMs, &context_, [this, roomId, sessionId, isCurrent] {
            // Lowered before the check, so an arrival that has become stale does not leave
            // reprojectionDue() true.
            --keysSettling_;
            if (isCurrent())
                redecryptSession(roomId, sessionId, isCurrent);
        });
    };
    sessionKeySubscriptions_.insert(
        roomId, QObject::connect(encryption, &ClientEncryption::roomKeyReceived, &context_, received));
}

void RoomKeys::redecryptSession(const QString& roomId, const QString& sessionId,
                                const std::function<bool()>& isCurrent)
{
    // Needs no null check because the caller has just seen isCurrent() hold, which includes a
    // non-null open timeline for this room. Another caller must keep to that.
    Timeline* timeline = sources_->openTimeline(roomId);
    // Whatever of the session is still unreadable is decrypted again.
    timeline->redecrypt(sessionId.toStdString());
    // Asked again before the items are read, in case the room was closed or the session changed
    // during redecrypt().
    if (!isCurrent())
        return;
    bool changed = false;
    for (const TimelineItem& item : timeline->items()) {
        if (stringMember(item.event.content, "session_id") != sessionId)
            continue;
        const QString eventId = text(item.event.eventId);
        // A body kept before the key came may be its placeholder.
        if (const QString* kept = sources_->decryptedCaches().bodies.find(eventId); kept && !isUndecryptedText(*kept))
            continue;
        forgetDecryptedState(eventId);
        // With the mark gone, a new failure of this event is logged again instead of being taken
        // for the old one.
        reportedFailures_.remove(eventId);
        changed = true;
    }
    if (!changed)
        return;
    reportedMissingSessionKeys_.remove(roomId + u'|' + sessionId);
    // One re-projection for a burst of keys.
    refreshTimers_[roomId] = startedTimer(&context_, RoomKeys::kKeyArrivalRefreshMs, [this, roomId, isCurrent] {
        if (!isCurrent())
            return;
        AppLogService::info(QStringLiteral("Khoá phiên đã về, làm mới tin nhắn liên quan ở ") + roomId,
                            QStringLiteral("E2EE"));
        sources_->emitTimeline(roomId, true);
    });
}

void RoomKeys::reloadActiveTimelinesAfterKeyRestore()
{
    const int generation = ++keyRestoreGeneration_;
    const QStringList open = sources_->openRoomIds();
    for (const QString& roomId : open) {
        // Marked here so that redecryptAfterKeyRestoreIfStale() does not repeat the work for a
        // room reloaded by this loop.
        roomRedecryptGeneration_.insert(roomId, generation);
        reloadTimelineAfterKeyRestore(roomId);
    }
    sources_->redecryptRoomListPreviews();
    AppLogService::matrix(QStringLiteral("🔐 Đã áp khoá khôi phục cho ") + QString::number(open.size())
                          + QStringLiteral(" phòng đang mở (thế hệ ") + QString::number(generation)
                          + QStringLiteral("). Các phòng còn lại sẽ được giải mã lại khi mở lần đầu."));
}

void RoomKeys::reloadTimelineAfterKeyRestore(const QString& roomId)
{
    sources_->requireClient();
    if (!sources_->knowsRoom(roomId))
        return;
    // Placeholder bodies are forgotten before the emission, so they are no longer in the caches
    // when the timeline is projected again.
    clearUndecryptedCacheForRoom(roomId);
    redecryptStuckEvents(roomId);
    // redecryptStuckEvents() emits only when an event became readable; this emission follows in
    // either case.
    sources_->emitTimeline(roomId, true);
    AppLogService::matrix(QStringLiteral("🔐 Đã tải lại timeline sau khi khôi phục khóa: ") + roomId);
}

void RoomKeys::redecryptAfterKeyRestoreIfStale(const QString& roomId)
{
    if (!needsRedecryptAfterKeyRestore(roomId))
        return;
    // Marked before the work, because redecryptStuckEvents() can emit the timeline, and a call
    // that comes back here from that finds nothing left to do.
    markRedecryptedAfterKeyRestore(roomId);
    clearUndecryptedCacheForRoom(roomId);
    redecryptStuckEvents(roomId);
}

bool RoomKeys::needsRedecryptAfterKeyRestore(const QString& roomId) const
{
    // Generation 0 means no restore since the last reset, so nothing is stale. After the second
    // restore the generation is 2: a room marked 1, or one without a mark, read as -1, is stale,
    // while a room marked 2 is not.
    return keyRestoreGeneration_ != 0 && roomRedecryptGeneration_.value(roomId, -1) < keyRestoreGeneration_;
}

void RoomKeys::markRedecryptedAfterKeyRestore(const QString& roomId)
{
    roomRedecryptGeneration_.insert(roomId, keyRestoreGeneration_);
}

void RoomKeys::redecryptStuckEvents(const QString& roomId)
{
    Timeline* timeline = sources_->openTimeline(roomId);
    auto* client = sources_->client();
    if (!timeline || !client || !client->encryption())
        return;
    // A set, so a session shared by many stuck events is decrypted again only once. The event ids
    // are kept apart from it to tell afterwards which events changed.
    std::set<std::string> sessions;
    QSet<QString> stuck;
    for (const TimelineItem& item : timeline->items())
        if (isBadEncrypted(effectiveEvent(item))) {
            stuck.insert(text(item.event.eventId));
            if (const auto session = item.event.content.find("session_id");
                session != item.event.content.end() && session->is_string())
                sessions.insert(session->get<std::string>());
        }
    for (const std::string& session : sessions)
        timeline->redecrypt(session);
    bool changed = false;
    // Only events that were stuck before and are no longer encrypted lose their kept state; those
    // still unreadable keep theirs and cause no emission.
    for (const TimelineItem& item : timeline->items())
        if (const QString eventId = text(item.event.eventId);
            stuck.contains(eventId) && effectiveEvent(item).type != "m.room.encrypted") {
            forgetDecryptedState(eventId);
            changed = true;
        }
    if (changed)
        sources_->emitTimeline(roomId, true);
}

void RoomKeys::clearUndecryptedCacheForRoom(const QString& roomId)
{
    // Null when no messages are cached for the room, which leaves nothing to clear.
    const std::vector<TimelineMessage>* cached = sources_->cachedMessages(roomId);
    if (!cached)
        return;
    for (const TimelineMessage& message : *cached)
        if (isUndecryptedText(message.body)) {
            forgetDecryptedState(message.eventId);
            reportedFailures_.remove(message.eventId);
        }
}

// A body can be held both in the memory caches and in the local store. Both entries must go, or
// the old text could still be read from the other.
void RoomKeys::forgetDecryptedState(const QString& eventId)
{
    sources_->decryptedCaches().forget(eventId);
    LocalDecryptedMessageStore::instance().removeDecryptedBody(eventId);
}

// False also when the room is not open or the event is not among its loaded items, so false does
// not prove that the event was decrypted.
bool RoomKeys::isEventStillUndecrypted(const QString& roomId, const QString& eventId) const
{
    const Timeline* timeline = sources_->openTimeline(roomId);
    if (!timeline)
        return false;
    const std::string wanted = eventId.toStdString();
    const auto& items = timeline->items();
    return std::any_of(items.begin(), items.end(), [&](const TimelineItem& item) {
        return item.event.eventId == wanted && isBadEncrypted(effectiveEvent(item));
    });
}

void RoomKeys::reportDecryptionFailure(const QString& roomId, const StoredEvent& event, const QString& errorText)
{
    const QString eventId = text(event.eventId);
    if (reportedFailures_.contains(eventId))
        return;
    // The event is marked even if the session check below then keeps it out of the log. Five
    // messages lacking the same session key give one line, and none of the five is looked at again
    // until its mark is removed.
    reportedFailures_.insert(eventId);
    const std::optional<QString> sessionId = stringMember(event.content, "session_id");
    if (errorText.toLower().contains(QStringLiteral("has not sent us the session key"))) {
        // Events without a session id share one entry per room, so only the first of them with
        // this error is logged.
        const QString missing = roomId + u'|' + sessionId.value_or(QString());
        if (reportedMissingSessionKeys_.contains(missing))
            return;
        reportedMissingSessionKeys_.insert(missing);
    }
    AppLogService::warn(QStringLiteral("E2EE decrypt failure room=") + roomId + QStringLiteral(" event=") + eventId
                            + QStringLiteral(" session=") + sessionId.value_or(QStringLiteral("null"))
                            + QStringLiteral(" senderKey=")
                            + stringMember(event.content, "sender_key").value_or(QStringLiteral("missing"))
                            + QStringLiteral(" algorithm=")
                            + stringMember(event.content, "algorithm").value_or(QStringLiteral("missing"))
                            + QStringLiteral(" messageType=")
                            + stringMember(event.content, "msgtype").value_or(QStringLiteral("m.text"))
                            + QStringLiteral(" error=") + errorText,
                        QStringLiteral("E2EE-DIAG"));
}

void RoomKeys::unbind(const QString& roomId)
{
    // For a room without a listener take() returns an empty connection, and disconnecting that
    // does nothing.
    QObject::disconnect(sessionKeySubscriptions_.take(roomId));
    // Dropping the pointer stops the timer through its deleter, so no emission for the closed room
    // follows.
    refreshTimers_.remove(roomId);
    retryTimers_.remove(roomId);
}

void RoomKeys::reset()
{
    requests_.reset();
    manual.clear();
    // The hash holds only connection handles; clearing it alone would leave the listeners
    // connected.
    for (const QMetaObject::Connection& subscription : std::as_const(sessionKeySubscriptions_))
        QObject::disconnect(subscription);
    sessionKeySubscriptions_.clear();
    refreshTimers_.clear();
    retryTimers_.clear();
    reportedFailures_.clear();
    reportedMissingSessionKeys_.clear();
    keyRestoreGeneration_ = 0;
    roomRedecryptGeneration_.clear();
    // A send that ends after this finds the count at 0 and returns early. keysSettling_ is not
    // reset, because the delayed calls it counts still run and lower it themselves.
    foregroundSends_ = 0;
}

// Covers arrived keys that are settling, manual re-emissions and refresh timers. retryTimers_ is
// not counted, so a room that merely waits for its next automatic retry does not make this true.
bool RoomKeys::reprojectionDue() const
{
    const auto due = [](const std::shared_ptr<QTimer>& timer) { return timer && timer->isActive(); };
    return keysSettling_ > 0 || manual.reemissionsDue()
        || std::any_of(refreshTimers_.cbegin(), refreshTimers_.cend(), due);
}

} // namespace tessaly::core
