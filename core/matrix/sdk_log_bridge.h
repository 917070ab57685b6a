#pragma once

#include <QDateTime>
#include <functional>

namespace tessaly::core {

// Routes the Matrix client library's log into the app log: the library
// prints only errors itself, warnings arrive de-duplicated and redacted,
// verification lines shortened. Installed once at start-up.
class SdkLogBridge {
public:
    SdkLogBridge() = delete;

    using Clock = std::function<QDateTime()>;

    static void install();
    // The same with another clock; a new install starts a fresh merge window.
    static void install(Clock clock);
};

} // namespace tessaly::core
