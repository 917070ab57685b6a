/*
 * Collects log entries in a bounded in-memory list, echoes each to the debug console and can
 * render them all as one text. The level helpers funnel into log, which stamps the time and drops
 * the oldest entry when the list is full. Network failures go through a small state machine
 * instead: the first failure of a cause logs a warning, repeats only raise a counter, and a
 * recovery or a change of cause logs a closing line with duration and count. List, outage and
 * clock share one process-wide state object.
 */
#include "core/services/app_log_service.h"

#include "core/utils/debug_console.h"
#include "core/utils/secret_redactor.h"

#include <QStringList>
#include <array>
#include <utility>

namespace tessaly::core {
namespace {

struct LogState {
    QList<LogEntry> ring;
    // Set while an outage is open, and opened and closed together with the start time and counter
    // below. An empty value means no outage.
    std::optional<QString> outageCause;
    std::optional<QDateTime> outageStart;
    int outageFailures = 0;
    std::function<QDateTime()> clock;
};

LogState& state()
{
    // Built on first use, so logging works even from another file's static initialiser.
    static LogState current;
    return current;
}

QDateTime now()
{
    const auto& clock = state().clock;
    return clock ? clock() : QDateTime::currentDateTime();
}

struct OutageCause {
    // Must be lower case, because it is searched for in lower-cased error text.
    const char* fragment;
    // Doubles as the identity of an outage: fragments with the same cause text, such as "timed
    // out" and "timeoutexception", count as one outage.
    const char* cause;
};

// Scanned in order; the first fragment found wins.
constexpr std::array outageCauses{
    OutageCause{"failed host lookup", "DNS không phân giải được tên miền"},
    OutageCause{"network is unreachable", "Không có đường ra mạng"},
    OutageCause{"connection refused", "Máy chủ từ chối kết nối"},
    OutageCause{"connection reset", "Kết nối bị đặt lại"},
    OutageCause{"connection abort", "Kết nối bị huỷ giữa chừng"},
    OutageCause{"connection closed", "Kết nối bị đóng"},
    OutageCause{"connection terminated", "TLS bị ngắt giữa chừng"},
    OutageCause{"broken pipe", "Kết nối bị đứt khi đang gửi"},
    OutageCause{"timed out", "Máy chủ không phản hồi kịp"},
    OutageCause{"timeoutexception", "Máy chủ không phản hồi kịp"},
    OutageCause{"operation cancelled", "Yêu cầu bị huỷ"},
    OutageCause{"request aborted", "Yêu cầu bị huỷ do quá hạn phản hồi"},
    OutageCause{"requestabortedexception", "Yêu cầu bị huỷ do quá hạn phản hồi"},
    OutageCause{"device is offline", "Thiết bị đang ngoại tuyến"},
    OutageCause{"failed to fetch", "Trình duyệt không kết nối được máy chủ"},
    OutageCause{"networkerror when attempting to fetch", "Trình duyệt không kết nối được máy chủ"},
    OutageCause{"load failed", "Trình duyệt không kết nối được máy chủ"},
    OutageCause{"xmlhttprequest error", "Trình duyệt không kết nối được máy chủ"},
};

// Only errors print their details here. A warning's details stay in its log entry and are left out
// of the console line.
QString consoleLine(const LogEntry& entry)
{
    const QString levelPart = QLatin1Char('[') + logLevelName(entry.level()) + QStringLiteral("][")
        + entry.tag() + QLatin1Char(']');
    const QString body = levelPart + QLatin1Char(' ') + entry.message();
    switch (entry.level()) {
    case LogLevel::error: {
        QString line = QStringLiteral("🔴 ") + body + QLatin1Char(' ');
        if (entry.details())
            line += QLatin1Char('\n') + *entry.details();
        return line;
    }
    case LogLevel::warn: return QStringLiteral("🟡 ") + body;
    case LogLevel::matrix: return QStringLiteral("🔷 ") + body;
    case LogLevel::http: return QStringLiteral("🌐 ") + body;
    // Debug and info share the return after the switch.
    case LogLevel::debug:
    case LogLevel::info: break;
    }
    return QStringLiteral("\u2139\uFE0F ") + body;
}

// Keeps tab, line feed and carriage return, which give multi-line details their layout. Other
// codes up to 0x1F, such as escape (0x1B), and delete (0x7F) are stripped.
bool isStrippedControl(QChar c)
{
    const char16_t code = c.unicode();
    return (code <= 0x1F && code != u'\t' && code != u'\n' && code != u'\r') || code == 0x7F;
}

// Applied on export only; the stored entries keep their text unchanged.
QString withoutControlCharacters(const QString& text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar c : text) {
        if (!isStrippedControl(c))
            cleaned += c;
    }
    return cleaned;
}

} // namespace

void AppLogService::log(LogLevel level, const QString& message, const QString& tag,
                        const std::optional<QString>& details)
{
    auto& ring = state().ring;
    // Trimming before the append keeps the size at or below the limit: with 800 entries, one goes
    // and the new one makes 800 again.
    if (ring.size() >= maxEntries)
        ring.removeFirst();
    ring.append(LogEntry(now(), level, tag, message, details));
    debugConsole(consoleLine(ring.last()));
}

void AppLogService::debug(const QString& message, const QString& tag)
{
    log(LogLevel::debug, message, tag);
}

void AppLogService::info(const QString& message, const QString& tag)
{
    log(LogLevel::info, message, tag);
}

void AppLogService::warn(const QString& message, const QString& tag,
                         const std::optional<QString>& details)
{
    log(LogLevel::warn, message, tag, details);
}

