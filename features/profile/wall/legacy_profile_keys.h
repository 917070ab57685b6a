#pragma once

#include <QString>
#include <optional>

namespace tessaly::features::profile {

// The device-only copy of the profile texts that older versions kept. The
// key is the prefix followed by the raw user id, unchanged.
enum class LegacyProfileText { bio, workStatus, cover };

QString legacyProfileKey(LegacyProfileText text, const QString& userId);

// Over the process's preferences store; none when the key is not there.
std::optional<QString> readLegacyProfileText(LegacyProfileText text, const QString& userId);
void writeLegacyProfileText(LegacyProfileText text, const QString& userId, const QString& value);
void removeLegacyProfileText(LegacyProfileText text, const QString& userId);

} // namespace tessaly::features::profile
