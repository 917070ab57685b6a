#pragma once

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

// The microphone or camera could not be had; what() is the engine's own text.
class LocalMediaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text an error shows as: "Exception: " and the message for a refusal,
// "Bad state: " and the message for an overtaken step, else the message.
QString callErrorText(const std::exception_ptr& error);

} // namespace tessaly::core
