#include "core/rooms/matrix_room_service.h"

#include "core/rooms/timeline/main_timeline_rows.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/timeline.h"

namespace tessaly::core {
namespace {

constexpr int kOlderPage = 50;
constexpr int kNewerPage = 50;
constexpr int kMaxPasses = 5;
// Enough rows to fill a screen; a run stops there or after one page's worth of events.
constexpr int kShownRows = 25;

} // namespace

bool MatrixRoomService::canRequestHistory(const QString& roomId) const
{
    const auto* timeline = openTimeline(roomId);
    if (!timeline || !timeline->canLoadOlder())
        return false;
    // A room begins with its creation: once that is shown, nothing older exists even while
    // the server still hands out a token for its empty last page.
    const auto& items = timeline->items();
    return items.empty() || items.front().event.type != "m.room.create";
}

QCoro::Task<bool> MatrixRoomService::loadMoreMessages(QString roomId)
{
    const std::shared_ptr<platform::matrix::Timeline> timeline = timelines_.open.value(roomId);
    // A second run of the same timeline would ask for the same page again.
    if (!timeline || timeline->isLoadingOlder() || !timeline->canLoadOlder())
        co_return false;
    const int serviceGeneration = serviceGeneration_;
    const auto isCurrent = [&] {
        return serviceGeneration_ == serviceGeneration && timelines_.open.value(roomId) == timeline;
    };
    // Counted by what the pages added: the timeline keeps a bounded window.
    int added = 0;
    try {
        for (int pass = 0; pass < kMaxPasses && timeline->canLoadOlder(); ++pass) {
            added += co_await timeline->loadOlder(kOlderPage);
            // A reset or a disposal in between: the page belongs to a timeline nobody shows.
            if (!isCurrent())
                co_return false;
            const auto room = getRoomById(roomId);
            ProjectionContext context = projectionContextFor(roomId, room ? &*room : nullptr);
            if (countMainTimelineRows(timeline->items(), context) >= kShownRows
                || added >= kOlderPage)
                break;
        }
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ loadMoreMessages error for ") + roomId + QStringLiteral(": ")
                     + QString::fromUtf8(error.what()));
        throw;
    }
    emitTimeline(roomId, true);
    co_return true;
}

bool MatrixRoomService::canRequestNewer(const QString& roomId) const
{
    const auto* timeline = openTimeline(roomId);
    return timeline && timeline->canLoadNewer();
}

bool MatrixRoomService::loadNewerMessages(const QString& roomId)
{
    auto* timeline = openTimeline(roomId);
    if (!timeline || !timeline->canLoadNewer() || timeline->loadNewer(kNewerPage) == 0)
        return false;
    emitTimeline(roomId, true);
    return true;
}

void MatrixRoomService::showNewestMessages(const QString& roomId)
{
    auto* timeline = openTimeline(roomId);
    if (!timeline || !timeline->canLoadNewer())
        return;
    timeline->load(RoomTimelines::kStoredEventsOnOpen);
    emitTimeline(roomId, true);
}

bool MatrixRoomService::isStoredAfterLoaded(const QString& roomId, const QString& eventId) const
{
    const auto* timeline = openTimeline(roomId);
    return timeline && timeline->isStoredAfterItems(eventId.toStdString());
}

} // namespace tessaly::core
