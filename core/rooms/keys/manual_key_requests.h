#pragma once

#include "core/security/manual_key_request_throttle.h"

#include <QString>
#include <array>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>

namespace tessaly::core {

enum class ManualKeyRequestOutcome { requested, alreadyRequested, unavailable };

// The user's own requests for the key of a message that stays unreadable:
// one per Megolm session (or event) a minute, each followed by re-emissions
// of the room while the key may still be on its way.
class ManualKeyRequests {
public:
    using Later = std::function<void(std::chrono::milliseconds delay, std::function<void()> task)>;

    static constexpr std::array<std::chrono::milliseconds, 6> kReemissions{
        std::chrono::milliseconds{300},  std::chrono::milliseconds{800},  std::chrono::milliseconds{1800},
        std::chrono::milliseconds{3500}, std::chrono::milliseconds{6000}, std::chrono::milliseconds{10000}};

    // now yields milliseconds; later runs a task after a delay.
    ManualKeyRequests(std::function<qint64()> now, Later later);

    // The room and the event's session, else the event itself.
    static QString throttleKey(const QString& roomId, const QString& eventId, const nlohmann::ordered_json& content);
    // False when the same key was requested within the last minute.
    bool claimRequest(const QString& key) { return requests_.tryClaim(key); }
    bool claimRoomBackupRetry(const QString& roomId) { return roomBackupRetries_.tryClaim(roomId); }
    void scheduleReemissions(const std::function<void()>& reemit);
    // Some re-emission has still to run.
    bool reemissionsDue() const { return reemissionsDue_ > 0; }
    // Requests refused before a key restore may run at once after it.
    void clear();

private:
    ManualKeyRequestThrottle requests_;
    ManualKeyRequestThrottle roomBackupRetries_;
    Later later_;
    int reemissionsDue_ = 0;
};

} // namespace tessaly::core
