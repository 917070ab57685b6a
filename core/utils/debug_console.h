#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tessaly::core {

// Diagnostic lines for a developer watching the process's standard error.
// They carry no meaning beyond diagnosis and never hold a secret.
void debugConsole(const QString& line);

// Redirects debugConsole() into a list for as long as it lives; used by tests.
class DebugConsoleCapture {
public:
    DebugConsoleCapture();
    ~DebugConsoleCapture();
    DebugConsoleCapture(const DebugConsoleCapture&) = delete;
    DebugConsoleCapture& operator=(const DebugConsoleCapture&) = delete;

    const QStringList& lines() const { return lines_; }
    bool contains(const QString& line) const { return lines_.contains(line); }

private:
    QStringList lines_;
    std::function<void(const QString&)> previous_;
};

} // namespace tessaly::core
