#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace tessaly::platform::matrix {

enum class LogLevel { verbose, debug, info, warning, error };

struct LogEvent {
    LogLevel level = LogLevel::info;
    std::string title;
    // The error behind the event, kept so a hook can tell its type.
    std::exception_ptr exception;
    // what() of that error; set whenever exception is.
    std::optional<std::string> exceptionText;
    std::optional<std::string> stackTrace;
};

// The library's own log. Every event is collected (the oldest dropped past
// maxCollected), printed to standard output when at or above the level, and
// handed to the hook whatever its level. Used on the UI thread only.
class MatrixLog {
public:
    MatrixLog() = delete;

    using Hook = std::function<void(const LogEvent&)>;

    static constexpr std::size_t maxCollected = 500;

    static void log(LogLevel level, std::string title, std::exception_ptr exception = nullptr,
                    std::optional<std::string> stackTrace = std::nullopt);

    static void setLevel(LogLevel level);
    static LogLevel level();
    // An empty hook removes it.
    static void setHook(Hook hook);

    static const std::deque<LogEvent>& collected();
    static void clearCollected();
};

// The exception's message, for logs and error texts.
std::string describeException(const std::exception_ptr& exception);

} // namespace tessaly::platform::matrix
