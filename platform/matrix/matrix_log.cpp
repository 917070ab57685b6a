/*
 * Holds the log's settings and collected events in one process-wide state and sends each new event
 * through it: collected first, then printed, then given to the hook. There is no locking.
 */
#include "platform/matrix/matrix_log.h"

#include <cstdio>
#include <utility>

namespace tessaly::platform::matrix {
namespace {

struct LogState {
    LogLevel level = LogLevel::info;
    MatrixLog::Hook hook;
    std::deque<LogEvent> collected;
};

LogState& state()
{
    // Built on first use, so logging works even from the constructors of other static objects.
    static LogState current;
    return current;
}

const char* levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::verbose: return "VERBOSE";
    case LogLevel::debug: return "DEBUG";
    case LogLevel::info: return "INFO";
    case LogLevel::warning: return "WARNING";
    // Leaves the switch for the return below, which also covers a value outside the enum.
    case LogLevel::error: break;
    }
    return "ERROR";
}

void print(const LogEvent& event)
{
    std::string line = std::string("[Matrix ") + levelName(event.level) + "] " + event.title;
    if (event.exceptionText)
        line += " - " + *event.exceptionText;
    if (event.stackTrace)
        line += "\n" + *event.stackTrace;
    std::fprintf(stdout, "%s\n", line.c_str());
    // Flushed per line, so output sent to a pipe or file does not lag behind.
    std::fflush(stdout);
}

} // namespace

void MatrixLog::log(LogLevel level, std::string title, std::exception_ptr exception,
                    std::optional<std::string> stackTrace)
{
    LogEvent event{level, std::move(title), exception, std::nullopt, std::move(stackTrace)};
    if (exception)
        event.exceptionText = describeException(exception);

    auto& current = state();
    // Makes room before adding: with 500 held, the oldest goes and the count is 500 again.
    if (current.collected.size() >= maxCollected)
        current.collected.pop_front();
    current.collected.push_back(event);
    // The declaration order of the enum is the ranking: at info, a warning prints and a debug
    // event does not.
    if (level >= current.level)
        print(event);
    // A copy, so a hook that replaces itself does not destroy the running one.
    if (const Hook hook = current.hook)
        hook(event);
}

void MatrixLog::setLevel(LogLevel level)
{
    state().level = level;
}

LogLevel MatrixLog::level()
{
    return state().level;
}

void MatrixLog::setHook(Hook hook)
{
    state().hook = std::move(hook);
}

const std::deque<LogEvent>& MatrixLog::collected()
{
    return state().collected;
}

void MatrixLog::clearCollected()
{
    state().collected.clear();
}

// The pointer must not be null, as rethrowing a null one is undefined; log() checks before it
// calls.
std::string describeException(const std::exception_ptr& exception)
{
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}

} // namespace tessaly::platform::matrix
