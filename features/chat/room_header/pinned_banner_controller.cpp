/*
 * Feeds the pinned strip by resolving the room's pinned ids to messages and keeping the texts of
 * the last one. Changes of the pinned ids and of the followed timeline both end in recompute(),
 * which rebuilds every value from scratch and then signals once.
 */
#include "features/chat/room_header/pinned_banner_controller.h"

#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/timeline_notifier.h"
#include "features/chat/room_header/pinned_messages.h"
#include "features/chat/room_header/quote_texts.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::chat {

using core::TimelineMessage;

PinnedBannerController::PinnedBannerController(QObject* parent)
    : PinnedBannerController(*platform::viewProviders(), parent)
{
}

PinnedBannerController::PinnedBannerController(platform::ProviderContainer& providers, QObject* parent)
    : RoomScopedController(providers, parent), timeline_(providers, [this] { recompute(); })
{
}

PinnedBannerController::~PinnedBannerController() = default;

void PinnedBannerController::subscribe()
{
    if (!roomId_.isEmpty())
        subscriptions_.push_back(
            providers_.listen(core::pinnedEventIdsStreamProvider(roomId_), [this](auto&) { recompute(); }));
    // Follows the room before computing, so that the state read below belongs to it. With an empty
    // room id the computation still runs and clears the strip.
    timeline_.follow(roomId_);
    recompute();
}

void PinnedBannerController::recompute()
{
    // The conditional yields a temporary, and binding it to a const reference keeps it alive to
    // the end of the function.
    const auto& pinned =
        roomId_.isEmpty() ? platform::AsyncValue<QStringList>() : providers_.read(core::pinnedEventIdsStreamProvider(roomId_)).value();
    const std::vector<TimelineMessage> shown =
        pinned.hasData() && pinned.value
            ? resolvePinnedMessages(*pinned.value, roomId_, core::MatrixRoomService::existing(), timeline_.state())
            : std::vector<TimelineMessage>();
    // Counts the messages that could be resolved, so 3 pinned ids with 1 redacted message give 2.
    count_ = static_cast<int>(shown.size());
    if (shown.empty()) {
        senderName_.clear();
        preview_.clear();
        eventId_.clear();
    } else {
        const TimelineMessage& latest = shown.back();
        senderName_ = pinnedSenderName(latest);
        preview_ = formatPinnedPreviewText(latest);
        eventId_ = latest.eventId;
    }
    Q_EMIT changed();
}

QString PinnedBannerController::label() const
{
    // A single message gets no number; two give "Đã ghim (2)".
    return count_ == 1 ? QStringLiteral("Tin nhắn đã ghim") : QStringLiteral("Đã ghim (") + QString::number(count_) + u')';
}

QString PinnedBannerController::listTooltip() const
{
    return QStringLiteral("Xem tất cả tin nhắn ghim (") + QString::number(count_) + u')';
}

} // namespace tessaly::features::chat
