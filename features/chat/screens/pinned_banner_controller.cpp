/*
 * Turns a room's pinned event ids into the count, sender and preview the banner binds to. The
 * stream of pinned ids and the timeline follower both lead to recompute(), which rebuilds all of
 * it and emits changed(). Nothing is followed until QML has completed the object; after that, each
 * new room id replaces the subscriptions.
 */
#include "features/chat/screens/pinned_banner_controller.h"

#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/timeline_notifier.h"
#include "core/utils/display_name_sanitizer.h"
#include "features/chat/screens/quote_texts.h"
#include "platform/state/view_providers.h"

#include <QHash>

namespace tessaly::features::chat {

using core::TimelineMessage;

PinnedBannerController::PinnedBannerController(QObject* parent)
    : PinnedBannerController(*platform::viewProviders(), parent)
{
}

PinnedBannerController::PinnedBannerController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers), timeline_(providers, [this] { recompute(); })
{
}

PinnedBannerController::~PinnedBannerController() = default;

void PinnedBannerController::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
    // Before completion the id is only stored, so the initial binding doesn't subscribe a first
    // time ahead of componentComplete().
    if (completed_)
        subscribe();
}

void PinnedBannerController::componentComplete()
{
    completed_ = true;
    subscribe();
}

void PinnedBannerController::subscribe()
{
    // The old room's subscription goes first, so its pins can't trigger a recompute for the new
    // room. With an empty id nothing is listened to, and the recompute below empties the banner.
    subscriptions_.clear();
    if (!roomId_.isEmpty())
        subscriptions_.push_back(
            providers_.listen(core::pinnedEventIdsStreamProvider(roomId_), [this](auto&) { recompute(); }));
    timeline_.follow(roomId_);
    recompute();
}

void PinnedBannerController::recompute()
{
    std::vector<TimelineMessage> shown;
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    const auto& pinned =
        roomId_.isEmpty() ? platform::AsyncValue<QStringList>() : providers_.read(core::pinnedEventIdsStreamProvider(roomId_)).value();
    if (pinned.hasData() && pinned.value && !pinned.value->isEmpty()) {
        QHash<QString, TimelineMessage> index;
        if (service)
            for (const TimelineMessage& message : service->getCachedMessages(roomId_))
                index.insert(message.eventId, message);
        // Inserted after the cached messages, so for an event in both the timeline's copy replaces
        // the cached one.
        if (const core::TimelineState* state = timeline_.state())
            for (const TimelineMessage& message : state->messages)
                index.insert(message.eventId, message);
        // Keeps the order of the pinned ids, whose last showable one becomes the banner. With A, B
        // and C pinned and C redacted, the count is 2 and B shows.
        for (const QString& id : *pinned.value) {
            // An id in neither list is asked of the service on its own; if that finds nothing
            // either, the pin is left out of the count.
            std::optional<TimelineMessage> message;
            if (const auto found = index.constFind(id); found != index.cend())
                message = *found;
            else if (service)
                message = service->getMessageById(roomId_, id);
            if (message && !message->isRedacted && message->type != core::MessageType::redacted)
                shown.push_back(std::move(*message));
        }
    }
    count_ = static_cast<int>(shown.size());
    if (shown.empty()) {
        senderName_.clear();
        preview_.clear();
        eventId_.clear();
    } else {
        const TimelineMessage& latest = shown.back();
        // A sender name that is a raw id or otherwise unusable is replaced by a cleaned form of
        // the sender's id.
        senderName_ = core::DisplayNameSanitizer::isRawOrInvalid(latest.senderName)
                          ? core::DisplayNameSanitizer::cleanMatrixId(latest.senderId)
                          : latest.senderName;
        preview_ = formatPinnedPreviewText(latest);
        eventId_ = latest.eventId;
    }
    Q_EMIT changed();
}

// A single pin is worded without a number; three give "Đã ghim (3)".
QString PinnedBannerController::label() const
{
    return count_ == 1 ? QStringLiteral("Tin nhắn đã ghim") : QStringLiteral("Đã ghim (") + QString::number(count_) + u')';
}

QString PinnedBannerController::listTooltip() const
{
    return QStringLiteral("Xem tất cả tin nhắn ghim (") + QString::number(count_) + u')';
}

} // namespace tessaly::features::chat
