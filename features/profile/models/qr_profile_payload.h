#pragma once

#include <QString>
#include <optional>

namespace tessaly::features::profile {

// What the own QR code holds.
enum class QrCodeType { matrix, vCard };

// The name the code shows: the profile's display name when there is one
// (an empty one stays empty), else the localpart of an "@" id, else a
// generic name.
QString qrDisplayName(const std::optional<QString>& profileName, const QString& userId);

// The id shown when no one is signed in: "@user:" and the public Matrix
// homeserver's domain.
QString qrPlaceholderUserId();

// A vCard 3.0 of exactly seven lines joined by "\n" without a final break.
// Values are written unescaped, so commas and semicolons stay; control
// characters and line separators in them become spaces, so no value can end
// its line or add one.
QString buildVCardData(const QString& displayName, const QString& userId, const QString& company,
                       const QString& website);

// The payload of a kind for the signed-in user, with the configured company,
// web site and permalink base.
QString qrPayload(QrCodeType type, const QString& displayName, const QString& userId);

} // namespace tessaly::features::profile
