/*
 * Decides from the text and times it is handed when typing notifications are due, and words the
 * line naming who types; it keeps no state, so the caller tracks isTyping and both timestamps.
 */
#include "features/chat/composer/typing_policy.h"

namespace tessaly::features::chat {

TypingAction TypingPolicy::nextAction(bool isTyping, const std::optional<QDateTime>& lastSentAt, const QDateTime& now,
                                      const QString& text)
{
    // Text of white space alone counts as empty.
    if (text.trimmed().isEmpty())
        return isTyping ? TypingAction::stop : TypingAction::none;
    if (!isTyping || !lastSentAt)
        return TypingAction::start;
    // 9,999 ms after the last send nothing is due; at 10,000 ms a refresh is.
    return lastSentAt->msecsTo(now) < kIntervalMs ? TypingAction::none : TypingAction::refresh;
}

bool TypingPolicy::shouldStopAfterIdle(bool isTyping, const std::optional<QDateTime>& lastInputAt,
                                       const QDateTime& now)
{
    return isTyping && lastInputAt && lastInputAt->msecsTo(now) >= kIntervalMs;
}

std::optional<QString> TypingPolicy::formatNames(const QStringList& names)
{
    QStringList shown;
    for (const QString& name : names)
        if (const QString trimmed = name.trimmed(); !trimmed.isEmpty())
            shown << trimmed;
    const QString suffix = QStringLiteral(" đang nhập...");
    switch (shown.size()) {
    case 0:
        return std::nullopt;
    case 1:
        return shown[0] + suffix;
    case 2:
        return shown[0] + QStringLiteral(" và ") + shown[1] + suffix;
    default:
        break;
    }
    // Two names are spelled out and the rest counted: A, B, C and D give "A, B và 2 người khác
    // đang nhập...".
    QString line = shown[0] + QStringLiteral(", ") + shown[1] + QStringLiteral(" và ");
    line += QString::number(shown.size() - 2);
    line += QStringLiteral(" người khác") + suffix;
    return line;
}

} // namespace tessaly::features::chat
