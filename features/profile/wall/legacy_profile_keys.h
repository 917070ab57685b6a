#pragma once

#include <QString>
#include <optional>

namespace tessaly::features::profile {

// The profile texts this device kept before the social profile held them,
// under a fixed prefix and the raw Matrix user id.
enum class LegacyProfileField { bio, workStatus, cover };

QString legacyProfileKey(LegacyProfileField field, const QString& userId);
// None when the device holds nothing for the user.
std::optional<QString> readLegacyProfileText(LegacyProfileField field, const QString& userId);
void writeLegacyProfileText(LegacyProfileField field, const QString& userId, const QString& text);
void removeLegacyProfileText(LegacyProfileField field, const QString& userId);

} // namespace tessaly::features::profile
