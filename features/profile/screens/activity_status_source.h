#pragma once

#include "core/rooms/people/users/activity_status.h"

#include <QCoroTask>
#include <functional>
#include <memory>

namespace tessaly::features::profile {

// Where the activity status screen reads and writes the own status.
class ActivityStatusSource {
public:
    virtual ~ActivityStatusSource() = default;
    virtual QCoro::Task<core::ActivityStatusSelection> readCurrent() = 0;
    virtual QCoro::Task<void> save(core::ActivityStatusSelection selection) = 0;
};

using ActivityStatusSourceFactory = std::function<std::unique_ptr<ActivityStatusSource>()>;

// A source over the session's current Matrix client; without one it raises
// MatrixServiceError "Matrix client not initialized".
std::unique_ptr<ActivityStatusSource> matrixActivityStatusSource();

} // namespace tessaly::features::profile
