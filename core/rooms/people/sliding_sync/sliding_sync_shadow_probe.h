#pragma once

#include <QCoroTask>

namespace tessaly::core {

// Called after every processed sync, where a comparison of sliding sync with
// the client's own sync would hook in; it measures nothing and sends nothing.
class SlidingSyncShadowProbe {
public:
    static SlidingSyncShadowProbe& instance()
    {
        static SlidingSyncShadowProbe probe;
        return probe;
    }

    QCoro::Task<void> measureOnce() { co_return; }
};

} // namespace tessaly::core
