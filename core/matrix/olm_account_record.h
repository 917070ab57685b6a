#pragma once

#include <QString>
#include <cstddef>
#include <optional>

namespace tessaly::platform::matrix {
class MatrixClient;
}

namespace tessaly::core {

// How many sessions a crypto store held. Sessions are never deleted one by
// one, so a store holding fewer than it once did has lost some.
struct CryptoStoreCounts {
    std::size_t olmSessions = 0;
    std::size_t roomKeys = 0;
    bool operator==(const CryptoStoreCounts&) const = default;
};

// What the crypto store lost against the counts kept in the secure store.
struct CryptoStoreLoss {
    std::size_t olmSessions = 0;
    std::size_t roomKeys = 0;
    bool operator==(const CryptoStoreLoss&) const = default;

    // Nothing when the store holds at least what was counted.
    static std::optional<CryptoStoreLoss> between(const CryptoStoreCounts& kept, const CryptoStoreCounts& now);
    // The report for the user, in plain words.
    QString message() const;
};

// The secure store's copy of this device's Olm account (already encrypted
// with the pickle key) with the counts of the crypto store beside it. Older
// builds kept the bare pickle: such an item reads as a record without counts.
struct OlmAccountRecord {
    QString pickle;
    std::optional<CryptoStoreCounts> counts;
    bool operator==(const OlmAccountRecord&) const = default;

    static OlmAccountRecord fromStoredText(const QString& text);
    QString toStoredText() const;
    // The client's current account and store counts; nothing without encryption.
    static std::optional<OlmAccountRecord> of(platform::matrix::MatrixClient& client);
};

} // namespace tessaly::core
