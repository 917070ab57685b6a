/*
 * Answers an invitation to the room on screen and supplies the banner that asks about it. State is
 * read afresh from the screen's controller on each call, so the getters follow whatever room it
 * shows, and its roomChanged signal is passed on as changed. accept and decline check their
 * preconditions, take the texts while the room is still current, then start a coroutine that talks
 * to the server and reports through the screen's tell. The screen may be gone or on another
 * session when the server answers, so the coroutines hold a QPointer and test it after waiting.
 */
#include "features/chat/room_shell/room_invitation.h"

#include "core/rooms/matrix_room_service.h"
#include "features/chat/room_shell/chat_detail_controller.h"
#include "features/chat/room_shell/stranger_banner_texts.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::chat {

RoomInvitation::RoomInvitation(ChatDetailController& screen) : screen_(screen)
{
    connect(&screen_, &ChatDetailController::roomChanged, this, &RoomInvitation::changed);
}

bool RoomInvitation::isInvite() const
{
    // Without a room service, or with a room it doesn't know, this is false and not an error.
    core::MatrixRoomService* service = screen_.rooms();
    const auto room = service ? service->getRoomById(screen_.roomId()) : std::nullopt;
    return room && room->membership() == "invite";
}

QVariantMap RoomInvitation::bannerTexts() const
{
    const StrangerBannerTexts texts = strangerBannerTexts(screen_.isGroup(), screen_.chatName(), screen_.l10n());
    return {{QStringLiteral("heading"), texts.heading},           {QStringLiteral("title"), texts.title},
            {QStringLiteral("body"), texts.body},                 {QStringLiteral("declineLabel"), texts.declineLabel},
            {QStringLiteral("acceptLabel"), texts.acceptLabel},   {QStringLiteral("confirmTitle"), texts.confirmTitle},
            {QStringLiteral("confirmText"), texts.confirmText},   {QStringLiteral("confirmButton"), texts.confirmButton}};
}

int RoomInvitation::sessionGeneration() const
{
    return screen_.sessionGeneration();
}

void RoomInvitation::accept()
{
    core::MatrixRoomService* service = screen_.rooms();
    if (!service || !service->getRoomById(screen_.roomId()) || !service->clientOrNull())
        return;
    const StrangerBannerTexts texts = strangerBannerTexts(screen_.isGroup(), screen_.chatName(), screen_.l10n());
    // The lambda captures nothing and takes its values as parameters, which are kept in the
    // coroutine frame. Captures would die with the temporary lambda at the end of this statement,
    // while the coroutine is still waiting.
    [](QPointer<RoomInvitation> self, std::shared_ptr<platform::matrix::MatrixApi> api, QString roomId,
       QString accepted) -> QCoro::Task<void> {
        try {
            const std::string id = roomId.toStdString();
            co_await api->join(id);
        } catch (const std::exception&) {
            if (self)
                self->screen_.tell(QStringLiteral("Lỗi: ") + widgets::shownError(std::current_exception()), true);
            co_return;
        }
        if (!self)
            co_return;
        self->screen_.refreshRoom();
        self->screen_.tell(accepted, false);
    }(this, service->clientOrNull()->api(), screen_.roomId(), texts.acceptedText);
}

void RoomInvitation::decline(int sessionGenerationAtConfirm)
{
    // The confirmation may stay open across a change of account. Opened at generation 3 and
    // confirmed at 4, it does nothing, so the new session never declines on behalf of the old one.
    if (sessionGenerationAtConfirm != sessionGeneration())
        return;
    const StrangerBannerTexts texts = strangerBannerTexts(screen_.isGroup(), screen_.chatName(), screen_.l10n());
    [](QPointer<RoomInvitation> self, int generation, QString roomId, QString declined) -> QCoro::Task<void> {
        bool left = false;
        try {
            if (core::MatrixRoomService* service = self->screen_.rooms())
                left = co_await service->leaveRoom(roomId);
        } catch (const std::exception&) {
            if (self)
                self->screen_.tell(QStringLiteral("Lỗi: ") + widgets::shownError(std::current_exception()), true);
            co_return;
        }
        // The session is compared again because it can also change while leaveRoom is awaited; the
        // outcome then belongs to nobody on screen and roomClosed must not fire.
        if (!self || self->sessionGeneration() != generation)
            co_return;
        if (!left) {
            self->screen_.tell(QStringLiteral("Không thể từ chối lời mời. Vui lòng thử lại."), true);
            co_return;
        }
        self->screen_.tell(declined, false);
        Q_EMIT self->roomClosed();
    }(this, sessionGenerationAtConfirm, screen_.roomId(), texts.declinedText);
}

} // namespace tessaly::features::chat
