#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/room_event_texts.h"
#include "core/rooms/timeline/event_fields.h"
#include "core/rooms/timeline/message_text.h"
#include "core/security/local_decrypted_message_store.h"
#include "core/security/matrix_crypto_service.h"
#include "core/services/app_log_service.h"
#include "core/services/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/timeline.h"

#include <QPointer>

namespace tessaly::core {
namespace {

using platform::matrix::ClientEncryption;
using platform::matrix::StoredEvent;
using platform::matrix::Timeline;
using platform::matrix::TimelineItem;
using namespace event_fields;

constexpr qsizetype kNewestExamined = 30;

// The encryption core's hold on the room service around a key restore.
class ServiceKeyWork : public RoomKeyWork {
public:
    explicit ServiceKeyWork(MatrixRoomService& rooms) : rooms_(rooms) {}

    QCoro::Task<void> beginAutomaticKeyRestore() override { return rooms_.beginAutomaticKeyRestore(); }
    void finishAutomaticKeyRestore() override { rooms_.finishAutomaticKeyRestore(); }
    QCoro::Task<void> loadAutomaticRoomKeysFromBackup(QString roomId,
                                                      std::function<QCoro::Task<void>()> loader) override
    {
        return rooms_.loadAutomaticRoomKeysFromBackup(std::move(roomId), std::move(loader));
    }
    void refreshTimeline(const QString& roomId) override { rooms_.refreshTimeline(roomId); }
    void refreshAllTimelines() override { rooms_.refreshAllTimelines(); }
    void reloadActiveTimelinesAfterKeyRestore() override { rooms_.reloadActiveTimelinesAfterKeyRestore(); }
    void invalidateDecryptedBodyCache(const QStringList& eventIds) override
    {
        rooms_.invalidateDecryptedBodyCache(eventIds);
    }
    std::optional<std::vector<StoredEvent>> timelineFor(const QString& roomId) const override
    {
        return rooms_.timelineFor(roomId);
    }

private:
    MatrixRoomService& rooms_;
};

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
    return [encryption = QPointer<ClientEncryption>(&encryption), room = roomId.toStdString()] {
        return loadRoomKeys(encryption, room);
    };
}

// A one-shot timer that a replacement or a reset stops, maybe from inside its own timeout.
std::shared_ptr<QTimer> startedTimer(QObject* context, int ms, std::function<void()> fire)
{
    std::shared_ptr<QTimer> timer(new QTimer, [](QTimer* dropped) {
        dropped->stop();
        dropped->deleteLater();
    });
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, context, std::move(fire));
    timer->start(ms);
    return timer;
}

} // namespace

std::unique_ptr<RoomKeys> MatrixRoomService::makeRoomKeys()
{
    auto later = [this](std::chrono::milliseconds delay, std::function<void()> task) {
        QTimer::singleShot(delay, this, std::move(task));
    };
    auto keys = std::make_unique<RoomKeys>([this] { return session_.sessionGeneration(); },
                                           [this] { return automaticKeyBackupPaused(); }, std::move(later));
    keys->work = std::make_unique<ServiceKeyWork>(*this);
    MatrixCryptoService::instance().setRoomKeyWork(keys->work.get());
    return keys;
}

bool MatrixRoomService::automaticKeyBackupPaused() const
{
    if (keys_->foregroundSends > 0)
        return true;
    auto* client = clientOrNull();
    return client && MatrixCryptoService::instance().hasActiveVerification(*client);
}

void MatrixRoomService::beginForegroundSend()
{
    ++keys_->foregroundSends;
}

void MatrixRoomService::endForegroundSend(int serviceGeneration)
{
    if (serviceGeneration != serviceGeneration_ || keys_->foregroundSends == 0)
        return;
    --keys_->foregroundSends;
    keys_->requests.resume();
}

