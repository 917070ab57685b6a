#pragma once

#include "platform/plugins/webrtc_media.h"

#include <QString>
#include <exception>
#include <stdexcept>

namespace tessaly::core {

// A refusal of the call services ("Already in a call", "Room not found: …").
class CallError : public std::runtime_error {
public:
    explicit CallError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Media work overtaken by the end of its call ("Call ended").
class CallStateError : public std::runtime_error {
public:
    explicit CallStateError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The engine's refusal of the microphone or camera, told apart from its
// other refusals; name and message stay the engine's.
class LocalMediaError : public plugins::MediaEngineError {
public:
    explicit LocalMediaError(const plugins::MediaEngineError& refusal) : MediaEngineError(refusal) {}
};

// The text an error shows as: "Exception: " and the message for a refusal,
// "Bad state: " and the message for an overtaken step, else the message.
QString callErrorText(const std::exception_ptr& error);

} // namespace tessaly::core
