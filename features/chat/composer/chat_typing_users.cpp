/*
 * Keeps the text that names who else is typing in the room shown. Room changes and typing changes
 * rebuild the name list in refreshUsers, which passes it on to refreshText. A change of
 * preferences runs refreshText alone, on the names already stored.
 */
#include "chat_typing_users.h"

#include "core/matrix/matrix_service.h"
#include "core/services/chat_preferences_service.h"
#include "features/chat/composer/typing_policy.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room_typing.h"

namespace tessaly::features::chat {

ChatTypingUsers::ChatTypingUsers(QObject* parent) : QObject(parent), client_(core::MatrixService::instance().clientOrNull())
{
    if (client_) {
        connect(&platform::matrix::RoomTyping::of(*client_), &platform::matrix::RoomTyping::changed, this,
                [this](const std::string& roomId) {
                    // The signal covers all rooms of the client, so other rooms are filtered out
                    // here.
                    if (QString::fromStdString(roomId) == roomId_)
                        refreshUsers();
                });
    }
    connect(&core::ChatPreferencesService::instance(), &core::ChatPreferencesService::changes, this,
            &ChatTypingUsers::refreshText);
}

void ChatTypingUsers::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    // Handlers of this signal still see the typing text of the previous room; it is replaced by
    // the refresh that follows.
    Q_EMIT roomIdChanged();
    refreshUsers();
}

// Names as the client computes them: the member's display name, else the user id.
void ChatTypingUsers::refreshUsers()
{
    QStringList names;
    if (client_) {
        const std::string roomId = roomId_.toStdString();
        const auto room = client_->getRoomById(roomId);
        const std::string own = client_->userId().value_or(std::string());
        for (const std::string& userId : platform::matrix::RoomTyping::of(*client_).usersTyping(roomId)) {
            // The user's own typing is left out. Without a known user id, own is empty and no one
            // is skipped.
            if (userId == own)
                continue;
            const std::string name = room ? room->memberDisplayName(userId) : std::string();
            names << QString::fromStdString(name.empty() ? userId : name);
        }
    }
    if (names == names_)
        return;
    names_ = names;
    refreshText();
}

void ChatTypingUsers::refreshText()
{
    QString text;
    // Names stay stored while the display is off, so turning it on shows them at once. With it
    // off, or without a formatted result, the text is empty.
    if (core::ChatPreferencesService::instance().current().showTypingNotifications)
        text = TypingPolicy::formatNames(names_).value_or(QString());
    if (text == typingText_)
        return;
    typingText_ = text;
    Q_EMIT typingTextChanged();
}

} // namespace tessaly::features::chat
