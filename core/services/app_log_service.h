#pragma once

#include "core/services/log_entry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace tessaly::core {

// The process's in-memory diagnostic log, plus a little outage state so a
// flood of failing requests during one outage shows up as two lines and a
// count. UI thread only; nothing is written to disk.
class AppLogService {
public:
    AppLogService() = delete;

    static constexpr qsizetype maxEntries = 800;

    static void log(LogLevel level, const QString& message, const QString& tag,
                    const std::optional<QString>& details = std::nullopt);
    static void debug(const QString& message, const QString& tag);
    static void info(const QString& message, const QString& tag);
    static void warn(const QString& message, const QString& tag = QStringLiteral("APP"),
                     const std::optional<QString>& details = std::nullopt);
    static void error(const QString& message, const std::optional<QString>& error = std::nullopt,
                      const std::optional<QString>& stackTrace = std::nullopt,
                      const QString& tag = QStringLiteral("APP"));
    static void matrix(const QString& message);
    static void http(const QString& message);

    // Oldest first; a snapshot that later logging leaves untouched.
    static QList<LogEntry> logs();
    static void clear();
    static QString exportLogsAsString();

    static QString networkOutageSignature(const QString& error);
    // Returns false when the failure only added to the count of the open outage.
    // The error text is kept with the URLs in it redacted.
    static bool reportNetworkFailure(const QString& error, const QString& tag,
                                     const std::optional<QString>& request = std::nullopt);
    static void reportNetworkRecovered();

    static QString formatDuration(qint64 microseconds);

    // Replaces the local clock; an empty function restores it.
    static void setClockForTesting(std::function<QDateTime()> clock);

private:
    static void logOutageRecovered(bool reconnected);
};

} // namespace tessaly::core
