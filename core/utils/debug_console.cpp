#include "core/utils/debug_console.h"

#include <cstdio>

namespace tessaly::core {
namespace {

std::function<void(const QString&)>& sink()
{
    static std::function<void(const QString&)> current;
    return current;
}

} // namespace

void debugConsole(const QString& line)
{
    if (sink()) {
        sink()(line);
        return;
    }
    // Straight to stderr, not through Qt's message handler: that handler
    // feeds the app log, which echoes here.
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
}

DebugConsoleCapture::DebugConsoleCapture() : previous_(sink())
{
    sink() = [this](const QString& line) { lines_ << line; };
}

DebugConsoleCapture::~DebugConsoleCapture()
{
    sink() = previous_;
}

} // namespace tessaly::core
