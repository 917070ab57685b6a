/*
 * Resolves pinned event ids to messages and words them for the pinned cards. Lookup goes through
 * an index built once per call, with a query to the service for ids the index lacks. Redacted
 * messages drop out of the resolved list, yet the card text still has a wording for them.
 */
#include "features/chat/room_header/pinned_messages.h"

#include "core/rooms/matrix_room_service.h"
#include "core/rooms/timeline_notifier.h"
#include "core/utils/display_name_sanitizer.h"

#include <QHash>

namespace tessaly::features::chat {

using core::MessageType;
using core::TimelineMessage;

std::vector<TimelineMessage> resolvePinnedMessages(const QStringList& pinnedIds, const QString& roomId,
                                                   core::MatrixRoomService* service, const core::TimelineState* state)
{
    std::vector<TimelineMessage> shown;
    if (pinnedIds.isEmpty())
        return shown;
    QHash<QString, TimelineMessage> index;
    if (service)
        for (const TimelineMessage& message : service->getCachedMessages(roomId))
            index.insert(message.eventId, message);
    // Inserted second on purpose: insert() replaces an entry with the same key, so the timeline's
    // copy overwrites the cached one.
    if (state)
        for (const TimelineMessage& message : state->messages)
            index.insert(message.eventId, message);
    for (const QString& id : pinnedIds) {
        std::optional<TimelineMessage> message;
        if (const auto found = index.constFind(id); found != index.cend())
            message = *found;
        else if (service)
            message = service->getMessageById(roomId, id);
        // A message counts as redacted by its flag or by its type, so both are tested. An id that
        // occurs twice in the list yields its message twice.
        if (message && !message->isRedacted && message->type != MessageType::redacted)
            shown.push_back(std::move(*message));
    }
    return shown;
}

QString pinnedCardText(const TimelineMessage& message)
{
    // Tested before the type, so a recalled file does not show its name.
    if (message.isRedacted || message.type == MessageType::redacted)
        return QStringLiteral("Tin nhắn đã được thu hồi");
    switch (message.type) {
    case MessageType::image:
        return QStringLiteral("📷 [Hình ảnh]");
    case MessageType::video:
        return QStringLiteral("🎬 [Video]");
    case MessageType::audio:
        return QStringLiteral("🎤 [Tin nhắn thoại]");
    case MessageType::file:
        return QStringLiteral("📎 ") + (message.filename && !message.filename->isEmpty() ? *message.filename
                                                                                          : QStringLiteral("Tệp đính kèm"));
    case MessageType::location:
        return QStringLiteral("📍 [Vị trí]");
    default:
        break;
    }
    // Also accepts a message that carries poll data under another type, as long as the switch
    // above has not already returned for it.
    if (message.type == MessageType::poll || message.poll) {
        if (message.poll && !message.poll->question.isEmpty())
            return QStringLiteral("📊 [Bình chọn] ") + message.poll->question;
        return QStringLiteral("📊 [Bình chọn]");
    }
    // A body of only whitespace counts as empty and gets the placeholder.
    const QString body = message.body.trimmed();
    return body.isEmpty() ? QStringLiteral("[Nội dung đính kèm]") : body;
}

QString pinnedSenderName(const TimelineMessage& message)
{
    // A name the sanitizer rejects is replaced by one made from the sender's id.
    return core::DisplayNameSanitizer::isRawOrInvalid(message.senderName)
               ? core::DisplayNameSanitizer::cleanMatrixId(message.senderId)
               : message.senderName;
}

} // namespace tessaly::features::chat
