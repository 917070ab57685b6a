/*
 * Follows the list's scroll position and decides from it when to load older or newer messages,
 * whether the reader is away from the newest one, and how many arrivals went unseen. The view
 * reports each movement through viewScrolled, which drives paging and the away state. enterRoom
 * resets that state and offers the offset that saveOffset stored for the room. Requests to go to
 * the newest message leave as signals for the view to carry out.
 */
#include "features/chat/room_shell/timeline_scroll.h"

#include "core/rooms/matrix_room_service.h"
#include "features/chat/room_shell/chat_detail_controller.h"
#include "platform/plugins/process_memory.h"

#include <QDebug>
#include <QPointer>

namespace tessaly::features::chat {
namespace {

constexpr int kMemoryReleaseMs = 300;

} // namespace

TimelineScroll::TimelineScroll(ChatDetailController& screen) : screen_(screen)
{
    // Paging makes and drops rows by the hundred; what they held goes back to
    // the system once a reader stops paging.
    memoryRelease_.setSingleShot(true);
    memoryRelease_.setInterval(kMemoryReleaseMs);
    // Starting a running timer restarts it, so pages that finish 200 ms apart cause a single
    // release, 300 ms after the last.
    connect(&memoryRelease_, &QTimer::timeout, this, [] { plugins::releaseFreedMemory(); });
}

QHash<QString, double>& TimelineScroll::savedScrollOffsets()
{
    // Shared by every instance and kept until the process ends, so offsets outlive the screen that
    // saved them.
    static QHash<QString, double> offsets;
    return offsets;
}

void TimelineScroll::saveOffset(const QString& roomId)
{
    // Without a report from the view, lastOffset_ is just the 0 set by enterRoom, and saving it
    // would wipe the stored position. An offset at or below the minimum is saved as -1, meaning
    // nothing to restore.
    if (offsetReported_)
        savedScrollOffsets().insert(roomId, lastOffset_ > kSavedOffsetMin ? lastOffset_ : -1);
}

void TimelineScroll::enterRoom()
{
    setAway(false, 0);
    lastOffset_ = 0;
    offsetReported_ = false;
    restoreOffset_ = savedScrollOffsets().value(screen_.roomId(), -1);
    Q_EMIT restoreOffsetChanged();
}

void TimelineScroll::scrollRestored()
{
    if (restoreOffset_ < 0)
        return;
    // Clearing the value makes the restore happen once; a second call returns early without a
    // signal.
    restoreOffset_ = -1;
    Q_EMIT restoreOffsetChanged();
}

QString TimelineScroll::jumpChipText() const
{
    if (unseenNewCount_ < 1)
        return QStringLiteral("Mới nhất");
    return QString::number(unseenNewCount_) + QStringLiteral(" tin mới");
}

void TimelineScroll::setLoadingOlder(bool loading)
{
    if (loading == loadingOlder_)
        return;
    loadingOlder_ = loading;
    Q_EMIT loadingOlderChanged();
    // Runs after failed loads too, since loadOlderMessages ends the loading state either way.
    if (!loading)
        memoryRelease_.start();
}

void TimelineScroll::setAway(bool away, int unseen)
{
    if (away == away_ && unseen == unseenNewCount_)
        return;
    away_ = away;
    unseenNewCount_ = unseen;
    Q_EMIT awayChanged();
}

void TimelineScroll::messagesArrived(int count)
{
    if (atNewest())
        Q_EMIT toNewestRequested(false);
    else
        setAway(true, unseenNewCount_ + count);
}

void TimelineScroll::loadOlderMessages()
{
    if (loadingOlder_)
        return;
    // Set before the request starts, so scroll reports that come in meanwhile do not ask for the
    // same page again.
    setLoadingOlder(true);
    // Everything is passed as parameters, which the coroutine copies into its frame; captures
    // would die with the temporary lambda at the first suspension. The QPointer turns null if this
    // object is destroyed during the wait.
    [](QPointer<TimelineScroll> self, core::MatrixRoomService* service, QString roomId) -> QCoro::Task<void> {
        try {
            if (service)
                co_await service->loadMoreMessages(roomId);
        } catch (const std::exception& error) {
            // Catching the error here lets execution reach the reset below; otherwise
            // loadingOlder_ would stay true and block further paging.
            qDebug() << "Error loading older messages: " << error.what();
        }
        if (self)
            self->setLoadingOlder(false);
    }(this, screen_.rooms(), screen_.roomId());
}

bool TimelineScroll::nearOlderPage(double offset, double previousOffset, double maxOffset, bool moving)
{
    const double left = maxOffset - offset;
    // Close to the oldest end a page is due even at rest. From further off it is due only while
    // the view moves towards older messages, which is when the offset grows.
    return left <= kOlderPageDistance || (moving && offset > previousOffset && left <= kOlderPageAheadDistance);
}

void TimelineScroll::viewScrolled(double offset, double maxOffset, bool moving)
{
    // Read before lastOffset_ is overwritten, because the direction of travel comes from comparing
    // the two.
    const double previous = lastOffset_;
    lastOffset_ = offset;
    offsetReported_ = true;
    const bool away = offset > kAwayDistance || newestOutOfList();
    // Only a change of state is passed on. Coming back to the newest message resets the unseen
    // count to 0.
    if (away != away_)
        setAway(away, away ? unseenNewCount_ : 0);
    const bool locating = screen_.jumps()->isLocatingMessage();
    if (nearOlderPage(offset, previous, maxOffset, moving) && !loadingOlder_ && !locating)
        loadOlderMessages();
    else if (offset <= kNewerPageDistance && !locating && newestOutOfList())
        bringBackNewer(false);
}

bool TimelineScroll::newestOutOfList() const
{
    core::MatrixRoomService* service = screen_.rooms();
    return service && service->canRequestNewer(screen_.roomId());
}

void TimelineScroll::bringBackNewer(bool newest)
{
    core::MatrixRoomService* service = screen_.rooms();
    if (!service)
        return;
    // True only while the service call below is running, so code reached from inside that call can
    // see it.
    readingBack_ = true;
    if (newest)
        service->showNewestMessages(screen_.roomId());
    else
        service->loadNewerMessages(screen_.roomId());
    readingBack_ = false;
}

void TimelineScroll::jumpToNewest()
{
    // A running jump is cancelled first, then the newest messages are requested, and only then is
    // the view told to move.
    screen_.jumps()->cancel();
    bringBackNewer(true);
    Q_EMIT toNewestRequested(true);
}

} // namespace tessaly::features::chat
