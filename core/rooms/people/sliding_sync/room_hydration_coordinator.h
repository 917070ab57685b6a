#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::core {

// How far the pending room shell got opening a room the client does not know yet.
enum class PendingOpenPhase { waiting, slow, failed };

// Its presence says the room is ready to open.
struct RoomHydrationResult {};

// Waits until a freshly opened room exists in the client and has a timeline;
// callers of the same room and session generation share one wait.
class RoomHydrationCoordinator {
public:
    using Step = std::function<QCoro::Task<void>()>;

    explicit RoomHydrationCoordinator(std::function<bool(int generation)> isGenerationCurrent);

    // None when the session generation changed meanwhile; the steps' errors reach every caller.
    QCoro::Task<std::optional<RoomHydrationResult>> hydrate(QString roomId, int generation, Step waitForRoom,
                                                            Step ensureTimeline);

private:
    struct Run;
    using InFlight = QHash<QString, std::shared_ptr<Run>>;

    // Holds what it needs itself: a run may outlive the coordinator.
    static QCoro::Task<void> run(std::shared_ptr<InFlight> inFlight, QString key, std::shared_ptr<Run> run,
                                 std::function<bool(int)> isCurrent, int generation, Step waitForRoom,
                                 Step ensureTimeline);

    std::function<bool(int)> isGenerationCurrent_;
    std::shared_ptr<InFlight> inFlight_ = std::make_shared<InFlight>();
};

} // namespace tessaly::core
