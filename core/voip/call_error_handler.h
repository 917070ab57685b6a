#pragma once

#include <QString>

namespace tessaly::core {

// Turns the text of an error raised while a call is set up into what the
// user reads, by plain keywords of the lower-cased text.
class CallErrorHandler {
public:
    CallErrorHandler() = delete;

    static QString formatError(const QString& error);
    static bool isCameraPermissionError(const QString& error);
    static bool isMicrophonePermissionError(const QString& error);
};

} // namespace tessaly::core
