#include "core/rooms/messages/message_copies.h"

#include "core/rooms/direct_chats.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

QString senderLabel(const TimelineMessage& message)
{
    return message.senderName.isEmpty() ? QStringLiteral("Tin nhắn") : message.senderName;
}

QString quoted(const QString& prefix, const TimelineMessage& message)
{
    QString text = prefix;
    text += senderLabel(message);
    text += QStringLiteral("]:\n");
    text += message.body;
    return text;
}

} // namespace

QString forwardedText(const TimelineMessage& message)
{
    return quoted(QStringLiteral("📌 [Chuyển tiếp từ "), message);
}

QString savedToVaultText(const TimelineMessage& message)
{
    if (!message.body.isEmpty())
        return quoted(QStringLiteral("📌 [Lưu từ "), message);
    QString text = QStringLiteral("📌 [Đã lưu tin nhắn từ ");
    text += senderLabel(message);
    text += ']';
    return text;
}

bool isMediaMessage(const TimelineMessage& message)
{
    switch (message.type) {
    case MessageType::image:
    case MessageType::video:
    case MessageType::audio:
    case MessageType::file:
        return true;
    default:
        return false;
    }
}

bool isPersonalVaultRoom(const platform::matrix::Room& room, const QString& ownUserId)
{
    if (ownUserId.isEmpty() || room.membership() != "join" || isSpaceRoom(room) || !room.encryption())
        return false;
    const auto create = room.state("m.room.create");
    if (!create || QString::fromStdString(create->sender) != ownUserId)
        return false;
    const auto members = room.participants();
    return members.size() == 1 && QString::fromStdString(members.front().userId) == ownUserId;
}

} // namespace tessaly::core
