#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tessaly::platform::matrix::crypto {

inline constexpr const char* megolmAlgorithm = "m.megolm.v1.aes-sha2";
inline constexpr const char* olmAlgorithm = "m.olm.v1.curve25519-aes-sha2";

// A room's m.room.encryption content as far as sending needs it.
struct EncryptionSettings {
    static constexpr long long defaultRotationMs = 604800000; // one week
    static constexpr long long defaultRotationMessages = 100;
    // Whoever may set the room's state must not keep one session alive for ever.
    static constexpr long long minRotationMs = 3600000; // one hour
    static constexpr long long maxRotationMs = defaultRotationMs;
    static constexpr long long minRotationMessages = 1;
    static constexpr long long maxRotationMessages = 10000;

    long long rotationPeriodMs = defaultRotationMs;
    long long rotationPeriodMessages = defaultRotationMessages;

    // Absent when the content asks for an algorithm we do not speak. The
    // rotation periods are clamped to the bounds above.
    static std::optional<EncryptionSettings> fromContent(const nlohmann::ordered_json& content);
};

} // namespace tessaly::platform::matrix::crypto
