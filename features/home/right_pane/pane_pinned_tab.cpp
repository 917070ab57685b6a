/*
 * Shows a room's pinned messages as cards and passes taps and unpins on. The pinned ids come from
 * a provider stream and the message contents from a followed timeline; both lead to the one
 * changed signal, after which QML reads the properties again. Listening starts only once QML has
 * completed the component, and starts over with each new room. The cards are resolved at each read
 * and not stored.
 */
#include "features/home/right_pane/pane_pinned_tab.h"

#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/timeline_notifier.h"
#include "features/chat/room_header/pinned_messages.h"
#include "platform/state/view_providers.h"
#include "platform/ui/relative_time.h"

#include <QPointer>

namespace tessaly::features::chat {

PanePinnedTab::PanePinnedTab(QObject* parent) : PanePinnedTab(*platform::viewProviders(), parent) {}

PanePinnedTab::PanePinnedTab(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers), timeline_(providers, [this] { Q_EMIT changed(); })
{
}

void PanePinnedTab::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    // Before completion the id is only kept; componentComplete subscribes with whatever it is by
    // then.
    if (completed_)
        subscribe();
    Q_EMIT changed();
}

void PanePinnedTab::componentComplete()
{
    completed_ = true;
    subscribe();
}

void PanePinnedTab::subscribe()
{
    // The old room's subscriptions go first, so its pins no longer signal here.
    subscriptions_.clear();
    // Called for an empty id as well, so the follower doesn't stay on the previous room.
    timeline_.follow(roomId_);
    if (roomId_.isEmpty())
        return;
    subscriptions_.push_back(
        providers_.listen(core::pinnedEventIdsStreamProvider(roomId_), [this](auto&) { Q_EMIT changed(); }));
}

bool PanePinnedTab::roomKnown() const
{
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    // False too while no room service exists yet.
    return rooms && !roomId_.isEmpty() && rooms->getRoomById(roomId_).has_value();
}

QStringList PanePinnedTab::ids() const
{
    if (roomId_.isEmpty())
        return {};
    const auto& stream = providers_.read(core::pinnedEventIdsStreamProvider(roomId_)).value();
    // An empty list from the stream is an answer as well: it means no pins and doesn't lead to the
    // fallback.
    if (stream.hasData() && stream.value)
        return *stream.value;
    // Until the stream has data, the ids the room service holds are used.
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    return rooms ? rooms->getPinnedEventIds(roomId_) : QStringList();
}

QVariantList PanePinnedTab::cards() const
{
    // Read once, so all ages in the list are measured from the same moment.
    const QDateTime now = clock_();
    QVariantList list;
    for (const core::TimelineMessage& message :
         resolvePinnedMessages(ids(), roomId_, core::MatrixRoomService::existing(), timeline_.state()))
        list.append(QVariantMap{
            {QStringLiteral("eventId"), message.eventId},
            {QStringLiteral("senderId"), message.senderId},
            {QStringLiteral("senderName"), pinnedSenderName(message)},
            {QStringLiteral("senderAvatar"), message.senderAvatar.value_or(QString())},
            {QStringLiteral("ageText"), platform::RelativeTime::format(message.timestamp, QStringLiteral("vi_short"), now)},
            {QStringLiteral("text"), message.body.isEmpty() ? QStringLiteral("[Tệp đính kèm]") : message.body}});
    return list;
}

QString PanePinnedTab::olderText() const
{
    // Counts the pinned ids that have no card: with 7 ids and 5 cards the text says "+ 2". It
    // resolves the cards again to do so.
    const qsizetype missing = ids().size() - cards().size();
    return missing > 0 ? QStringLiteral("+ ") + QString::number(missing) + QStringLiteral(" tin nhắn ghim cũ hơn")
                       : QString();
}

void PanePinnedTab::jumpTo(const QString& eventId)
{
    // Only sets the target in the shared provider; the room id goes with it, so whoever reads it
    // can tell which chat is meant.
    if (!roomId_.isEmpty() && !eventId.isEmpty())
        providers_.read(core::chatJumpToEventProvider).set(core::JumpToEventTarget{.roomId = roomId_, .eventId = eventId});
}

// The room, the event and the tab go in as parameters, which the coroutine copies into its own
// frame. Captures would die with the temporary lambda at the first suspension.
void PanePinnedTab::unpin(const QString& eventId)
{
    // The card goes when the pinned list changes; only a refusal or failure is told.
    [](QPointer<PanePinnedTab> self, QString room, QString eventId) -> QCoro::Task<void> {
        // Stays false when there is no service, the request is refused or it throws, so these
        // cases end in the same toast.
        bool unpinned = false;
        try {
            core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
            unpinned = rooms && co_await rooms->unpinMessage(room, eventId);
        } catch (const std::exception&) {
        }
        // The tab may have been destroyed while the request ran; the QPointer is null then and
        // nothing is emitted.
        if (self && !unpinned)
            Q_EMIT self->toast(QStringLiteral("Không thể ghim tin nhắn. Vui lòng thử lại."));
    }(this, roomId_, eventId);
}

} // namespace tessaly::features::chat
