/*
 * Lets an AI action proceed at once when the room is not encrypted or consent is already stored,
 * and otherwise asks through the view. Both ensure() forms return only a yes or no; ask() is where
 * a choice is recorded.
 */
#include "features/chat/media_ai/ai_room_consent_gate.h"

#include <QPointer>

namespace tessaly::features::chat {

const QString AiRoomConsentGate::kMessage = QStringLiteral(
    "Các tin nhắn liên quan sẽ được giải mã trên máy và gửi tới máy chủ AI đang cấu hình để xử lý. Vì cuộc trò chuyện "
    "này được mã hóa đầu cuối, Veskachat cần sự đồng ý rõ ràng của bạn trước khi nội dung rời khỏi thiết bị.");

QCoro::Task<bool> AiRoomConsentGate::ensure(MediaAiConsentView& view, bool isEncrypted, QString roomId)
{
    if (!isEncrypted || MediaAiConsentStore::instance().hasConsent(isEncrypted, roomId))
        co_return true;
    const bool given = co_await ask(view, roomId, kMessage);
    co_return given;
}

QCoro::Task<bool> AiRoomConsentGate::ensure(MediaAiConsentView* view, bool isEncrypted, QString roomId)
{
    // No dialog can be shown, so the store alone decides.
    if (!view)
        co_return MediaAiConsentStore::instance().hasConsent(isEncrypted, roomId);
    const bool given = co_await ensure(*view, isEncrypted, std::move(roomId));
    co_return given;
}

QCoro::Task<bool> AiRoomConsentGate::ask(MediaAiConsentView& view, QString roomId, std::optional<QString> message)
{
    // Taken before the wait, since the view may be destroyed while the dialog is open; afterwards
    // only this pointer is consulted, not the view.
    const QPointer<QObject> alive = view.viewObject();
    if (!view.isMounted())
        co_return false;
    const std::optional<MediaAiConsentChoice> choice = co_await view.showConsentModal(std::move(message));
    // Closing the dialog or cancelling records nothing.
    if (!alive || !choice || *choice == MediaAiConsentChoice::cancel)
        co_return false;
    MediaAiConsentStore::instance().recordConsent(*choice, roomId);
    co_return true;
}

} // namespace tessaly::features::chat
