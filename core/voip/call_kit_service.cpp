#include "core/voip/call_kit_service.h"

#include "core/utils/debug_console.h"

namespace tessaly::core {

CallKitService& CallKitService::instance()
{
    static CallKitService service;
    return service;
}

QCoro::Task<void> CallKitService::initialize()
{
    debugConsole(QStringLiteral("ℹ️ Bỏ qua khởi tạo CallKit (nền tảng không hỗ trợ)"));
    co_return;
}

} // namespace tessaly::core
