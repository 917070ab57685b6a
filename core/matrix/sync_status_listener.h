#pragma once

#include "platform/matrix/matrix_client.h"

#include <QElapsedTimer>
#include <functional>
#include <optional>

namespace tessaly::core {

// Follows one attachment to the sync loop: heartbeats, slow-phase warnings,
// connectivity and outage reports.
class SyncStatusListener {
public:
    using Clock = std::function<qint64()>; // milliseconds, monotonic
    using RoomCount = std::function<int()>;

    explicit SyncStatusListener(RoomCount rooms, Clock clock = {});

    void onStatus(const platform::matrix::SyncStatusUpdate& update);

private:
    qint64 now() const;

    RoomCount rooms_;
    Clock clock_;
    std::optional<qint64> processingSince_;
    std::optional<qint64> cleaningUpSince_;
};

} // namespace tessaly::core
