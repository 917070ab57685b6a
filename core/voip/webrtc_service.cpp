#include "core/voip/webrtc_service.h"

#include "core/utils/debug_console.h"

namespace tessaly::core {

WebRTCService& WebRTCService::instance()
{
    static WebRTCService service;
    return service;
}

QCoro::Task<void> WebRTCService::hangUp()
{
    const int hangUp = ++hangUps_;
    inCall_ = false;
    if (hangUp == hangUps_)
        debugConsole(QStringLiteral("📵 Call ended"));
    co_return;
}

} // namespace tessaly::core
