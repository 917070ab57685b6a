/*
 * Holds one message and the ticked rooms, and sends the message to them in a single pass. The
 * message is either looked up by its room and id once the QML component is complete, or handed
 * over through setMessage; send does nothing without one. The rows are computed from the current
 * room list on each read, so ticks are kept as room ids and stay while the search text hides their
 * rooms.
 */
#include "features/chat/room_tools/forward_message_controller.h"

#include "core/rooms/matrix_room_service.h"
#include "core/utils/error_type_name.h"
#include "features/chat/message_actions/message_action_rules.h"

#include <QDebug>
#include <QPointer>

namespace tessaly::features::chat {

ForwardMessageController::ForwardMessageController(QObject* parent) : QObject(parent) {}

void ForwardMessageController::setSourceRoomId(const QString& roomId)
{
    if (roomId == sourceRoomId_)
        return;
    sourceRoomId_ = roomId;
    Q_EMIT sourceChanged();
    // QML sets the two ids one after the other, so the lookup waits for componentComplete; after
    // that, a change of either id looks the message up again.
    if (completed_)
        resolveMessage();
}

void ForwardMessageController::setMessageId(const QString& eventId)
{
    if (eventId == messageId_)
        return;
    messageId_ = eventId;
    Q_EMIT sourceChanged();
    if (completed_)
        resolveMessage();
}

void ForwardMessageController::componentComplete()
{
    completed_ = true;
    resolveMessage();
}

void ForwardMessageController::resolveMessage()
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    // A message already held under this id is kept. As setMessage stores the id along with the
    // message, a lookup at completion does not replace what the caller gave.
    if (message_ && message_->eventId == messageId_)
        return;
    message_.reset();
    if (rooms && !sourceRoomId_.isEmpty() && !messageId_.isEmpty())
        message_ = rooms->getMessageById(sourceRoomId_, messageId_);
    Q_EMIT changed();
}

void ForwardMessageController::setMessage(const core::TimelineMessage& message)
{
    message_ = message;
    messageId_ = message.eventId;
    Q_EMIT sourceChanged();
    Q_EMIT changed();
}

void ForwardMessageController::setSearchText(const QString& text)
{
    if (text == searchText_)
        return;
    searchText_ = text;
    Q_EMIT changed();
}

QVariantList ForwardMessageController::rows() const
{
    QVariantList rows;
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    if (!rooms)
        return rows;
    for (const core::RoomInfo& room : forwardCandidates(rooms->getRooms(), searchText_))
        rows.append(QVariantMap{{QStringLiteral("roomId"), room.roomId},
                                {QStringLiteral("name"), room.name},
                                {QStringLiteral("avatarUrl"), room.avatarUrl.value_or(QString())},
                                {QStringLiteral("selected"), selected_.contains(room.roomId)}});
    return rows;
}

void ForwardMessageController::toggle(const QString& roomId)
{
    setSelected(roomId, !selected_.contains(roomId));
}

void ForwardMessageController::setSelected(const QString& roomId, bool selected)
{
    // Ticks are frozen while sending. Asking for the state a room already has changes nothing, so
    // no id enters selected_ twice.
    if (sending_ || selected == selected_.contains(roomId))
        return;
    if (selected)
        selected_.append(roomId);
    else
        selected_.removeAll(roomId);
    Q_EMIT changed();
}

void ForwardMessageController::send()
{
    if (selected_.isEmpty() || sending_ || !message_)
        return;
    sending_ = true;
    Q_EMIT changed();
    // Message and targets are copies owned by the coroutine, so the loop does not need the
    // controller: if it is destroyed midway, the remaining rooms are still tried and only the
    // final report is skipped.
    [](QPointer<ForwardMessageController> self, QString sourceRoomId, core::TimelineMessage message,
       QStringList targets) -> QCoro::Task<void> {
        int succeeded = 0;
        for (const QString& target : targets) {
            try {
                core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
                // An empty result does not count as sent, and an exception ends only its own room:
                // with three rooms and a failure in the second, the third is still tried and
                // forwarded reports 2.
                if (rooms && !(co_await rooms->forwardMessage(sourceRoomId, target, message)).isEmpty())
                    ++succeeded;
            } catch (const std::exception& error) {
                qWarning().noquote() << QStringLiteral("Forward to ") + target + QStringLiteral(" failed: ") +
                                            core::errorText(error);
            }
        }
        if (!self)
            co_return;
        self->sending_ = false;
        Q_EMIT self->changed();
        Q_EMIT self->forwarded(succeeded);
    }(this, sourceRoomId_, *message_, selected_);
}

} // namespace tessaly::features::chat