void MatrixRoomService::autoRequestKeysForUndecryptedMessages(const QString& roomId, const Timeline& timeline)
{
    const auto& items = timeline.items();
    const qsizetype newest = std::min<qsizetype>(kNewestExamined, qsizetype(items.size()));
    bool undecryptable = false;
    bool sessionConfigMismatch = false;
    for (auto it = items.rbegin(); it != items.rbegin() + newest; ++it) {
        const StoredEvent& event = effectiveEvent(*it);
        sessionConfigMismatch =
            sessionConfigMismatch || isSessionConfigMismatch(stringMember(event.content, "body").value_or(QString()));
        if (!isUndecryptable(*it, timelines_.decryptedCaches))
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
    loadRoomKeysInBackground(roomId);
    diagnoseUndecryptable(roomId, sessionConfigMismatch);
    scheduleAutoDecryptionRetry(roomId);
}

void MatrixRoomService::requestSessionKey(const QString& roomId, const StoredEvent& event)
{
    const std::optional<QString> sessionId = stringMember(event.content, "session_id");
    const QString attemptKey = sessionId && !sessionId->isEmpty()
                                   ? AutomaticKeyRequests::sessionKey(roomId, *sessionId)
                                   : AutomaticKeyRequests::eventKey(roomId, text(event.eventId));
    if (!keys_->requests.claimAttempt(attemptKey))
        return;
    auto* client = clientOrNull();
    auto* encryption = client ? client->encryption() : nullptr;
    // A message whose integrity failed would fail again with any key.
    if (!sessionId || !stringMember(event.content, "sender_key") || !encryption || !getRoomById(roomId)
        || decryptionFailureKindFromContent(event.content) == DecryptionFailureKind::integrityFailure)
        return;
    const std::string room = roomId.toStdString();
    const std::string session = sessionId->toStdString();
    const QPointer<ClientEncryption> guarded(encryption);
    const QPointer<platform::matrix::MatrixClient> roomClient(client);
    AutomaticKeyRequests::SessionRequest request;
    request.roomId = roomId;
    request.sessionId = *sessionId;
    request.urgent = roomId == activeRoomId_ || timelines_.open.contains(roomId);
    request.backupVersion = [api = client->api()] { return currentBackupVersion(api); };
    request.request = [guarded, room, session](std::optional<QString>) { return askBackupOnly(guarded, room, session); };
    request.hasFullKey = [guarded, room, session] {
        return guarded && guarded->machine().firstKnownIndex(room, session) == 0u;
    };
    request.isCurrent = [this, roomClient] { return roomClient && session_.clientOrNull() == roomClient; };
    spawn(ignoringErrors(keys_->requests.schedule(std::move(request))));
}

void MatrixRoomService::loadRoomKeysInBackground(const QString& roomId)
{
    if (!keys_->requests.claimRoomLoad(roomId))
        return;
    auto* client = clientOrNull();
    if (auto* encryption = client ? client->encryption() : nullptr)
        spawn(ignoringErrors(loadAutomaticRoomKeysFromBackup(roomId, roomKeysLoader(*encryption, roomId))));
}

void MatrixRoomService::diagnoseUndecryptable(const QString& roomId, bool sessionConfigMismatch)
{
    if (!keys_->requests.diagnoseFirstTime(roomId))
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

void MatrixRoomService::scheduleAutoDecryptionRetry(const QString& roomId)
{
    auto& timer = keys_->retryTimers[roomId];
    if (timer && timer->isActive())
        return;
    timer = startedTimer(this, RoomKeys::kRetryProjectionMs, [this, roomId] {
        if (openTimeline(roomId))
            emitTimeline(roomId);
    });
}

QCoro::Task<void> MatrixRoomService::repairSessionConfigsInBackground(QString roomId)
{
    auto* client = clientOrNull();
    auto* encryption = client ? client->encryption() : nullptr;
    if (!encryption || !encryption->hasBackupKey()) {
        // Diagnosed again by the next projection.
        keys_->requests.forgetDiagnosis(roomId);
        co_return;
    }
    std::exception_ptr failure;
    try {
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
        keys_->requests.forgetDiagnosis(roomId);
    }
}

QCoro::Task<void> MatrixRoomService::loadAutomaticRoomKeysFromBackup(QString roomId,
                                                                     std::function<QCoro::Task<void>()> loader)
{
    const bool urgent = roomId == activeRoomId_ || timelines_.open.contains(roomId);
    co_await keys_->requests.loadRoom(roomId, urgent, std::move(loader));
}

QCoro::Task<bool> MatrixRoomService::loadInitialRoomKeys(QString roomId, std::function<bool()> isCurrent)
{
    auto* client = clientOrNull();
    auto* encryption = client ? client->encryption() : nullptr;
    if (!encryption)
        co_return true;
    try {
        co_await loadAutomaticRoomKeysFromBackup(roomId, roomKeysLoader(*encryption, roomId));
        if (!isCurrent())
            co_return false;
        keys_->requests.noteRoomLoad(roomId);
    } catch (...) {
        // The room shows what it can decrypt.
    }
    co_return true;
}

QCoro::Task<void> MatrixRoomService::beginAutomaticKeyRestore()
{
    keys_->manual.clear();
    return keys_->requests.beginRestore();
}

void MatrixRoomService::finishAutomaticKeyRestore()
{
    keys_->requests.finishRestore();
}

void MatrixRoomService::bindSessionKeyListener(const QString& roomId)
{
    auto* client = clientOrNull();
    auto* encryption = client ? client->encryption() : nullptr;
    if (keys_->sessionKeySubscriptions.contains(roomId) || !encryption)
        return;
    const quint64 token = timelines_.openTokens.value(roomId);
    const int serviceGeneration = serviceGeneration_;
    const int sessionGeneration = session_.sessionGeneration();
    const QPointer<platform::matrix::MatrixClient> roomClient(client);
    const std::string room = roomId.toStdString();
    const auto received = [=, this](const std::string& arrivedRoom, const std::string& session) {
        if (arrivedRoom != room)
            return;
        // Only for the timeline open now, under the same open, client and session.
        const Timeline* timeline = openTimeline(roomId);
        const std::function<bool()> isCurrent = [=, this] {
            return serviceGeneration_ == serviceGeneration && timelines_.openTokens.value(roomId) == token
                && roomClient && session_.clientOrNull() == roomClient
                && session_.sessionGeneration() == sessionGeneration && timeline && openTimeline(roomId) == timeline;
        };
        if (!isCurrent())
            return;
        const QString sessionId = QString::fromStdString(session);
        keys_->requests.sessionKeyArrived(roomId, sessionId);
        QTimer::singleShot(RoomKeys::kKeyArrivalSettleMs, this, [this, roomId, sessionId, isCurrent] {
            if (isCurrent())
                redecryptSession(roomId, sessionId, isCurrent);
        });
    };
    keys_->sessionKeySubscriptions.insert(roomId,
                                          connect(encryption, &ClientEncryption::roomKeyReceived, this, received));
}

void MatrixRoomService::redecryptSession(const QString& roomId, const QString& sessionId,
                                         const std::function<bool()>& isCurrent)
{
    Timeline* timeline = openTimeline(roomId);
    // Whatever of the session is still unreadable is decrypted again.
    timeline->redecrypt(sessionId.toStdString());
    if (!isCurrent())
        return;
    bool changed = false;
    for (const TimelineItem& item : timeline->items()) {
        if (stringMember(item.event.content, "session_id") != sessionId)
            continue;
        const QString eventId = text(item.event.eventId);
        // A body kept before the key came may be its placeholder.
        if (const QString* kept = timelines_.decryptedCaches.bodies.find(eventId); kept && !isUndecryptedText(*kept))
            continue;
        forgetDecryptedState(eventId);
        keys_->reportedFailures.remove(eventId);
        changed = true;
    }
    if (!changed)
        return;
    keys_->reportedMissingSessionKeys.remove(roomId + u'|' + sessionId);
    // One re-projection for a burst of keys.
    keys_->refreshTimers[roomId] = startedTimer(this, RoomKeys::kKeyArrivalRefreshMs, [this, roomId, isCurrent] {
        if (!isCurrent())
            return;
        AppLogService::info(QStringLiteral("Khoá phiên đã về, làm mới tin nhắn liên quan ở ") + roomId,
                            QStringLiteral("E2EE"));
        emitTimeline(roomId, true);
    });
}

void MatrixRoomService::reloadActiveTimelinesAfterKeyRestore()
{
    const int generation = ++keys_->keyRestoreGeneration;
    const QStringList open = timelines_.open.keys();
    for (const QString& roomId : open) {
        keys_->roomRedecryptGeneration.insert(roomId, generation);
        reloadTimelineAfterKeyRestore(roomId);
    }
    redecryptRoomListPreviews();
    AppLogService::matrix(QStringLiteral("🔐 Đã áp khoá khôi phục cho ") + QString::number(open.size())
                          + QStringLiteral(" phòng đang mở (thế hệ ") + QString::number(generation)
                          + QStringLiteral("). Các phòng còn lại sẽ được giải mã lại khi mở lần đầu."));
}

void MatrixRoomService::reloadTimelineAfterKeyRestore(const QString& roomId)
{
    client();
    if (!getRoomById(roomId))
        return;
    clearUndecryptedCacheForRoom(roomId);
    redecryptStuckEvents(roomId);
    emitTimeline(roomId, true);
    AppLogService::matrix(QStringLiteral("🔐 Đã tải lại timeline sau khi khôi phục khóa: ") + roomId);
}

void MatrixRoomService::redecryptAfterKeyRestoreIfStale(const QString& roomId)
{
    if (!needsRedecryptAfterKeyRestore(roomId))
        return;
    markRedecryptedAfterKeyRestore(roomId);
    clearUndecryptedCacheForRoom(roomId);
    redecryptStuckEvents(roomId);
}

bool MatrixRoomService::needsRedecryptAfterKeyRestore(const QString& roomId) const
{
    return keys_->keyRestoreGeneration != 0
        && keys_->roomRedecryptGeneration.value(roomId, -1) < keys_->keyRestoreGeneration;
}

void MatrixRoomService::markRedecryptedAfterKeyRestore(const QString& roomId)
{
    keys_->roomRedecryptGeneration.insert(roomId, keys_->keyRestoreGeneration);
}

void MatrixRoomService::redecryptStuckEvents(const QString& roomId)
{
    Timeline* timeline = openTimeline(roomId);
    auto* client = clientOrNull();
    if (!timeline || !client || !client->encryption())
        return;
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
    for (const TimelineItem& item : timeline->items())
        if (const QString eventId = text(item.event.eventId);
            stuck.contains(eventId) && effectiveEvent(item).type != "m.room.encrypted") {
            forgetDecryptedState(eventId);
            changed = true;
        }
    if (changed)
        emitTimeline(roomId, true);
}

void MatrixRoomService::clearUndecryptedCacheForRoom(const QString& roomId)
{
    const auto cached = roomList_.cachedMessages.constFind(roomId);
    if (cached == roomList_.cachedMessages.cend())
        return;
    for (const TimelineMessage& message : *cached)
        if (isUndecryptedText(message.body)) {
            forgetDecryptedState(message.eventId);
            keys_->reportedFailures.remove(message.eventId);
        }
}

void MatrixRoomService::invalidateDecryptedBodyCache(const QStringList& eventIds)
{
    for (const QString& eventId : eventIds)
        forgetDecryptedState(eventId);
}

void MatrixRoomService::forgetDecryptedState(const QString& eventId)
{
    timelines_.decryptedCaches.forget(eventId);
    LocalDecryptedMessageStore::instance().removeDecryptedBody(eventId);
}

bool MatrixRoomService::isEventStillUndecrypted(const QString& roomId, const QString& eventId) const
{
    const Timeline* timeline = openTimeline(roomId);
    if (!timeline)
        return false;
    const std::string wanted = eventId.toStdString();
    const auto& items = timeline->items();
    return std::any_of(items.begin(), items.end(), [&](const TimelineItem& item) {
        return item.event.eventId == wanted && isBadEncrypted(effectiveEvent(item));
    });
}

std::optional<std::vector<StoredEvent>> MatrixRoomService::timelineFor(const QString& roomId) const
{
    const Timeline* timeline = openTimeline(roomId);
    if (!timeline)
        return std::nullopt;
    std::vector<StoredEvent> events;
    events.reserve(timeline->items().size());
    for (const TimelineItem& item : timeline->items())
        events.push_back(effectiveEvent(item));
    return events;
}

void MatrixRoomService::reportDecryptionFailure(const QString& roomId, const StoredEvent& event,
                                                const QString& errorText)
{
    const QString eventId = text(event.eventId);
    if (keys_->reportedFailures.contains(eventId))
        return;
    keys_->reportedFailures.insert(eventId);
    const std::optional<QString> sessionId = stringMember(event.content, "session_id");
    if (errorText.toLower().contains(QStringLiteral("has not sent us the session key"))) {
        const QString missing = roomId + u'|' + sessionId.value_or(QString());
        if (keys_->reportedMissingSessionKeys.contains(missing))
            return;
        keys_->reportedMissingSessionKeys.insert(missing);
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

void MatrixRoomService::unbindRoomKeys(const QString& roomId)
{
    disconnect(keys_->sessionKeySubscriptions.take(roomId));
    keys_->refreshTimers.remove(roomId);
    keys_->retryTimers.remove(roomId);
}

void MatrixRoomService::resetRoomKeys()
{
    keys_->requests.reset();
    keys_->manual.clear();
    for (const QMetaObject::Connection& subscription : std::as_const(keys_->sessionKeySubscriptions))
        disconnect(subscription);
    keys_->sessionKeySubscriptions.clear();
    keys_->refreshTimers.clear();
    keys_->retryTimers.clear();
    keys_->reportedFailures.clear();
    keys_->reportedMissingSessionKeys.clear();
    keys_->keyRestoreGeneration = 0;
    keys_->roomRedecryptGeneration.clear();
    keys_->foregroundSends = 0;
}

} // namespace tessaly::core
