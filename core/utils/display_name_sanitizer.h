#pragma once

#include <QString>
#include <optional>

namespace tessaly::core {

// Tells real names from placeholders and raw identifiers.
class DisplayNameSanitizer {
public:
    DisplayNameSanitizer() = delete;

    static bool isRawOrInvalid(const std::optional<QString>& name);
    static QString sanitizeUserName(const std::optional<QString>& name);
    static QString sanitizeRoomName(const std::optional<QString>& name);
    // The localpart of an id when it reads as a name, else the fallback.
    static QString cleanMatrixId(const std::optional<QString>& id,
                                 const QString& fallback = QStringLiteral("Thành viên"));
};

} // namespace tessaly::core
