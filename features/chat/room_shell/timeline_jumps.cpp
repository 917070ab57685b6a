/*
 * Takes the user to one message in three stages: make sure the list holds it, ask the view to
 * position its row, then flash it. runJump does the first stage, paging older history if needed,
 * and ends by emitting positionRequested; the view's answer to jumpPositioned starts the flash.
 * generation_ ties the stages together: a new jump, cancel or forget raises it, and a waiting jump
 * that sees another number stops without touching the screen.
 */
#include "features/chat/room_shell/timeline_jumps.h"

#include "core/rooms/matrix_room_service.h"
#include "features/chat/room_shell/chat_detail_controller.h"
#include "features/chat/room_shell/message_history_locator.h"

#include <QCoroTimer>
#include <QPointer>
#include <chrono>
#include <functional>

namespace tessaly::features::chat {
namespace {

const QString kNotFound = QStringLiteral("Không tìm thấy tin nhắn trong lịch sử đã tải");
// At 50 ms a step, 100 steps wait up to about 5 seconds for an older load already running, and the
// 20 below about 1 second for a page to arrive.
constexpr int kOlderLoadWaitSteps = 100;
constexpr std::chrono::milliseconds kOlderLoadWaitStep{50};
constexpr int kPageArrivalSteps = 20;

} // namespace

TimelineJumps::TimelineJumps(ChatDetailController& screen) : screen_(screen)
{
    flashTimer_.setSingleShot(true);
    flashTimer_.setInterval(kFlashMs);
    connect(&flashTimer_, &QTimer::timeout, this, &TimelineJumps::clearFlash);
}

void TimelineJumps::setLocating(bool locating)
{
    if (locating == locating_)
        return;
    locating_ = locating;
    Q_EMIT locatingChanged();
}

void TimelineJumps::clearFlash()
{
    flashTimer_.stop();
    if (!flashEventId_ && !flashSearchQuery_)
        return;
    flashEventId_.reset();
    flashSearchQuery_.reset();
    Q_EMIT flashChanged();
}

void TimelineJumps::cancel()
{
    // forget doesn't touch the locating flag, and the dropped jump won't lower it either, so it is
    // lowered here.
    forget();
    setLocating(false);
}

void TimelineJumps::forget()
{
    ++generation_;
    positioning_.reset();
    clearFlash();
}

void TimelineJumps::jumpToEvent(const QString& eventId, const QString& searchQuery)
{
    clearFlash();
    runJump(eventId, searchQuery);
}

QCoro::Task<void> TimelineJumps::runJump(QString eventId, QString searchQuery)
{
    QPointer<TimelineJumps> self(this);
    const int generation = ++generation_;
    positioning_.reset();
    const int sessionAtStart = screen_.sessionGeneration();
    const QString room = screen_.roomId();
    // self comes first because the later tests dereference it. After a co_await this must be asked
    // before members are used, as the object may be gone.
    std::function<bool()> cancelled = [self, generation, sessionAtStart, room] {
        return !self || self->screen_.roomId() != room || self->generation_ != generation ||
               self->screen_.sessionGeneration() != sessionAtStart;
    };
    TimelineScroll& scroll = *screen_.scroll();
    if (!screen_.visibleContains(eventId)) {
        // A message newer than what older pages left in the list is searched from the newest end.
        if (core::MatrixRoomService* service = screen_.rooms(); service && service->isStoredAfterLoaded(room, eventId))
            scroll.bringBackNewer(true);
    }
    // Asked again, since bringing back the newer messages may have put this one in the list.
    if (!screen_.visibleContains(eventId)) {
        setLocating(true);
        std::function<QCoro::Task<bool>()> loadPage = [self, cancelled, room]() -> QCoro::Task<bool> {
            for (int step = 0; step < kOlderLoadWaitSteps && self && self->screen_.scroll()->isLoadingOlder() &&
                               !cancelled();
                 ++step)
                co_await QCoro::sleepFor(kOlderLoadWaitStep);
            // Still loading after the full wait: no second load is started on top of it.
            if (cancelled() || self->screen_.scroll()->isLoadingOlder())
                co_return false;
            core::MatrixRoomService* service = self->screen_.rooms();
            if (!service)
                co_return false;
            // The page's arrival is noticed by the count changing, so the count has to be taken
            // before the load.
            const size_t before = self->screen_.messages().size();
            const bool more = co_await service->loadMoreMessages(room);
            // The page reaches the list through the timeline holder a moment later.
            for (int step = 0; step < kPageArrivalSteps && more && !cancelled(); ++step) {
                if (self->screen_.messages().size() != before)
                    break;
                co_await QCoro::sleepFor(kOlderLoadWaitStep);
            }
            co_return more;
        };
        bool found = false;
        try {
            std::function<bool()> contains = [self, eventId] { return self && self->screen_.visibleContains(eventId); };
            found = co_await MessageHistoryLocator::find(contains, cancelled, loadPage);
        } catch (...) {
            // A failed load ends like a message not found, unless the jump was cancelled
            // meanwhile.
            found = false;
        }
        if (cancelled())
            co_return;
        setLocating(false);
        if (!found) {
            screen_.tell(kNotFound, true);
            co_return;
        }
    }
    setLocating(true);
    // Set before the signal, because a directly connected view may call jumpPositioned before the
    // emit returns.
    positioning_ = eventId;
    positioningQuery_ = searchQuery;
    Q_EMIT positionRequested(screen_.timeline()->indexOfKey(eventId), eventId);
}

void TimelineJumps::jumpPositioned(const QString& eventId, bool shown)
{
    // A late answer for an earlier jump doesn't match and is dropped; an empty positioning_
    // matches no id.
    if (positioning_ != eventId)
        return;
    positioning_.reset();
    setLocating(false);
    if (shown)
        flashMessage(eventId, positioningQuery_);
    else
        screen_.tell(kNotFound, true);
}

void TimelineJumps::flashMessage(const QString& eventId, const QString& searchQuery)
{
    flashTimer_.stop();
    flashEventId_ = eventId;
    flashSearchQuery_ = searchQuery.isEmpty() ? std::nullopt : std::optional<QString>(searchQuery);
    Q_EMIT flashChanged();
    flashTimer_.start();
}

} // namespace tessaly::features::chat
