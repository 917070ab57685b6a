/*
 * Waits until a room is held by the client and its timeline opens, then emits the room's location
 * once. start() ties a new coordinator to the current session generation, and restart() sets the
 * phase, starts two timers and launches the hydrate() coroutine. The timers change only what the
 * user is told; the coroutine decides whether the room opens.
 */
#include "pending_room_shell_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/utils/room_route_path.h"

#include <QCoroTimer>
#include <QPointer>
#include <stdexcept>

namespace tessaly::features::home {
namespace {

using core::PendingOpenPhase;

// Ends a wait whose shell was left; it is no failure.
struct PendingRoomCancelled {};

} // namespace

PendingRoomSession PendingRoomSession::app()
{
    return {
        [] { return core::MatrixService::instance().sessionGeneration(); },
        [](const QString& roomId) {
            core::MatrixService& session = core::MatrixService::instance();
            // The login test comes first, so the room is not looked up while signed out.
            return session.isLoggedIn() && core::MatrixRoomService::instance(session).getRoomById(roomId).has_value();
        },
        [](const QString& roomId) {
            return core::MatrixRoomService::instance(core::MatrixService::instance()).getOrCreateTimeline(roomId)
                != nullptr;
        },
    };
}

PendingRoomShellController::PendingRoomShellController(QObject* parent)
    : QObject(parent), session_(PendingRoomSession::app())
{
    slowTimer_.setSingleShot(true);
    failureTimer_.setSingleShot(true);
    // Only a waiting shell becomes slow, so a failure reported earlier is not overwritten when
    // this timer fires.
    connect(&slowTimer_, &QTimer::timeout, this, [this] {
        if (phase_ == PendingOpenPhase::waiting)
            setPhase(PendingOpenPhase::slow);
    });
    // Does not stop the wait, so ready() can still follow after the failure text is shown.
    connect(&failureTimer_, &QTimer::timeout, this, [this] {
        if (phase_ != PendingOpenPhase::failed)
            setPhase(PendingOpenPhase::failed);
    });
}

PendingRoomShellController::~PendingRoomShellController() = default;

void PendingRoomShellController::setRoomId(const QString& roomId)
{
    if (roomId_ == roomId)
        return;
    // Starts nothing by itself: hydrate() reads the id when it is launched, so a new id counts
    // from the next start or retry.
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
}

QString PendingRoomShellController::message() const
{
    switch (phase_) {
    case PendingOpenPhase::waiting:
        return QStringLiteral("Đang chuẩn bị cuộc trò chuyện…");
    case PendingOpenPhase::slow:
        return QStringLiteral("Đang đồng bộ lần đầu, có thể mất một lúc…");
    case PendingOpenPhase::failed:
        break;
    }
    return QStringLiteral("Chưa tải xong cuộc trò chuyện.");
}

void PendingRoomShellController::start()
{
    generation_ = session_.generation();
    // The function is copied so that the coordinator's check does not reach back into this
    // controller.
    auto sessionOf = session_.generation;
    coordinator_ = std::make_unique<core::RoomHydrationCoordinator>(
        [sessionOf](int generation) { return generation == sessionOf(); });
    restart();
}

void PendingRoomShellController::retry()
{
    // A preparation of the same session still running is joined, not repeated.
    if (session_.generation() == generation_)
        restart();
    else
        start();
}

void PendingRoomShellController::restart()
{
    // Both timers count from this moment: with the default timings the slow text comes after 15
    // seconds and the failure after 90. hydrate() comes last because it runs at once up to its
    // first wait and may already set the failed phase, which setting "waiting" afterwards would
    // hide.
    stopTimers();
    setPhase(PendingOpenPhase::waiting);
    slowTimer_.start(timings_.slow);
    failureTimer_.start(timings_.failure);
    hydrate();
}

void PendingRoomShellController::setPhase(PendingOpenPhase phase)
{
    if (phase_ == phase)
        return;
    phase_ = phase;
    Q_EMIT phaseChanged();
}

void PendingRoomShellController::stopTimers()
{
    slowTimer_.stop();
    failureTimer_.stop();
}

QCoro::Task<void> PendingRoomShellController::hydrate()
{
    const QPointer<PendingRoomShellController> self(this);
    const QString roomId = roomId_;
    const PendingRoomSession session = session_;
    const auto poll = timings_.poll;
    auto waitForRoom = [self, roomId, session, poll]() -> QCoro::Task<void> {
        // Asks again at each poll interval, 200 ms by default. When the controller is gone the
        // loop ends and throws, which keeps an abandoned wait from passing as a room that was
        // found.
        while (self) {
            if (session.holdsRoom(roomId))
                co_return;
            co_await QCoro::sleepFor(poll);
        }
        throw PendingRoomCancelled{};
    };
    auto ensureTimeline = [session, roomId]() -> QCoro::Task<void> {
        // The task returns no value, so a timeline that cannot be opened is reported by throwing.
        if (!session.openTimeline(roomId))
            throw std::logic_error("timeline unavailable");
        co_return;
    };
    try {
        const std::optional<core::RoomHydrationResult> result =
            co_await coordinator_->hydrate(roomId, generation_, waitForRoom, ensureTimeline);
        // A retry that joined this preparation waits on the same result.
        if (!self || !result || self->opened_)
            co_return;
        // Never cleared again, so one controller announces readiness at most once, however many
        // retries shared the wait.
        self->opened_ = true;
        self->stopTimers();
        // Queued: the room may be ready while the shell's view is still being made.
        QMetaObject::invokeMethod(
            self.data(), [self, location = core::roomRoutePath(roomId)] { Q_EMIT self->ready(location); },
            Qt::QueuedConnection);
    } catch (const PendingRoomCancelled&) {
    } catch (...) {
        if (self)
            self->setPhase(PendingOpenPhase::failed);
    }
}

} // namespace tessaly::features::home
