#include "core/rooms/matrix_room_service.h"
#include "platform/matrix/timeline.h"

namespace tessaly::core {
namespace {

constexpr int kOlderPage = 40;

} // namespace

bool MatrixRoomService::canRequestHistory(const QString& roomId) const
{
    const auto* timeline = openTimeline(roomId);
    return timeline && timeline->canLoadOlder();
}

QCoro::Task<bool> MatrixRoomService::loadMoreMessages(QString roomId)
{
    const std::shared_ptr<platform::matrix::Timeline> timeline = timelines_.open.value(roomId);
    if (!timeline || !timeline->canLoadOlder())
        co_return false;
    const int serviceGeneration = serviceGeneration_;
    co_await timeline->loadOlder(kOlderPage);
    // A reset or a disposal in between: the page belongs to a timeline nobody shows.
    if (serviceGeneration_ == serviceGeneration && timelines_.open.value(roomId) == timeline)
        emitTimeline(roomId, true);
    co_return true;
}

} // namespace tessaly::core
