/*
 * Gives messages that are still encrypted another chance once their keys may be available. One
 * path runs in the background for a single room: it lets the room service load keys from the
 * backup and then refreshes the timeline. The other is awaited and repairs sessions stored with a
 * wrong configuration: it gathers the failing events, fetches their sessions again, decrypts the
 * events once more and reports how many succeeded. The room service may be null and the encryption
 * object can go away during an await, so both are checked again after waiting.
 */
#include "core/security/matrix_crypto_service.h"

#include "core/matrix/matrix_service.h"
#include "core/services/app_log_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/json_fields.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/crypto/json_fields.h"

#include <QPointer>
#include <QTimer>
#include <set>

namespace tessaly::core {

using platform::matrix::ClientEncryption;
using platform::matrix::StoredEvent;

namespace {

constexpr const char* kEncryptedType = "m.room.encrypted";

// Takes its arguments by value, so the coroutine owns them even when the lambda that started it is
// gone. A QPointer turns null when its object is destroyed, and then nothing is loaded.
QCoro::Task<void> loadRoomKeys(QPointer<ClientEncryption> encryption, std::string roomId)
{
    if (encryption)
        co_await encryption->restoreRoomKeys(std::move(roomId));
}

// Still encrypted, and failing because its key was stored with the wrong session configuration.
bool failsOnSessionConfig(const StoredEvent& event)
{
    // The type alone cannot tell this failure from a key that is simply missing, so the reason is
    // read from the text in the body.
    return event.type == kEncryptedType && isSessionConfigMismatch(json_fields::textOf(event.content, "body"));
}

} // namespace

// Finishes before the retry has begun, so its completion says nothing about whether messages could
// be read.
QCoro::Task<void> MatrixCryptoService::attemptDecryptionRetry(QString roomId)
{
    debugConsole(QStringLiteral("🔓 Attempting decryption retry for room: ") + roomId);
    _triggerBackgroundDecryptionRetry(roomId);
    co_return;
}

void MatrixCryptoService::_triggerBackgroundDecryptionRetry(std::optional<QString> roomId)
{
    // A zero timer puts the work on the event loop: the caller's code returns first and does not
    // wait for the key download.
    QTimer::singleShot(0, [this, room = roomId.value_or(QString())] { spawn(retryDecryption(room)); });
}

QCoro::Task<void> MatrixCryptoService::retryDecryption(QString roomId)
{
    // This task is started with spawn and has no caller waiting for it, so a std::exception is
    // logged here instead of being passed on.
    try {
        // The client's sync loop runs all the time while signed in: no extra sync is needed here.
        auto& client = this->client();
        if (roomId.isEmpty())
            co_return;
        const std::string room = roomId.toStdString();
        // A room this client does not know gets no key download, but its timeline is still
        // refreshed below.
        auto* encryption = client.getRoomById(room) ? client.encryption() : nullptr;
        if (encryption && rooms_) {
            std::function<QCoro::Task<void>()> loader = [target = QPointer<ClientEncryption>(encryption), room] {
                return loadRoomKeys(target, room);
            };
            try {
                co_await rooms_->loadAutomaticRoomKeysFromBackup(roomId, std::move(loader));
            } catch (...) {
                // Keys that are not in the backup stay missing; the timeline shows what it has.
            }
        }
        // Tested again because rooms_ may have changed during the await. The refresh runs whether
        // or not the keys came.
        if (rooms_)
            rooms_->refreshTimeline(roomId);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Background decryption retry warning: ") + QString::fromUtf8(error.what()));
    }
}

// Returns the number of collected events that decrypt afterwards, not the number of sessions.
// Three failing events, two under one session and one under another, cause two downloads and give
// 3 if all succeed. The result is also 0 when there is nothing to repair, the backup key is not
// held, or the encryption object goes away midway.
QCoro::Task<int> MatrixCryptoService::repairMismatchedSessionConfigs(QString roomId)
{
    auto& client = this->client();
    auto* encryption = client.encryption();
    const std::string room = roomId.toStdString();
    const std::optional<platform::matrix::Room> known = client.getRoomById(room);
    if (!encryption || !known)
        co_return 0;

    // Copies of the events, because the timeline may change while the sessions are downloaded.
    std::vector<StoredEvent> events;
    std::set<std::string> eventIds;
    std::set<std::string> sessions;
    const auto collect = [&](const StoredEvent& event) {
        // The last event is usually in the open timeline too: it counts once.
        if (!failsOnSessionConfig(event) || !eventIds.insert(event.eventId).second)
            return;
        events.push_back(event);
        // An event without a session id stays in the list but adds no session to fetch. If no
        // event has one, the repair ends below.
        if (const std::string session = platform::matrix::crypto::textOf(event.content, "session_id");
            !session.empty())
            sessions.insert(session);
    };
    for (const StoredEvent& event : known->latestEvents(1))
        collect(event);
    if (rooms_)
        for (const StoredEvent& event : rooms_->timelineFor(roomId).value_or(std::vector<StoredEvent>()))
            collect(event);
    if (sessions.empty())
        co_return 0;

    const QString sessionCount = QString::number(sessions.size());
    // Fetching sessions from the backup needs its key, so the repair stops here before the first
    // request.
    if (!encryption->hasBackupKey()) {
        AppLogService::warn(QStringLiteral("Có ") + sessionCount + QStringLiteral(" phiên khoá chưa giải mã được ở phòng ")
                                + roomId
                                + QStringLiteral(", nhưng kho khoá (SSSS) chưa được mở. Cần nhập Khoá phục hồi trước "
                                                 "— tải khoá lúc này sẽ bị Matrix SDK loại bỏ."),
                            QStringLiteral("E2EE"));
        co_return 0;
    }
    AppLogService::warn(QStringLiteral("Phát hiện ") + sessionCount
                            + QStringLiteral(" phiên khoá bị ghim sai session config; đang dựng lại từ online key "
                                             "backup."),
                        QStringLiteral("E2EE"));

    // Our library reads sessions through its store, so nothing stale stays in memory to drop first.
    QPointer<ClientEncryption> target(encryption);
    // Each distinct session is fetched once, however many messages use it. The pointer is checked
    // in each round because the encryption object may have gone during the previous await.
    for (const std::string& session : sessions) {
        if (!target)
            co_return 0;
        try {
            // A session that fails is logged and the loop goes on, so the others still get their
            // turn.
            co_await target->restoreRoomKey(room, session);
        } catch (const std::exception& error) {
            AppLogService::warn(QStringLiteral("Không tải lại được phiên ") + QString::fromStdString(session)
                                    + QStringLiteral(" từ key backup: ") + QString::fromUtf8(error.what()),
                                QStringLiteral("E2EE"));
        }
    }
    if (!target)
        co_return 0;

    int repaired = 0;
    QStringList collectedIds;
    for (const StoredEvent& event : events) {
        try {
            // A result that still has the encrypted type counts as not repaired, even though
            // nothing was thrown.
            if (target->decrypt(room, event).type != kEncryptedType)
                ++repaired;
        } catch (const std::exception& error) {
            AppLogService::warn(QStringLiteral("Giải mã lại thất bại cho event ") + QString::fromStdString(event.eventId)
                                    + QStringLiteral(": ") + QString::fromUtf8(error.what()),
                                QStringLiteral("E2EE"));
        }
        // Events that failed again are listed too, so their cached text is dropped along with that
        // of the repaired ones.
        collectedIds << QString::fromStdString(event.eventId);
    }
    // With 3 of 5 events decrypted this logs 3/5; with 5 of 5 it stays silent.
    if (repaired < static_cast<int>(events.size()))
        AppLogService::warn(QStringLiteral("Sửa phiên khoá chỉ giải mã được ") + QString::number(repaired)
                                + QStringLiteral("/") + QString::number(events.size()) + QStringLiteral(" tin ở phòng ")
                                + roomId + QStringLiteral(" (") + sessionCount
                                + QStringLiteral(" phiên). Nếu số này là 0, khoá không nằm trong online key backup "
                                                 "chứ không phải lỗi session config."),
                            QStringLiteral("E2EE"));
    if (rooms_) {
        // The cached text goes first; a refresh before that could show the old text again.
        rooms_->invalidateDecryptedBodyCache(collectedIds);
        rooms_->refreshTimeline(roomId);
    }
    co_return repaired;
}

} // namespace tessaly::core
