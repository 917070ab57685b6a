/*
 * Shows the received and the sent friend requests as two independent pages filled by the same
 * follow(). Each provider subscription updates its own Page and emits its own signal, so a change
 * in one list does not redraw the other. An answer to a request runs as a coroutine: it waits for
 * the action, reads the outcome from the notifier's state, tells the user, then invalidates the
 * providers whose new answers refill the pages.
 */
#include "features/contacts/screens/friend_requests_controller.h"

#include "core/rooms/matrix_room_service.h"
#include "core/services/guarded_zone.h"
#include "features/contacts/models/friend_names.h"
#include "features/contacts/providers/friends_providers.h"
#include "platform/state/view_providers.h"
#include "platform/ui/relative_time.h"
#include "shared/widgets/feedback/shown_error.h"

namespace tessaly::features::contacts {

using namespace Qt::StringLiterals;

namespace {

struct ResolvedUser {
    QString name;
    QString avatarUrl;
};

// The other party as the request's room shows him, his localpart without the room.
ResolvedUser resolveUser(const QString& userId, const QString& roomId)
{
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    // No room service and an unknown room end alike: the name falls back to the localpart and the
    // avatar stays empty.
    const auto room = service ? service->getRoomById(roomId) : std::nullopt;
    if (!room)
        return {friendLocalpart(userId), {}};
    const auto state = room->memberState(userId.toStdString());
    QString avatar;
    // The avatar is taken only from an object content whose avatar_url is a string; a missing or
    // null entry leaves it empty, and the name is still worked out from the state.
    if (state && state->content.is_object()) {
        const auto url = state->content.find("avatar_url");
        if (url != state->content.end() && url->is_string())
            avatar = QString::fromStdString(url->get<std::string>());
    }
    return {friendReadableName(state, userId), avatar};
}

QVariantMap requestRow(const core::FriendRequestDto& request, bool sentByUs)
{
    // For a request from A to B, the sent list shows B and the received list shows A. The
    // request's id is also the id of the room in which that user is looked up.
    const QString other = sentByUs ? request.receiverId() : request.senderId();
    const ResolvedUser user = resolveUser(other, request.id());
    return {{u"id"_s, request.id()},
            {u"userId"_s, other},
            {u"name"_s, user.name},
            {u"avatarUrl"_s, user.avatarUrl},
            {u"message"_s, request.message()},
            {u"timeText"_s, platform::RelativeTime::format(request.createdAt(), u"vi"_s)}};
}

} // namespace

FriendRequestsController::FriendRequestsController(QObject* parent)
    : FriendRequestsController(*platform::viewProviders(), parent)
{
}

FriendRequestsController::FriendRequestsController(platform::ProviderContainer& providers, QObject* parent)
    : widgets::PageController(providers, parent)
{
    receivedList_ = providers.listen(pendingRequestsProvider, [this](auto& holder) {
        follow(received_, holder.value(), false);
        Q_EMIT receivedChanged();
    });
    sentList_ = providers.listen(sentRequestsProvider, [this](auto& holder) {
        follow(sent_, holder.value(), true);
        Q_EMIT sentChanged();
    });
    // The first fill emits no signal, as the object is still being built; later answers come
    // through the two listeners above, with the same sentByUs flag for each page.
    follow(received_, providers.read(pendingRequestsProvider).value(), false);
    follow(sent_, providers.read(sentRequestsProvider).value(), true);
}

void FriendRequestsController::follow(Page& page,
                                      const platform::AsyncValue<std::vector<core::FriendRequestDto>>& value,
                                      bool sentByUs)
{
    // A new computation keeps the list or error shown until it answers.
    if (value.isLoading())
        return;
    // Only the status and error change on a failure; rows of an earlier answer stay in the page.
    // This test must also come before value.value is dereferenced below.
    if (value.hasError()) {
        page.status = 1;
        page.error = widgets::shownError(value.error);
        return;
    }
    page.status = 2;
    page.error.clear();
    // Cleared first, since the loop appends. The rows are finished here and not at each read, so
    // names, avatars and time texts stay as they were at this answer until the next one.
    page.rows.clear();
    for (const core::FriendRequestDto& request : *value.value)
        page.rows << requestRow(request, sentByUs);
}

void FriendRequestsController::refreshReceived()
{
    providers().invalidate(pendingRequestsProvider.name);
}

void FriendRequestsController::refreshSent()
{
    providers().invalidate(sentRequestsProvider.name);
}

void FriendRequestsController::accept(const QString& requestId)
{
    core::spawn(runAnswer(requestId, true));
}

void FriendRequestsController::reject(const QString& requestId)
{
    core::spawn(runAnswer(requestId, false));
}

QCoro::Task<void> FriendRequestsController::runAnswer(QString requestId, bool accept)
{
    // The page may be closed during the wait, so self is tested before any member is used again.
    QPointer<FriendRequestsController> self(this);
    FriendsActionsNotifier& actions = providers().read(friendsActionsProvider);
    if (accept)
        co_await actions.acceptRequest(requestId);
    else
        co_await actions.rejectRequest(requestId);
    if (!self)
        co_return;
    // The action keeps its outcome in its state: success is said only after it.
    const auto& outcome = actions.value();
    if (outcome.hasError())
        showSnackBar(u"Lỗi: "_s + widgets::shownError(outcome.error), Tone::error);
    else
        showSnackBar(accept ? u"Đã chấp nhận lời mời kết bạn"_s : u"Đã từ chối lời mời kết bạn"_s, Tone::success);
    // Done after a failure too, so the received list shows what the provider now answers. An
    // accept also refreshes the friends, where the new one would appear; a reject leaves that list
    // alone.
    refreshReceived();
    if (accept)
        providers().invalidate(friendsListProvider.name);
}

} // namespace tessaly::features::contacts
