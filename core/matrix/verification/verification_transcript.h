#pragma once

#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace tessaly::core {

// A short trace of every verification in the app log (tag "VERIFY-TRACE"):
// state changes, the user's actions and the verification to-device events.
// Lines are safe to share: no keys, MACs, commitments, secrets, ciphertexts,
// full transaction ids, device ids or user ids survive.
class VerificationTranscript {
public:
    VerificationTranscript() = delete;

    // The text form of the verification's state, whenever it changes.
    static void recordState(const QString& state);
    // "accept", "sas", "confirm", "reject", "scan", "cancel", or an operation
    // name followed by "-error type=" and the error's type name.
    static void recordAction(const QString& action);
    // One received to-device event; `type` wins over the content's own event
    // name. Events that are no verification step are not recorded.
    static void recordToDevice(const nlohmann::ordered_json& content, const QString& sender,
                               const std::optional<QString>& type = std::nullopt);
    // The line for one event, named by its "event_type" or "event".
    static QString formatToDevice(const nlohmann::ordered_json& content, const QString& sender);

    // Whole secrets, Base64 runs, key values and number lists become
    // "[redacted]"; white space collapses to single blanks.
    static QString sanitize(const QString& text);
    // A library verification line reduced to its direction and event type;
    // nothing for anything else (and for our own trace fed back).
    static std::optional<QString> filterSdkVerificationLog(const QString& line);
    // A library warning without event content or sensitive field values.
    static QString redactSdkWarning(const QString& line);
};

} // namespace tessaly::core
