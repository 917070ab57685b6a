/*
 * Defines one log record and its text form. The constructor takes over the values, and the class
 * offers only const access to them afterwards. toString builds the full text from formattedTime,
 * the level's name, the tag and the message, and adds the details on a line of their own.
 */
#pragma once

#include <QDateTime>
#include <QLatin1Char>
#include <QString>
#include <optional>
#include <utility>

namespace tessaly::core {

enum class LogLevel { debug, info, warn, error, matrix, http };

inline QString logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::debug: return QStringLiteral("DEBUG");
    case LogLevel::info: return QStringLiteral("INFO");
    case LogLevel::warn: return QStringLiteral("WARN");
    case LogLevel::error: return QStringLiteral("ERROR");
    case LogLevel::matrix: return QStringLiteral("MATRIX");
    case LogLevel::http: return QStringLiteral("HTTP");
    }
    // Reached only by a value outside the enum; leaving out a default case lets the compiler warn
    // when a new level has no name.
    return {};
}

// One line of the in-app log; never changed once made.
class LogEntry {
public:
    LogEntry(QDateTime timestamp, LogLevel level, QString tag, QString message,
             std::optional<QString> details = std::nullopt)
        : timestamp_(std::move(timestamp)), level_(level), tag_(std::move(tag)),
          message_(std::move(message)), details_(std::move(details))
    {
    }

    // The accessors that return references are valid only as long as the entry lives.
    const QDateTime& timestamp() const { return timestamp_; }
    LogLevel level() const { return level_; }
    const QString& tag() const { return tag_; }
    const QString& message() const { return message_; }
    const std::optional<QString>& details() const { return details_; }

    // HH:mm:ss.zzz, built by hand so no locale can change the digits.
    QString formattedTime() const
    {
        // The time is taken as the timestamp holds it, with no change of time zone. Five past
        // nine, 7 seconds and 42 milliseconds gives 09:05:07.042.
        const QTime time = timestamp_.time();
        const auto padded = [](int value, int width) {
            return QString::number(value).rightJustified(width, QLatin1Char('0'));
        };
        return padded(time.hour(), 2) + QLatin1Char(':') + padded(time.minute(), 2)
            + QLatin1Char(':') + padded(time.second(), 2) + QLatin1Char('.')
            + padded(time.msec(), 3);
    }

    QString toString() const
    {
        // An info entry at that time with tag SYNC and message Done reads "[09:05:07.042] [INFO]
        // [SYNC] Done".
        QString text = QLatin1Char('[') + formattedTime() + QStringLiteral("] [")
            + logLevelName(level_) + QStringLiteral("] [") + tag_ + QStringLiteral("] ") + message_;
        // Empty details count as none, so no bare "Details:" line appears.
        if (details_ && !details_->isEmpty())
            text += QStringLiteral("\nDetails: ") + *details_;
        return text;
    }

private:
    QDateTime timestamp_;
    LogLevel level_;
    QString tag_;
    QString message_;
    std::optional<QString> details_;
};

} // namespace tessaly::core
