/*
 * Turns a room's pinned event ids and the user's starred messages into card maps for QML. The
 * providers and the followed timeline all lead to recompute(), which rebuilds both lists from
 * scratch and emits changed(). Unpin and unstar run as coroutines against the room service and
 * leave the cards alone; these change when a source reports the new state. Results meant for the
 * user go out through feedback().
 */
#include "features/chat/room_tools/pinned_messages_controller.h"

#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/timeline_notifier.h"
#include "features/chat/room_header/pinned_messages.h"
#include "platform/state/view_providers.h"
#include "platform/ui/relative_time.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::chat {
namespace {

constexpr int kPinFeedbackMs = 4000;


} // namespace

PinnedMessagesController::PinnedMessagesController(QObject* parent)
    : PinnedMessagesController(*platform::viewProviders(), parent)
{
}

// The callback lets the timeline trigger a rebuild: a pinned id is only an id, and its message may
// become known later.
PinnedMessagesController::PinnedMessagesController(platform::ProviderContainer& providers, QObject* parent)
    : RoomScopedController(providers, parent), timeline_(providers, [this] { recompute(); })
{
}

PinnedMessagesController::~PinnedMessagesController() = default;

void PinnedMessagesController::subscribe()
{
    // One callback serves the three providers, since a rebuild reads all sources anyway.
    const auto again = [this](auto&) { recompute(); };
    subscriptions_.push_back(providers_.listen(core::pinnedEventIdsStreamProvider(roomId_), again));
    subscriptions_.push_back(providers_.listen(core::starredMessagesInRoomProvider(roomId_), again));
    subscriptions_.push_back(providers_.listen(core::roomPresentationProvider(roomId_), again));
    timeline_.follow(roomId_);
    // Fills the cards for the room at once instead of waiting for the first change.
    recompute();
}

QString PinnedMessagesController::roomTitle() const
{
    return providers_.read(core::roomPresentationProvider(roomId_)).value().title;
}

bool PinnedMessagesController::pinnedLoading() const
{
    return providers_.read(core::pinnedEventIdsStreamProvider(roomId_)).value().isLoading();
}

QString PinnedMessagesController::pinnedError() const
{
    const auto& pinned = providers_.read(core::pinnedEventIdsStreamProvider(roomId_)).value();
    // The text is built only for a real error, so an empty string means there is none.
    if (!pinned.hasError())
        return {};
    return QStringLiteral("Lỗi tải tin nhắn ghim: ") + pinnedFailure_.text(pinned.error);
}

void PinnedMessagesController::recompute()
{
    const auto& pinned = providers_.read(core::pinnedEventIdsStreamProvider(roomId_)).value();
    // While the ids are loading or failed the list counts as empty, so the old pinned cards are
    // dropped and not kept on screen.
    const QStringList ids = pinned.hasData() && pinned.value ? *pinned.value : QStringList();
    // Counts the ids and not the cards. With 5 ids of which 3 resolve to messages, this is 5
    // beside 3 cards, which lets the view tell "none pinned" from "not all can be shown".
    pinnedIdCount_ = int(ids.size());
    pinnedCards_.clear();
    for (const core::TimelineMessage& message :
         resolvePinnedMessages(ids, roomId_, core::MatrixRoomService::existing(), timeline_.state()))
        pinnedCards_.append(QVariantMap{
            {QStringLiteral("eventId"), message.eventId},
            {QStringLiteral("senderName"), pinnedSenderName(message)},
            {QStringLiteral("senderAvatar"), message.senderAvatar.value_or(QString())},
            {QStringLiteral("time"), message.timestamp.toLocalTime().toString(QStringLiteral("dd/MM • HH:mm"))},
            {QStringLiteral("text"), pinnedCardText(message)}});
    starredCards_.clear();
    // Starred entries carry their own sender, time and text, so they need no lookup in the
    // timeline. The time is in milliseconds since the epoch, and an empty body gets a placeholder.
    for (const core::StarredMessage& starred : providers_.read(core::starredMessagesInRoomProvider(roomId_)).value())
        starredCards_.append(QVariantMap{
            {QStringLiteral("eventId"), starred.eventId},
            {QStringLiteral("senderName"), starred.senderName},
            {QStringLiteral("time"),
             platform::RelativeTime::format(QDateTime::fromMSecsSinceEpoch(starred.originTs), QStringLiteral("vi"))},
            {QStringLiteral("text"), starred.body.isEmpty() ? QStringLiteral("[Tin nhắn đính kèm]") : starred.body}});
    Q_EMIT changed();
}

void PinnedMessagesController::jumpTo(const QString& eventId)
{
    // Only writes the target to a shared provider; the room id goes along because an event id
    // alone does not say which room is meant.
    providers_.read(core::chatJumpToEventProvider).set(core::JumpToEventTarget{.roomId = roomId_, .eventId = eventId});
}

void PinnedMessagesController::unpin(const QString& eventId)
{
    // Room and event id are passed by value, so the request keeps its target if the controller
    // changes rooms or is destroyed during the wait.
    [](QPointer<PinnedMessagesController> self, QString roomId, QString eventId) -> QCoro::Task<void> {
        QString outcome = QStringLiteral("📌 Đã bỏ ghim tin nhắn.");
        bool failed = false;
        try {
            core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
            // Without a service the && stops before the await and gives false, so that case and a
            // refused unpin both take the error path below.
            const bool unpinned = rooms && co_await rooms->unpinMessage(roomId, eventId);
            if (!unpinned)
                throw std::runtime_error("Không tìm thấy phòng");
        } catch (const std::exception& error) {
            // current_exception() refers to the caught error only inside this handler, so the text
            // is made here and emitted later.
            outcome = QStringLiteral("Lỗi: ") + widgets::shownError(std::current_exception());
            failed = true;
        }
        // The unpin itself does not depend on the controller; only the message is dropped when it
        // is gone.
        if (self)
            Q_EMIT self->feedback(outcome, kPinFeedbackMs, failed);
    }(this, roomId_, eventId);
}

void PinnedMessagesController::unstar(const QString& eventId)
{
    // The card goes when the starred list changes; only a failure is told.
    [](QPointer<PinnedMessagesController> self, QString eventId) -> QCoro::Task<void> {
        try {
            if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing())
                co_await rooms->unstarMessage(eventId);
        } catch (const std::exception& error) {
            // Checked after the wait, as the controller may have been destroyed meanwhile.
            if (self)
                Q_EMIT self->feedback(QStringLiteral("Không thể bỏ đánh dấu sao: ")
                                          + widgets::shownError(std::current_exception()),
                                      kPinFeedbackMs, true);
        }
    }(this, eventId);
}

} // namespace tessaly::features::chat
