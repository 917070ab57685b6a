/*
 * Builds what a forwarded or vault-saved copy of a message carries, namely its header, text, file
 * name and MIME type, along with the messages for a failed media copy. Texts share one header
 * builder and media details come from one table keyed by message type, so a new media type needs
 * an entry there and in `isMediaMessage`. A separate check decides whether a room qualifies as the
 * personal vault.
 */
#include "core/rooms/messages/message_copies.h"

#include "core/rooms/list/direct_chats.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

QString senderLabel(const TimelineMessage& message)
{
    return message.senderName.isEmpty() ? QStringLiteral("Tin nhắn") : message.senderName;
}

// Closes the bracket that the prefix opens, so each prefix must contain an unclosed "[". The vault
// prefix with sender "alice" gives "📌 [Lưu từ alice]".
QString header(const QString& prefix, const TimelineMessage& message)
{
    QString text = prefix;
    text += senderLabel(message);
    text += ']';
    return text;
}

QString quoted(const QString& prefix, const TimelineMessage& message)
{
    QString text = header(prefix, message);
    text += QStringLiteral(":\n");
    text += message.body;
    return text;
}

const QString forwardPrefix = QStringLiteral("📌 [Chuyển tiếp từ ");
const QString vaultPrefix = QStringLiteral("📌 [Lưu từ ");

// English for the diagnostic lines, Vietnamese for the user.
struct MediaKind {
    const char* name;
    const char* noun;
    const char* madeUpExtension;
    const char* madeUpMimeType;
};

MediaKind mediaKind(MessageType type)
{
    switch (type) {
    case MessageType::image:
        return {"image", "ảnh", ".jpg", "image/jpeg"};
    case MessageType::video:
        return {"video", "video", ".mp4", "video/mp4"};
    case MessageType::audio:
        return {"audio", "âm thanh", ".m4a", "audio/m4a"};
    // Any other type is described as a plain file too, with no extension because none can be
    // inferred.
    default:
        return {"file", "tệp", "", "application/octet-stream"};
    }
}

} // namespace

QString forwardedText(const TimelineMessage& message)
{
    return quoted(forwardPrefix, message);
}

QString savedToVaultText(const TimelineMessage& message)
{
    // With no body there is nothing to quote, so a differently worded header stands alone, without
    // the colon and line break.
    if (!message.body.isEmpty())
        return quoted(vaultPrefix, message);
    return header(QStringLiteral("📌 [Đã lưu tin nhắn từ "), message);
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

QString copyHeader(MessageCopy copy, const TimelineMessage& message)
{
    return header(copy == MessageCopy::forward ? forwardPrefix : vaultPrefix, message);
}

MediaCopyFile mediaCopyFile(const TimelineMessage& message, qint64 nowMs)
{
    const MediaKind kind = mediaKind(message.type);
    MediaCopyFile file{message.filename.value_or(QString()), message.mimetype.value_or(QString())};
    // Name and MIME type are filled in independently, so a given name survives a missing type. An
    // unnamed image at `nowMs` 1700000000000 becomes "image_1700000000000.jpg".
    if (file.name.isEmpty()) {
        file.name = QString::fromUtf8(kind.name);
        file.name += '_';
        file.name += QString::number(nowMs);
        file.name += QString::fromUtf8(kind.madeUpExtension);
    }
    if (file.mimeType.isEmpty())
        file.mimeType = QString::fromUtf8(kind.madeUpMimeType);
    return file;
}

QString mediaCopyFailureLine(MessageCopy copy, MessageType type)
{
    const QString kind = QString::fromUtf8(mediaKind(type).name);
    if (copy == MessageCopy::forward)
        return QStringLiteral("⚠️ Error forwarding ") + kind + QStringLiteral(" with bytes: ");
    return QStringLiteral("⚠️ Error saving ") + kind + QStringLiteral(" bytes to cloud: ");
}

MessageSendException mediaBytesUnavailable(MessageCopy copy, MessageType type)
{
    QString message = QStringLiteral("Không thể tải dữ liệu ");
    message += QString::fromUtf8(mediaKind(type).noun);
    message += copy == MessageCopy::forward ? QStringLiteral(" để chuyển tiếp") : QStringLiteral(" để lưu");
    return {message, QStringLiteral("MEDIA_COPY_UNAVAILABLE")};
}

bool isPersonalVaultRoom(const platform::matrix::Room& room, const QString& ownUserId)
{
    // An empty own id is refused first, as there would be nobody to compare the creator and the
    // member with.
    if (ownUserId.isEmpty() || room.membership() != "join" || isSpaceRoom(room) || !room.encryption())
        return false;
    // The creator is the sender of the create event; while that event is not available, the room
    // does not count as the vault.
    const auto create = room.state("m.room.create");
    if (!create || QString::fromStdString(create->sender) != ownUserId)
        return false;
    const auto members = room.participants();
    // The size test comes first because `front()` on an empty list is undefined.
    return members.size() == 1 && QString::fromStdString(members.front().userId) == ownUserId;
}

} // namespace tessaly::core
