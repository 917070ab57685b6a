#pragma once

namespace tessaly::core {

// Routes the Matrix client library's log into the app log. Installed once.
class SdkLogBridge {
public:
    static void install();
    static bool isInstalled();
};

} // namespace tessaly::core