void AppLogService::error(const QString& message, const std::optional<QString>& error,
                          const std::optional<QString>& stackTrace, const QString& tag)
{
    QStringList parts;
    if (error)
        parts << QStringLiteral("Error: ") + *error;
    if (stackTrace)
        parts << QStringLiteral("StackTrace:\n") + *stackTrace;
    // Stays empty when neither an error nor a stack trace was given, so the entry has no details
    // rather than an empty text. With both, the error comes first and the trace starts on its own
    // line.
    std::optional<QString> details;
    if (!parts.isEmpty())
        details = parts.join(QLatin1Char('\n')).trimmed();
    log(LogLevel::error, message, tag, details);
}

void AppLogService::matrix(const QString& message)
{
    log(LogLevel::matrix, message, QStringLiteral("MATRIX"));
}

void AppLogService::http(const QString& message)
{
    log(LogLevel::http, message, QStringLiteral("HTTP"));
}

QList<LogEntry> AppLogService::logs()
{
    return state().ring;
}

// Forgets an open outage without a closing line, so the next failure counts as a new one. The
// clock is kept. The list is not empty afterwards, as the notice below becomes its first entry.
void AppLogService::clear()
{
    auto& current = state();
    current.ring.clear();
    current.outageCause.reset();
    current.outageStart.reset();
    current.outageFailures = 0;
    info(QStringLiteral("Logs cleared by user"), QStringLiteral("SYSTEM"));
}

QString AppLogService::exportLogsAsString()
{
    // One snapshot serves both the count in the header and the loop, so the two agree.
    const QList<LogEntry> entries = logs();
    QString text = QStringLiteral("=== VESKA CHAT DIAGNOSTIC LOGS ===\n");
    text += QStringLiteral("Generated at: ") + now().toString(Qt::ISODateWithMs) + QLatin1Char('\n');
    text += QStringLiteral("Total entries: ") + QString::number(entries.size()) + QLatin1Char('\n');
    text += QString(33, QLatin1Char('=')) + QStringLiteral("\n\n");
    for (const LogEntry& entry : entries)
        text += withoutControlCharacters(entry.toString()) + QLatin1Char('\n');
    return text;
}

// Table order decides when several fragments occur: "Connection reset, request timed out" yields
// the reset cause, since that fragment stands earlier. Unknown text falls back to one shared
// cause, so differing unknown errors in a row merge into one outage.
QString AppLogService::networkOutageSignature(const QString& error)
{
    const QString text = error.toLower();
    for (const auto& [fragment, cause] : outageCauses) {
        if (text.contains(QLatin1String(fragment)))
            return QString::fromUtf8(cause);
    }
    return QStringLiteral("Lỗi mạng không xác định");
}

bool AppLogService::reportNetworkFailure(const QString& error, const QString& tag,
                                         const std::optional<QString>& request)
{
    const QString cause = networkOutageSignature(error);
    auto& current = state();
    // An empty optional never equals a text, so the first failure always passes on to open an
    // outage.
    if (current.outageCause == cause) {
        ++current.outageFailures;
        return false;
    }
    // A different cause ends the open outage first, so its closing line precedes the new warning
    // and the counter starts over.
    if (current.outageCause)
        logOutageRecovered(false);

    current.outageCause = cause;
    current.outageStart = now();
    current.outageFailures = 1;
    // Network error texts may quote the URL that failed.
    QString details = redactUrlsIn(error);
    if (request)
        details += QStringLiteral(" | Request: ") + *request;
    warn(QStringLiteral("Mất kết nối máy chủ: ") + cause, tag, details);
    return true;
}

void AppLogService::reportNetworkRecovered()
{
    logOutageRecovered(true);
}

void AppLogService::logOutageRecovered(bool reconnected)
{
    auto& current = state();
    // The outage is taken out of the state before anything is logged. With none open the function
    // returns silently, so reporting recovery after every successful request is harmless.
    const std::optional<QString> cause = std::exchange(current.outageCause, std::nullopt);
    const std::optional<QDateTime> start = std::exchange(current.outageStart, std::nullopt);
    const int failures = std::exchange(current.outageFailures, 0);
    if (!cause)
        return;

    // Milliseconds are scaled to the microseconds formatDuration expects.
    const QString suffix =
        start ? QStringLiteral(" sau ") + formatDuration(start->msecsTo(now()) * 1000) : QString();
    const QString attempts = QStringLiteral(" (%1 lần thử)").arg(failures);
    if (reconnected) {
        info(QStringLiteral("Đã kết nối lại máy chủ") + suffix + attempts, QStringLiteral("HTTP"));
    } else {
        warn(QStringLiteral("Sự cố đổi nguyên nhân — \"") + *cause + QStringLiteral("\" kết thúc")
                 + suffix + attempts,
             QStringLiteral("HTTP"));
    }
}

// Fractions of a second are cut off, not rounded. 59,999,999 gives 59 seconds, 120,000,000 gives 2
// minutes with no seconds part, and 125,000,000 gives 2 minutes 5 seconds.
QString AppLogService::formatDuration(qint64 microseconds)
{
    const qint64 minutes = microseconds / 60'000'000;
    const qint64 seconds = microseconds / 1'000'000;
    if (microseconds < 60'000'000)
        return QString::number(seconds) + QStringLiteral(" giây");
    const qint64 remainder = seconds % 60;
    if (remainder == 0)
        return QString::number(minutes) + QStringLiteral(" phút");
    return QString::number(minutes) + QStringLiteral(" phút ") + QString::number(remainder)
        + QStringLiteral(" giây");
}

void AppLogService::setClockForTesting(std::function<QDateTime()> clock)
{
    state().clock = std::move(clock);
}

} // namespace tessaly::core
