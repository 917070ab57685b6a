#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly::features::chat {

enum class TypingAction { none, start, refresh, stop };

// When the composer sends or stops the typing notification, and how the
// line above it names who is typing.
class TypingPolicy {
public:
    TypingPolicy() = delete;

    // A notification is refreshed, and typing stops, after this long.
    static constexpr qint64 kIntervalMs = 10'000;

    static TypingAction nextAction(bool isTyping, const std::optional<QDateTime>& lastSentAt, const QDateTime& now,
                                   const QString& text);
    static bool shouldStopAfterIdle(bool isTyping, const std::optional<QDateTime>& lastInputAt, const QDateTime& now);
    // None when no name is left after trimming.
    static std::optional<QString> formatNames(const QStringList& names);
};

} // namespace tessaly::features::chat
