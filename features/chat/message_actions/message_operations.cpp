/*
 * Carries out a menu action on one message of the room now shown and tells the user the outcome.
 * Each action but copy first asks actions_.allowed() and ends quietly when that says no. Recall
 * and report share runAsk, while star and pin have coroutines of their own. Those coroutines
 * outlive the click, so they hold a QPointer to this object and touch actions_ after an await only
 * while it is still set.
 */
#include "features/chat/message_actions/message_operations.h"

#include "core/media/media_file_actions.h"
#include "core/rooms/matrix_room_service.h"
#include "core/services/guarded_zone.h"
#include "features/chat/message_actions/hidden_message_store.h"
#include "features/chat/message_actions/message_actions_controller.h"
#include "features/chat/message_actions/message_pin.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::chat {

using core::MessageType;
using core::TimelineMessage;

namespace {

const QString kRecallReason = QStringLiteral("User deleted message");
// The room service comes with the session.
const QString kSignedOut = QStringLiteral("chưa đăng nhập");
// Shared by toggleStar, when the message is not found, and runStar, when no answer came.
const QString kStarFailed = QStringLiteral("Không đánh dấu sao được tin nhắn");

} // namespace

MessageOperations::MessageOperations(MessageActionsController& actions) : actions_(actions) {}

void MessageOperations::copy(const QString& eventId)
{
    const std::optional<TimelineMessage> shown = actions_.message(eventId);
    core::MatrixRoomService* service = actions_.rooms();
    if (!shown)
        return;
    core::ToastTarget target{QPointer<QObject>(actions_.view()), [this](const QString& text) { actions_.toast(text); }};
    core::CopiedMessage copied{shown->eventId, shown->type == MessageType::image, shown->body, shown->filename};
    core::MessageImageSources images;
    // Without a room service images.roomService stays unset and the copy still goes ahead with the
    // body and filename. The ids are captured by value, so a later call still asks for the room
    // the copy began in.
    if (service)
        images.roomService = [service, roomId = actions_.roomId(), eventId]() {
            return service->downloadAttachmentBytes(roomId, eventId);
        };
    // The lambda captures nothing on purpose: captures would die with the temporary lambda, while
    // parameters live in the coroutine's frame across its suspensions.
    core::spawn([](core::ToastTarget target, core::CopiedMessage copied,
                   core::MessageImageSources images) -> QCoro::Task<void> {
        co_await core::MediaFileActions::copyMessageToClipboard(std::move(target), std::move(copied), std::move(images));
    }(std::move(target), std::move(copied), std::move(images)));
}

void MessageOperations::recall(const QString& eventId)
{
    if (!actions_.allowed(eventId))
        return;
    // The room id is taken now, so a change of room does not redirect the request. When signed out
    // the user reads "Lỗi thu hồi tin nhắn: chưa đăng nhập", which is failureLead and then the
    // reason.
    core::spawn(runAsk({QStringLiteral("Lỗi thu hồi tin nhắn: "), QStringLiteral("Đã thu hồi tin nhắn thành công"),
                        QStringLiteral("Không tìm thấy tin nhắn trong phòng")},
                       [eventId, roomId = actions_.roomId()](core::MatrixRoomService& service) {
                           return service.deleteMessage(eventId, roomId, kRecallReason);
                       }));
}

// ask is taken by value so that the ids it captured stay alive in this frame while the request is
// pending.
QCoro::Task<void> MessageOperations::runAsk(Told told, std::function<QCoro::Task<bool>(core::MatrixRoomService&)> ask)
{
    QPointer<MessageOperations> self(this);
    core::MatrixRoomService* service = actions_.rooms();
    if (!service) {
        actions_.snack(told.failureLead + kSignedOut, 4000, true);
        co_return;
    }
    try {
        const bool done = co_await ask(*service);
        if (!self)
            co_return;
        if (done)
            actions_.snack(told.done);
        else
            actions_.snack(told.failureLead + told.refused, 4000, true);
    } catch (const std::exception&) {
        // The exception's text follows failureLead just as a refusal's does. With this object gone
        // the failure is dropped, as there is nobody to tell.
        if (self)
            actions_.snack(told.failureLead + widgets::shownError(std::current_exception()), 4000, true);
    }
}

void MessageOperations::deleteForMe(const QString& eventId)
{
    // The room service is not asked for anything here: the hiding is an entry under the own user
    // id and the room. An empty id is turned away so that no entry without a message is added.
    if (!actions_.allowed(eventId) || eventId.isEmpty())
        return;
    Q_EMIT hiddenForMe(eventId);
    HiddenMessageStore::add(MessageActionsController::ownUserId(), actions_.roomId(), eventId);
    actions_.snack(QStringLiteral("Đã xóa tin nhắn trên thiết bị này (người khác vẫn thấy)"), 3000);
}

void MessageOperations::report(const QString& eventId)
{
    if (!actions_.allowed(eventId))
        return;
    core::spawn(runAsk({QStringLiteral("Không gửi được báo cáo: "), QStringLiteral("Đã gửi báo cáo cho Quản trị viên"),
                        QStringLiteral("Không tìm thấy phòng")},
                       [eventId, roomId = actions_.roomId()](core::MatrixRoomService& service) {
                           // Room first, then event, the reverse of deleteMessage. Both are
                           // QStrings, so the compiler would accept a swap.
                           return service.reportMessage(roomId, eventId);
                       }));
}

void MessageOperations::toggleStar(const QString& eventId)
{
    if (!actions_.allowed(eventId))
        return;
    if (const std::optional<TimelineMessage> shown = actions_.message(eventId))
        core::spawn(runStar(*shown));
    else
        actions_.snack(kStarFailed, 4000, true);
}

QCoro::Task<void> MessageOperations::runStar(TimelineMessage shown)
{
    QPointer<MessageOperations> self(this);
    core::MatrixRoomService* service = actions_.rooms();
    // Three states: empty is a failure (no service, a throw or no answer), true is now starred,
    // false is now unstarred.
    std::optional<bool> starred;
    try {
        if (service)
            starred = co_await service->toggleStarMessage(actions_.roomId(), shown);
    } catch (const std::exception&) {
        starred.reset();
    }
    if (!self)
        co_return;
    if (!starred) {
        // Both menus tell of it: silence would read as done.
        actions_.snack(kStarFailed, 4000, true);
        co_return;
    }
    actions_.snack(*starred ? QStringLiteral("⭐ Đã đánh dấu sao tin nhắn")
                            : QStringLiteral("☆ Đã bỏ đánh dấu sao tin nhắn"));
}

void MessageOperations::togglePin(const QString& eventId)
{
    if (actions_.allowed(eventId))
        core::spawn(runPin(eventId));
}

QCoro::Task<void> MessageOperations::runPin(QString eventId)
{
    QPointer<MessageOperations> self(this);
    // toggleMessagePin turns its failures into a sentence, so one toast serves both outcomes.
    const MessagePinAnswer answer = co_await toggleMessagePin(actions_.roomId(), eventId);
    if (self)
        actions_.toast(answer.text);
}

} // namespace tessaly::features::chat
