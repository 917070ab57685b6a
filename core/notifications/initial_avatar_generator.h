#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <optional>

namespace tessaly::core::InitialAvatarGenerator {

// A 96 × 96 PNG: the name's initials in white on a disc of its palette colour.
std::optional<QByteArray> generatePngBytes(const QString& name);
QString getInitials(const QString& name);
QColor colorFor(const QString& trimmedName);

} // namespace tessaly::core::InitialAvatarGenerator
