#pragma once

namespace tessaly::core {

// Routes the Matrix client library's log into the app log. Installed once.
class SdkLogBridge {
public:
    static void install();
};

} // namespace tessaly::core
