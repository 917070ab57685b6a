// The profile view's actions: message, call, block and opening a shared group.
#include "features/contacts/screens/user_profile_controller.h"

#include "core/providers/session_providers.h"
#include "core/providers/web_frame_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/services/guarded_zone.h"
#include "features/contacts/providers/profile_room_providers.h"
#include "shared/widgets/contacts/contact_interaction_utils.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::contacts {
namespace {

// Tone given with the failure messages; the refusal for an inactive account passes an empty one
// instead.
const QString kErrorTone = QStringLiteral("error");

} // namespace

void UserProfileController::setBusy(bool busy)
{
    // changed() is emitted only when the flag really flips, so repeated calls cause no extra
    // redraw.
    if (busy == busy_)
        return;
    busy_ = busy;
    Q_EMIT changed();
}

void UserProfileController::selectInFrame(const QString& roomId)
{
    // Both writes share one try: if setting the room throws, the section is not switched either.
    try {
        providers_.read(core::webSelectedRoomProvider).set(roomId);
        providers_.read(core::webActiveSectionProvider).set(core::WebNavSection::allChats);
    } catch (const std::exception&) {
        // The chat still opens; the frame keeps its selection.
    }
}

void UserProfileController::openDirectChat()
{
    // Tested before busy_, so the reason for the refusal is told even while another action runs.
    if (inactive()) {
        Q_EMIT feedback(QStringLiteral("Không thể nhắn tin cho tài khoản không hoạt động."), QString());
        return;
    }
    if (busy_)
        return;
    // Set before the coroutine starts, so a second press during the lookup is dropped. capture()
    // fixes the user, load and client this press was meant for.
    setBusy(true);
    core::spawn(runDirectChat(capture()));
}

QCoro::Task<void> UserProfileController::runDirectChat(Owner owner)
{
    QPointer<UserProfileController> self(this);
    try {
        std::optional<QString> roomId;
        core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
        // A direct room with this user that the view came from needs no lookup.
        if (rooms && !roomId_.isEmpty() && rooms->getRoomById(roomId_)) {
            // The view's room is reused only if it is direct and its peer is this very user.
            // Coming from a group leaves roomId unset, and the provider is asked below.
            const std::optional<core::RoomInfo> info = rooms->getRoomInfoById(roomId_);
            if (info && info->isDirectChat && info->directPeerUserId == owner.userId)
                roomId = roomId_;
        }
        if (!roomId)
            roomId = co_await providers_.read(profileDirectRoomProvider).value()(owner.userId);
        if (!self)
            co_return;
        // The profile may have moved to another user during the lookup; actsFor() then fails and
        // no chat is opened for the former one.
        if (roomId && !roomId->isEmpty() && actsFor(owner)) {
            selectInFrame(*roomId);
            Q_EMIT chatRequested(*roomId);
        }
    } catch (const std::exception&) {
        if (!self)
            co_return;
        // A failure of another load, user or account ends as silently as its success would.
        if (actsFor(owner))
            Q_EMIT feedback(QStringLiteral("Lỗi mở cuộc trò chuyện: ") + widgets::shownError(std::current_exception()),
                            kErrorTone);
    }
    // Reached for an outdated owner as well: busy_ belongs to the controller and not to one user,
    // so leaving it set would lock chat and call for the next profile too.
    setBusy(false);
}

void UserProfileController::startCall(bool video)
{
    if (busy_ || inactive())
        return;
    setBusy(true);
    // The callee's ID, name and avatar are taken now, before the wait, so the call carries what
    // was shown when it was started. Only roomId is added later, once it is known.
    core::spawn(runCall(capture(), {{QStringLiteral("calleeUserId"), userId_},
                                    {QStringLiteral("calleeName"), shownName()},
                                    {QStringLiteral("calleeAvatarUrl"), shownAvatarUrl()},
                                    {QStringLiteral("isVideo"), video}}));
}

QCoro::Task<void> UserProfileController::runCall(Owner owner, QVariantMap call)
{
    QPointer<UserProfileController> self(this);
    try {
        // Always the direct room with the user, also when the view came from a group.
        const std::optional<QString> roomId = co_await providers_.read(profileDirectRoomProvider).value()(owner.userId);
        if (!self)
            co_return;
        // Unlike opening a chat, a call does not touch the frame's selection. It is requested only
        // with a non-empty room and while the same user, load and client are in place.
        if (roomId && !roomId->isEmpty() && actsFor(owner)) {
            call.insert(QStringLiteral("roomId"), *roomId);
            Q_EMIT callRequested(call);
        }
    } catch (const std::exception&) {
        if (!self)
            co_return;
        if (actsFor(owner))
            Q_EMIT feedback(QStringLiteral("Lỗi khởi tạo cuộc gọi: ") + widgets::shownError(std::current_exception()),
                            kErrorTone);
    }
    setBusy(false);
}

void UserProfileController::toggleBlockUser()
{
    if (userId_.isEmpty())
        return;
    // The state at the press decides the direction: a blocked_ of true asks for an unblock. Both
    // values are passed by copy, so later changes to the members do not alter the request.
    core::spawn(runBlockToggle(userId_, blocked_));
}

QCoro::Task<void> UserProfileController::runBlockToggle(QString userId, bool wasBlocked)
{
    // The request goes on if the view closes; self only guards what is told afterwards.
    QPointer<UserProfileController> self(this);
    try {
        core::MatrixUserProvider users = providers_.read(core::matrixUserProvider).value();
        if (wasBlocked)
            co_await users.unblockUser(userId);
        else
            co_await users.blockUser(userId);
    } catch (const std::exception&) {
        if (self)
            Q_EMIT feedback(QStringLiteral("Lỗi: ") + widgets::shownError(std::current_exception()), kErrorTone);
        co_return;
    }
    // Told only for the user it was asked for: another profile shows its own state.
    if (!self || userId != userId_)
        co_return;
    // Derived from wasBlocked and not by flipping blocked_, which a load that ended during the
    // wait may have rewritten: a finished block gives true whatever the member held.
    blocked_ = !wasBlocked;
    Q_EMIT changed();
    Q_EMIT feedback(blocked_ ? QStringLiteral("Đã chặn người dùng") : QStringLiteral("Đã bỏ chặn người dùng"),
                    QStringLiteral("success"));
}

void UserProfileController::copyMatrixId(QQuickItem* context) const
{
    widgets::ContactInteractionUtils::copyToClipboard(context, userId_, QStringLiteral("Đã sao chép Matrix ID"));
}

void UserProfileController::openSharedGroup(const QString& roomId)
{
    // A blank ID does nothing. No owner is captured, because the whole step runs at once without a
    // wait.
    const QString id = roomId.trimmed();
    if (id.isEmpty())
        return;
    selectInFrame(id);
    Q_EMIT chatRequested(id);
}

} // namespace tessaly::features::contacts
