#pragma once

#include "core/media/media_enum_names.h"

#include <QString>
#include <exception>

namespace tessaly::core {

enum class AudioPlayerErrorKind {
    decryptionFailed,
    networkError,
    storageError,
    unsupportedFormat,
    corruptedFile,
    generic,
};

template <>
struct EnumNames<AudioPlayerErrorKind> {
    static constexpr const char* type = "AudioPlayerErrorKind";
    static constexpr std::array<const char*, 6> names{"decryptionFailed",  "networkError",  "storageError",
                                                      "unsupportedFormat", "corruptedFile", "generic"};
};

struct AudioPlayerErrorInfo {
    AudioPlayerErrorKind kind = AudioPlayerErrorKind::generic;
    QString message;   // for the user
    QString technical; // for the log: the error's type and what went wrong

    // "AudioPlayerErrorInfo(kind: AudioPlayerErrorKind.…, message: …, technical: …)".
    QString toString() const;
};

// Turns a voice-message playback error into a kind and a message.
class AudioPlayerErrorClassifier {
public:
    AudioPlayerErrorClassifier() = delete;

    // The first kind the error's type or its lower-cased text matches.
    static AudioPlayerErrorInfo classify(const std::exception_ptr& error);
};

} // namespace tessaly::core
