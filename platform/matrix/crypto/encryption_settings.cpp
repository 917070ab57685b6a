#include "platform/matrix/crypto/encryption_settings.h"

#include "platform/matrix/crypto/json_fields.h"

namespace tessaly::platform::matrix::crypto {
namespace {

// A positive integer, else the default; servers and peers send odd values.
long long positive(const nlohmann::ordered_json& content, const char* key, long long fallback)
{
    const auto it = content.find(key);
    if (it == content.end() || !it->is_number_integer())
        return fallback;
    const long long value = it->get<long long>();
    return value > 0 ? value : fallback;
}

} // namespace

std::optional<EncryptionSettings> EncryptionSettings::fromContent(const nlohmann::ordered_json& content)
{
    if (!content.is_object() || textOf(content, "algorithm") != megolmAlgorithm)
        return std::nullopt;
    EncryptionSettings settings;
    settings.rotationPeriodMs = positive(content, "rotation_period_ms", defaultRotationMs);
    settings.rotationPeriodMessages = positive(content, "rotation_period_msgs", defaultRotationMessages);
    return settings;
}

} // namespace tessaly::platform::matrix::crypto
