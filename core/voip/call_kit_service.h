#pragma once

#include <QCoroTask>

namespace tessaly::core {

// The system call integration; the desktop has none, so there is never a
// foreign active call to end.
class CallKitService {
public:
    static CallKitService& instance();
    QCoro::Task<void> initialize();
    // The desktop has no native call UI to end calls in.
    QCoro::Task<void> endAllCalls() { co_return; }
};

} // namespace tessaly::core
