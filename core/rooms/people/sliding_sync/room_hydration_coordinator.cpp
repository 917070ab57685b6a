/*
 * Runs two steps in order, once for all callers that ask for the same room and generation while
 * the run lasts. The first hydrate starts the run, later ones find it in the shared map, and all
 * wait for its completion before they read the result.
 */
#include "core/rooms/people/sliding_sync/room_hydration_coordinator.h"

#include "core/utils/shared_completion.h"

namespace tessaly::core {

struct RoomHydrationCoordinator::Run {
    std::shared_ptr<SharedCompletion> done = std::make_shared<SharedCompletion>();
    std::optional<RoomHydrationResult> result;
};

RoomHydrationCoordinator::RoomHydrationCoordinator(std::function<bool(int generation)> isGenerationCurrent)
    : isGenerationCurrent_(std::move(isGenerationCurrent))
{
}

QCoro::Task<std::optional<RoomHydrationResult>> RoomHydrationCoordinator::hydrate(QString roomId, int generation,
                                                                                  Step waitForRoom,
                                                                                  Step ensureTimeline)
{
    // Generation 3 and "!r:host" give "3:!r:host"; the number ends at the first colon, so
    // different pairs never share a key.
    QString key = QString::number(generation);
    key += QLatin1Char(':');
    key += roomId;
    std::shared_ptr<Run> shared = inFlight_->value(key);
    if (!shared) {
        shared = std::make_shared<Run>();
        // Inserted before the run starts: a run that finishes without suspending must find its
        // entry to remove it.
        inFlight_->insert(key, shared);
        run(inFlight_, key, shared, isGenerationCurrent_, generation, std::move(waitForRoom),
            std::move(ensureTimeline));
    }
    co_await SharedCompletion::wait(shared->done);
    co_return shared->result;
}

QCoro::Task<void> RoomHydrationCoordinator::run(std::shared_ptr<InFlight> inFlight, QString key,
                                                std::shared_ptr<Run> run, std::function<bool(int)> isCurrent,
                                                int generation, Step waitForRoom, Step ensureTimeline)
{
    std::exception_ptr failure;
    try {
        co_await waitForRoom();
        if (isCurrent(generation)) {
            co_await ensureTimeline();
            if (isCurrent(generation))
                run->result = RoomHydrationResult{};
        }
    } catch (...) {
        // Held back so that the cleanup and completion below happen after a failure too; otherwise
        // the callers would wait forever.
        failure = std::current_exception();
    }
    // Removed before completion, so a caller that wakes and tries again starts a new run instead
    // of joining the finished one.
    if (inFlight->value(key) == run)
        inFlight->remove(key);
    run->done->complete(failure);
}

} // namespace tessaly::core
