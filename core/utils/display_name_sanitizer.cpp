#include "core/utils/display_name_sanitizer.h"

#include <QRegularExpression>
#include <array>

namespace tessaly::core {

bool DisplayNameSanitizer::isRawOrInvalid(const std::optional<QString>& name)
{
    if (!name)
        return true;
    const QString trimmed = name->trimmed();
    if (trimmed.isEmpty())
        return true;
    const QString lower = trimmed.toLower();
    static const std::array<QString, 6> placeholders{
        QStringLiteral("empty chat"),      QStringLiteral("phòng trống"),           QStringLiteral("loading..."),
        QStringLiteral("cuộc trò chuyện"), QStringLiteral("cuộc trò chuyện trống"), QStringLiteral("người dùng")};
    if (std::find(placeholders.begin(), placeholders.end(), lower) != placeholders.end())
        return true;
    if (lower.startsWith(QStringLiteral("group with ")))
        return true;
    if (trimmed.startsWith('!') || trimmed.startsWith('@') || trimmed.startsWith('#'))
        return true;
    if (lower.contains(QStringLiteral("=3d")) || lower.contains(QStringLiteral("=20")))
        return true;
    if (trimmed.contains(' '))
        return false;
    if (trimmed.contains('=') || trimmed.contains(':'))
        return true;
    if (trimmed.size() < 24)
        return false;
    static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9_-]+$"));
    static const QRegularExpression vowel(QStringLiteral("[AEIOUaeiou]"));
    return token.match(trimmed).hasMatch() && !vowel.match(trimmed).hasMatch();
}

QString DisplayNameSanitizer::sanitizeUserName(const std::optional<QString>& name)
{
    return isRawOrInvalid(name) ? QStringLiteral("Thành viên") : name->trimmed();
}

QString DisplayNameSanitizer::sanitizeRoomName(const std::optional<QString>& name)
{
    return isRawOrInvalid(name) ? QStringLiteral("Nhóm trò chuyện") : name->trimmed();
}

QString DisplayNameSanitizer::cleanMatrixId(const std::optional<QString>& id, const QString& fallback)
{
    if (!id || id->isEmpty())
        return fallback;
    QString local = id->section(':', 0, 0);
    local.remove('@');
    return isRawOrInvalid(local) ? fallback : local;
}

} // namespace tessaly::core
