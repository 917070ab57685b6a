/*
 * Backs a room's info sheet: it takes a snapshot of the labels, switches the room's notifications,
 * marks the room read and leaves it. capture fills the snapshot, which stays as it is until the
 * next capture, while the notification state is asked of the room service at each read. The
 * actions run as coroutines on a copy of the room id, so a later change of room does not redirect
 * them, and they report through feedback with a duration in milliseconds. Leaving is tied to the
 * session in which it was confirmed.
 */
#include "features/chat/room_header/room_info_sheet_controller.h"

#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "features/chat/thread_state/room_read_request.h"
#include "features/chat/thread_state/thread_summary_provider.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::chat {
namespace {

using core::RoomPushRuleState;

constexpr int kFeedbackMs = 4000;
constexpr int kMarkedReadMs = 2000;

} // namespace

RoomInfoSheetController::RoomInfoSheetController(QObject* parent)
    : RoomInfoSheetController(*platform::viewProviders(), parent)
{
}

RoomInfoSheetController::RoomInfoSheetController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
}

void RoomInfoSheetController::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
    // The notification state is looked up by room id, so the view must read it again.
    Q_EMIT notificationsChanged();
}

void RoomInfoSheetController::setChatName(const QString& name)
{
    if (name == chatName_)
        return;
    chatName_ = name;
    Q_EMIT chatNameChanged();
}

void RoomInfoSheetController::capture(bool isSelfChat, bool isGroup, const QString& presenceLabel)
{
    selfChat_ = isSelfChat;
    // The personal room wins over the group flag: with both true, group_ is false and the cloud
    // subtitle is used.
    group_ = !isSelfChat && isGroup;
    const core::RoomPresentation presentation = providers_.read(core::roomPresentationProvider(roomId_)).value();
    memberLabel_ = presentation.memberLabel();
    if (selfChat_)
        subtitle_ = QStringLiteral("Cloud của tôi • Kho lưu trữ riêng tư");
    else
        subtitle_ = group_ ? presentation.mobileSubtitle() : presenceLabel;
    unreadThreads_ = providers_.read(unreadThreadCountProvider(roomId_)).value();
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    roomKnown_ = service && service->getRoomById(roomId_).has_value();
    Q_EMIT captured();
    Q_EMIT notificationsChanged();
}

bool RoomInfoSheetController::notificationsOn() const
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    // A room the service does not know reads as on, while toggleNotifications ignores it.
    if (!service || !service->getRoomById(roomId_))
        return true;
    return service->getRoomPushRuleState(roomId_) == RoomPushRuleState::notify;
}

void RoomInfoSheetController::toggleNotifications()
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    if (!service || !service->getRoomById(roomId_))
        return;
    // Any state other than notify becomes notify, so only a room that now notifies is switched
    // off.
    const RoomPushRuleState next = service->getRoomPushRuleState(roomId_) == RoomPushRuleState::notify
                                       ? RoomPushRuleState::dontNotify
                                       : RoomPushRuleState::notify;
    [](QPointer<RoomInfoSheetController> self, core::MatrixRoomService* rooms, QString roomId,
       RoomPushRuleState state) -> QCoro::Task<void> {
        QString outcome;
        try {
            const bool saved = co_await rooms->setNotificationLevel(roomId, state);
            // A false answer and an exception are both failures; each gets its own text, and every
            // outcome leaves through the one feedback below.
            if (!saved)
                outcome = QStringLiteral("Lỗi cài đặt thông báo: máy chủ chưa nhận thay đổi");
            else if (state == RoomPushRuleState::notify)
                outcome = QStringLiteral("🔔 Đã bật thông báo cho cuộc trò chuyện");
            else
                outcome = QStringLiteral("🔕 Đã tắt thông báo cuộc trò chuyện này");
        } catch (const std::exception&) {
            outcome = QStringLiteral("Lỗi cài đặt thông báo: ") + widgets::shownError(std::current_exception());
        }
        if (!self)
            co_return;
        Q_EMIT self->notificationsChanged();
        Q_EMIT self->feedback(outcome, kFeedbackMs);
    }(this, service, roomId_, next);
    // QCoro starts the coroutine at once and control comes back at its first real wait, so the
    // view can read the state while the request may still be running; the emission inside follows
    // the outcome.
    Q_EMIT notificationsChanged();
}

void RoomInfoSheetController::markRead()
{
    [](QPointer<RoomInfoSheetController> self, QString roomId, QString name) -> QCoro::Task<void> {
        // The answer brings its own text, shown for 2000 ms when the room was marked and for 4000
        // ms when it was not.
        const RoomReadAnswer answer = co_await askRoomRead(markRoomReadOnServer, roomId, name);
        if (self)
            Q_EMIT self->feedback(answer.text, answer.marked ? kMarkedReadMs : kFeedbackMs);
    }(this, roomId_, chatName_);
}

int RoomInfoSheetController::sessionGeneration() const
{
    core::MatrixService* session = providers_.read(core::matrixServiceProvider).value();
    // 0 stands for no session, so a confirmation given in a session with another number no longer
    // matches after sign-out.
    return session ? session->sessionGeneration() : 0;
}

void RoomInfoSheetController::leave(bool isGroup, int sessionGenerationAtConfirm)
{
    // If the user confirmed in generation 3 and the session is now 4, nothing is sent, because the
    // consent belonged to the earlier session.
    if (sessionGenerationAtConfirm != sessionGeneration())
        return;
    [](QPointer<RoomInfoSheetController> self, int generation, QString roomId, bool group) -> QCoro::Task<void> {
        bool left = false;
        try {
            if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing())
                left = co_await rooms->leaveRoom(roomId);
        } catch (const std::exception&) {
            if (self && self->sessionGeneration() == generation)
                Q_EMIT self->feedback(QStringLiteral("Lỗi: ") + widgets::shownError(std::current_exception()),
                                      kFeedbackMs);
            co_return;
        }
        // The session may also change during the wait; the result then concerns the former one and
        // is dropped without a signal.
        if (!self || self->sessionGeneration() != generation)
            co_return;
        if (!left) {
            Q_EMIT self->feedback(QStringLiteral("Không thể rời khỏi phòng. Vui lòng thử lại."), kFeedbackMs);
            co_return;
        }
        Q_EMIT self->roomLeft();
        Q_EMIT self->feedback(group ? QStringLiteral("Đã rời khỏi nhóm") : QStringLiteral("Đã xóa cuộc trò chuyện"),
                              kFeedbackMs);
    }(this, sessionGenerationAtConfirm, roomId_, isGroup);
}

bool RoomInfoSheetController::settingsAvailable() const
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    // Needs both the room and its info, a stricter test than roomKnown_, which the room alone
    // satisfies.
    return service && service->getRoomById(roomId_) && service->getRoomInfoById(roomId_);
}

} // namespace tessaly::features::chat
