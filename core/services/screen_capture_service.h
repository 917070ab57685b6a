#pragma once

#include <QCoroTask>

namespace tessaly::core {

// Opens the system's screen-clip tool, whose clip lands on the clipboard.
class ScreenCaptureService {
public:
    ScreenCaptureService() = delete;

    // False where the system has no such tool or it did not open.
    static QCoro::Task<bool> openWindowsSnippingTool();
};

} // namespace tessaly::core
