#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace tessaly::platform::matrix::crypto {

// A failed Olm or Megolm step, with what the caller should do about it.
class OlmError : public std::runtime_error {
public:
    enum class Kind {
        badPickle,          // wrong pickle key or a damaged pickle
        badMessage,         // a message that fails its MAC, format or version check
        unknownMessageIndex, // the session does not reach back to that message
        badSignature,
        badSessionKey,
        libraryFailure,     // anything else libolm reports
    };
    enum class Recovery {
        none,
        checkPickleKey,     // the stored data needs the key it was written with
        requestKeys,        // ask the sender's devices or the backup for the session
        newSession,         // the Olm session is wedged: start a new one
    };

    OlmError(Kind kind, Recovery recovery, std::string libraryCode, const std::string& message)
        : std::runtime_error(message), kind_(kind), recovery_(recovery), libraryCode_(std::move(libraryCode))
    {
    }

    Kind kind() const { return kind_; }
    Recovery recovery() const { return recovery_; }
    // libolm's own error name, e.g. "BAD_MESSAGE_MAC"; empty for our own checks.
    const std::string& libraryCode() const { return libraryCode_; }

private:
    Kind kind_;
    Recovery recovery_;
    std::string libraryCode_;
};

// The kind of libolm call that failed: the same error name means different
// things (INVALID_BASE64 is a damaged pickle in one and a bad message in another).
enum class OlmStep {
    general,
    unpickle,
    olmMessage,   // creating an inbound session from, matching or decrypting an Olm message
    groupMessage, // decrypting a Megolm message
    sessionKey,   // importing a room key
};

// The error for libolm's error name (olm_*_last_error) after a failed call.
OlmError toOlmError(std::string_view libraryCode, OlmStep step);

} // namespace tessaly::platform::matrix::crypto
