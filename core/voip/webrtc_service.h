#pragma once

#include <QCoroTask>

namespace tessaly::core {

// The one WebRTC call of the process.
class WebRTCService {
public:
    static WebRTCService& instance();

    bool inCall() const { return inCall_; }
    QCoro::Task<void> hangUp();

private:
    bool inCall_ = false;
    int hangUps_ = 0;
};

} // namespace tessaly::core
