#pragma once

#include <QString>
#include <optional>

namespace tessaly::core {

// Makes verification log lines safe to share: no keys, MACs, secrets or
// ciphertexts survive.
class VerificationTranscript {
public:
    VerificationTranscript() = delete;

    // Base64 runs, key values and number lists become "[redacted]"; white
    // space collapses to single blanks.
    static QString sanitize(const QString& text);
    // A library verification line reduced to its direction and event type;
    // nothing for anything else (and for our own trace fed back).
    static std::optional<QString> filterSdkVerificationLog(const QString& line);
    // A library warning without event content or sensitive field values.
    static QString redactSdkWarning(const QString& line);
};

} // namespace tessaly::core
