/*
 * Runs the taps of one room's bubbles against the room service. Requests that wait for an answer
 * are spawned as coroutines that hold a QPointer to this object and copies of their arguments, so
 * the screen may close while one is in flight. The set of running toggles holds back duplicates,
 * and a single timer with one remembered event id links a key request to its later hint. Outcomes
 * come back to the view as signals.
 */
#include "features/chat/bubbles/chat_bubble_actions.h"

#include "core/media/pending_media_message.h"
#include "core/rooms/matrix_room_service.h"
#include "core/security/matrix_crypto_service.h"
#include "core/services/guarded_zone.h"
#include "core/services/spawn_task.h"
#include "core/utils/debug_console.h"
#include "features/chat/bubbles/bubble_content.h"
#include "features/chat/media_viewer/chat_media_files.h"
#include "shared/widgets/rich_text/link_launcher.h"

#include <QPointer>
#include <typeinfo>

namespace tessaly::features::chat {
namespace {

constexpr int kReactionFeedbackMs = 4000;
constexpr int kKeyFeedbackMs = 2000;
constexpr int kKeyHintMs = 6000;

// The NUL between the parts keeps apart pairs that would otherwise join to the same text, such as
// "ab" with "c" and "a" with "bc".
QString toggleKey(const QString& eventId, const QString& key)
{
    return eventId + QChar(0) + key;
}

} // namespace

ChatBubbleActions::ChatBubbleActions(QObject* parent) : QObject(parent)
{
    keyWait_.setSingleShot(true);
    keyWait_.setInterval(kKeyWaitMs);
    connect(&keyWait_, &QTimer::timeout, this, &ChatBubbleActions::keyWaitEnded);
}

void ChatBubbleActions::setRoomId(const QString& roomId)
{
    if (roomId_ == roomId)
        return;
    roomId_ = roomId;
    // The waiting hint belongs to the room being left; if the timer ran on, keyWaitEnded would
    // look the old event up under the new room id.
    keyWait_.stop();
    Q_EMIT roomIdChanged();
}

bool ChatBubbleActions::isTogglingReaction(const QString& eventId, const QString& key) const
{
    return toggling_.contains(toggleKey(eventId, key));
}

void ChatBubbleActions::toggleReaction(const QString& eventId, const QString& key)
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    const QString id = toggleKey(eventId, key);
    // The refusals all come before the insert below, so an early return leaves no mark behind that
    // would block later taps.
    if (!rooms || !rooms->clientOrNull() || roomId_.isEmpty() || core::PendingMediaMessage::isLocalId(eventId) ||
        toggling_.contains(id))
        return;
    // Marked before the coroutine starts, so a second tap is refused from this moment; the mark is
    // removed after success and failure alike.
    toggling_.insert(id);
    // The lambda captures nothing and takes all it needs as parameters. A coroutine's frame keeps
    // its parameters, while captures would live in the temporary lambda, which is gone after this
    // statement.
    core::spawn([](QPointer<ChatBubbleActions> self, core::MatrixRoomService* rooms, QString roomId, QString eventId,
                   QString key, QString id) -> QCoro::Task<void> {
        bool failed = false;
        try {
            co_await rooms->sendReaction(eventId, key, roomId);
        } catch (const std::exception& error) {
            core::debugConsole(QStringLiteral("⚠️ [ChatDetail] Thả cảm xúc hỏng: ") +
                               QString::fromUtf8(typeid(error).name()));
            failed = true;
        }
        // The object may have been destroyed during the await, so its members are reached through
        // self, and only after this check.
        if (!self)
            co_return;
        self->toggling_.remove(id);
        if (failed)
            Q_EMIT self->feedback(QStringLiteral("Không thả được cảm xúc"), kReactionFeedbackMs, true);
    }(this, rooms, roomId_, eventId, key, id));
}

