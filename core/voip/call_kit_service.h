#pragma once

#include <QCoroTask>

namespace tessaly::core {

// The system call integration; the desktop has none, so there is never a
// foreign active call to end.
class CallKitService {
public:
    static CallKitService& instance();
    QCoro::Task<void> initialize();
};

} // namespace tessaly::core
