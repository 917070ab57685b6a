/*
 * Turns events from the chat shortcut bus into signals for the room screen. The constructor
 * subscribes handle() to the bus; handle() drops events while no room id is set or when they do
 * not apply to that room, and otherwise picks the signal by action. Marking the room read is the
 * exception and goes straight to the room service. lastOwnEditableMessage() stands apart and picks
 * a message from a list it is given.
 */
#include "features/chat/room_shell/chat_room_shortcuts.h"

#include "core/rooms/matrix_room_service.h"
#include "platform/state/view_providers.h"

#include <QDebug>

namespace tessaly::features::chat {

std::optional<core::TimelineMessage> lastOwnEditableMessage(const std::vector<core::TimelineMessage>& newestFirst)
{
    // The first match wins, so the order of the list matters: for another's text, an own image,
    // own text A and own text B, it returns A.
    for (const core::TimelineMessage& message : newestFirst)
        if (message.isMe && message.type == core::MessageType::text && !message.isRedacted)
            return message;
    return std::nullopt;
}

ChatRoomShortcuts::ChatRoomShortcuts(QObject* parent) : ChatRoomShortcuts(*platform::viewProviders(), parent) {}

ChatRoomShortcuts::ChatRoomShortcuts(platform::ProviderContainer& providers, QObject* parent) : QObject(parent)
{
    subscription_ = providers.read(core::chatShortcutBusProvider)
                        .stream(this, [this](const core::ChatShortcutEvent& event) { handle(event); });
}

void ChatRoomShortcuts::setRoomId(const QString& roomId)
{
    // Setting the same id again emits nothing, so a binding that reassigns it causes no needless
    // updates.
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
}

void ChatRoomShortcuts::handle(const core::ChatShortcutEvent& event)
{
    if (roomId_.isEmpty() || !event.appliesTo(roomId_))
        return;
    using Action = core::ChatShortcutAction;
    switch (event.action) {
    case Action::focusComposer:
        Q_EMIT focusComposerRequested();
        return;
    case Action::uploadFile:
        Q_EMIT uploadFileRequested();
        return;
    case Action::startVoiceMessage:
        Q_EMIT voiceMessageRequested();
        return;
    case Action::editLastMessage:
        Q_EMIT editLastMessageRequested();
        return;
    case Action::markRoomRead:
        // The lambda captures nothing on purpose: a coroutine keeps copies of its parameters,
        // while captures would vanish with the temporary lambda at the first suspension. The
        // copied id also keeps the request on this room if roomId_ changes meanwhile.
        if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing())
            [](core::MatrixRoomService* service, QString roomId) -> QCoro::Task<void> {
                // Nobody awaits this task, so a failure has to be handled here or it would go
                // unreported.
                try {
                    co_await service->markAsRead(roomId);
                } catch (const std::exception& error) {
                    qDebug() << "Error marking the room read:" << error.what();
                }
            }(rooms, roomId_);
        return;
    case Action::focusRoomSearch:
        Q_EMIT searchRequested();
        return;
    case Action::snipWithApp:
    case Action::snipWithoutApp:
        Q_EMIT screenCaptureRequested();
        return;
    }
}

} // namespace tessaly::features::chat
