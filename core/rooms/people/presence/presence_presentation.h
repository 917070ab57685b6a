#pragma once

#include <QDateTime>
#include <exception>
#include <optional>
#include <string>

namespace tessaly::core {

// membershipOverride: the member is not joined, so a membership label shows instead.
enum class PresenceKind { online, away, offline, unknown, membershipOverride };

enum class PresenceUnknownReason { loading, networkError, rateLimited, restricted };

// The own presence on the presence endpoint; the wire values are the names.
enum class MatrixOwnPresence { online, unavailable, offline };

std::optional<MatrixOwnPresence> matrixOwnPresenceFromWire(const std::string& presence);
std::string wireName(MatrixOwnPresence presence);

// One user's presence as shown.
struct PresencePresentation {
    PresenceKind kind = PresenceKind::offline;
    // Only with offline.
    std::optional<QDateTime> lastActive;
    // Only with unknown.
    std::optional<PresenceUnknownReason> unknownReason;

    static PresencePresentation unknown(PresenceUnknownReason reason) { return {PresenceKind::unknown, std::nullopt, reason}; }
    bool operator==(const PresencePresentation&) const = default;
};

// A Matrix presence value as shown: online, unavailable (away) or offline
// with its last activity; none for any other value.
std::optional<PresencePresentation> presentationFromPresence(const std::string& presence,
                                                             std::optional<long long> lastActiveAgoMs);

// Why a presence read gave no presence.
class PresenceFetchException : public std::exception {
public:
    explicit PresenceFetchException(PresenceUnknownReason reason) : reason_(reason) {}
    PresenceUnknownReason reason() const { return reason_; }
    const char* what() const noexcept override { return "presence unavailable"; }

private:
    PresenceUnknownReason reason_;
};

} // namespace tessaly::core
