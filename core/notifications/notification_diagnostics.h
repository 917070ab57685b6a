#pragma once

#include <QString>
#include <optional>

namespace tessaly::core {

// The one-line decision trace of the notification pipeline. Ids appear only
// as 12-hex-digit hashes.
namespace NotificationDiagnostics {

void record(const QString& eventId, const QString& isolate, const QString& roomId, const QString& stage,
            const QString& owner = QString(), const QString& decision = QString(),
            std::optional<bool> delivered = std::nullopt);
// SHA-256 hex of the compact JSON array of the texts; shared with the claim scopes.
QString hashOfTexts(std::initializer_list<QString> texts);

} // namespace NotificationDiagnostics
} // namespace tessaly::core