void ChatBubbleActions::requestKey(const QString& eventId)
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    if (!rooms || !rooms->clientOrNull() || roomId_.isEmpty())
        return;
    core::spawn([](QPointer<ChatBubbleActions> self, core::MatrixRoomService* rooms, QString roomId,
                   QString eventId) -> QCoro::Task<void> {
        // This value stands when the call throws, so an exception takes the same silent exit as an
        // unavailable outcome.
        core::ManualKeyRequestOutcome outcome = core::ManualKeyRequestOutcome::unavailable;
        try {
            outcome = co_await rooms->requestKeyForMessage(roomId, eventId);
        } catch (const std::exception&) {
            // No client: nothing can be asked.
        }
        // After a room switch the result is dropped: the event id stored below is later looked up
        // under roomId_, which would then name another room.
        if (!self || self->roomId_ != roomId)
            co_return;
        if (outcome == core::ManualKeyRequestOutcome::alreadyRequested) {
            Q_EMIT self->feedback(
                QStringLiteral("⏳ Đã gửi yêu cầu khoá cho tin này. Đang chờ thiết bị khác phản hồi..."),
                kKeyFeedbackMs, false);
            co_return;
        }
        if (outcome != core::ManualKeyRequestOutcome::requested)
            co_return;
        // The claim decides whether a backup retry starts at all. The retry runs beside this
        // coroutine without being awaited, and the notice below appears whether or not it was
        // started.
        if (rooms->claimManualRoomBackupRetry(roomId))
            core::spawn(core::MatrixCryptoService::instance().attemptDecryptionRetry(roomId));
        Q_EMIT self->feedback(QStringLiteral("🔑 Đang kiểm tra kho sao lưu và yêu cầu khoá từ thiết bị khác..."),
                              kKeyFeedbackMs, false);
        // There is one slot for the wait: a later request replaces the event id and restarts the
        // full 12 seconds, so the hint speaks for the latest request only.
        self->keyWaitEventId_ = eventId;
        self->keyWait_.start();
    }(this, rooms, roomId_, eventId));
}

void ChatBubbleActions::acknowledgeIdentityChange(const QString& userId)
{
    if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing())
        rooms->acknowledgeIdentityChange(userId);
}

void ChatBubbleActions::keyWaitEnded()
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    // A message decrypted during the wait gets no hint.
    if (!rooms || !rooms->isEventStillUndecrypted(roomId_, keyWaitEventId_))
        return;
    Q_EMIT feedback(QStringLiteral("Chưa có thiết bị nào gửi khoá cho tin này. Hãy mở Tessaly hoặc một ứng dụng "
                                   "Matrix khác trên thiết bị cũ vẫn còn đăng nhập để thiết bị đó chia sẻ khoá."),
                    kKeyHintMs, false);
}

// A context that is not a QQuickItem is passed on as null.
void ChatBubbleActions::downloadFile(const QString& eventId, const QString& fileName, const QString& mediaUrl,
                                     QObject* context)
{
    // The screen is a view, not a snack bar host: the notice goes to the messenger around it.
    ChatMediaFiles::save(qobject_cast<QQuickItem*>(context), eventId, fileName, mediaUrl, roomId_, std::nullopt);
}

// Any other scheme is dropped without feedback. The launcher receives the percent-encoded form, in
// which a space in the address is %20.
void ChatBubbleActions::openLink(const QUrl& link)
{
    if (isWebAddress(link))
        core::spawn(widgets::LinkLauncher::launch(link.toString(QUrl::FullyEncoded)));
}

void ChatBubbleActions::retrySend(const QString& eventId)
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    // An empty function covers both a missing room service and a message without a retry.
    // retryFinished is then emitted before this method returns, so the caller's handler may run
    // inside its own call.
    std::function<QCoro::Task<QString>()> retry = rooms ? rooms->messageRetry(roomId_, eventId) : nullptr;
    if (!retry) {
        Q_EMIT retryFinished(eventId, false);
        return;
    }
    core::spawn([](QPointer<ChatBubbleActions> self, std::function<QCoro::Task<QString>()> retry,
                   QString eventId) -> QCoro::Task<void> {
        bool sent = false;
        try {
            // Success means a non-empty result; an empty one and an exception both report false.
            sent = !(co_await retry()).isEmpty();
        } catch (const std::exception&) {
            // The mark shows the failure; the message stays.
        }
        if (self)
            Q_EMIT self->retryFinished(eventId, sent);
    }(this, std::move(retry), eventId));
}

} // namespace tessaly::features::chat
