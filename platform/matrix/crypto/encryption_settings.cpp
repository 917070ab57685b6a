#include "platform/matrix/crypto/encryption_settings.h"

#include "platform/matrix/crypto/json_fields.h"

#include <algorithm>
#include <cstdint>

namespace tessaly::platform::matrix::crypto {
namespace {

// An integer brought into [low, high]; the default when there is none.
long long bounded(const nlohmann::ordered_json& content, const char* key, long long fallback, long long low,
                  long long high)
{
    const auto it = content.find(key);
    if (it == content.end() || !it->is_number_integer())
        return fallback;
    // Parsed numbers of zero and up are unsigned; past the signed range they are too large, not wrapped round.
    if (it->is_number_unsigned())
        return static_cast<long long>(std::clamp<std::uint64_t>(it->get<std::uint64_t>(), low, high));
    return std::clamp(it->get<long long>(), low, high);
}

} // namespace

std::optional<EncryptionSettings> EncryptionSettings::fromContent(const nlohmann::ordered_json& content)
{
    if (!content.is_object() || textOf(content, "algorithm") != megolmAlgorithm)
        return std::nullopt;
    EncryptionSettings settings;
    settings.rotationPeriodMs =
        bounded(content, "rotation_period_ms", defaultRotationMs, minRotationMs, maxRotationMs);
    settings.rotationPeriodMessages = bounded(content, "rotation_period_msgs", defaultRotationMessages,
                                              minRotationMessages, maxRotationMessages);
    return settings;
}

} // namespace tessaly::platform::matrix::crypto
