/*
 * Sorts debug log entries under filter chips, narrows the list by chip and search text, and words
 * the homeserver and connection labels. countDebugLogs() tallies the log, debugLogChips() turns
 * the tallies into labels, and filterDebugLogs() keeps what debugLogPasses() accepts. Counting and
 * filtering share isMatrix() and isHttp(), so those two chips show the same number as their lists
 * while the query is empty.
 */
#include "features/settings/logic/debug_log_filter.h"

#include <QUrl>

namespace tessaly::features::settings {
namespace {

using core::LogEntry;
using core::LogLevel;

// Either the level or the tag is enough, so an error-level entry tagged "MATRIX" appears under
// both the error and the Matrix chip.
bool isMatrix(const LogEntry& entry)
{
    return entry.level() == LogLevel::matrix || entry.tag() == u"MATRIX";
}

bool isHttp(const LogEntry& entry)
{
    return entry.level() == LogLevel::http || entry.tag() == u"HTTP";
}

bool passesFilter(const LogEntry& entry, const QString& key)
{
    if (key == u"ERROR")
        return entry.level() == LogLevel::error;
    if (key == u"WARN")
        return entry.level() == LogLevel::warn;
    if (key == u"MATRIX")
        return isMatrix(entry);
    if (key == u"HTTP")
        return isHttp(entry);
    // This match respects case, unlike holdsQuery(): "Gemini" in a message counts, "gemini" does
    // not.
    if (key == u"AI")
        return entry.tag() == u"AI" || entry.message().contains(u"AI") || entry.message().contains(u"Gemini");
    if (key == u"PERF")
        return entry.tag() == u"PERF";
    // Reached for "ALL" and also for an unknown key, which therefore hides nothing.
    return true;
}

bool holdsQuery(const LogEntry& entry, const QString& query)
{
    // Both sides are lowered, so "Sync" finds "SYNC". Details are optional and are tested for
    // presence before they are read.
    const QString needle = query.toLower();
    return entry.message().toLower().contains(needle) || entry.tag().toLower().contains(needle)
        || (entry.details() && entry.details()->toLower().contains(needle));
}

} // namespace

DebugLogCounts countDebugLogs(const QList<LogEntry>& entries)
{
    DebugLogCounts counts;
    counts.all = int(entries.size());
    for (const LogEntry& entry : entries) {
        // Each comparison adds 0 or 1 independently, so the counts overlap and need not sum to
        // all: an error-level entry tagged "HTTP" raises all, error and http.
        counts.error += entry.level() == LogLevel::error;
        counts.warn += entry.level() == LogLevel::warn;
        counts.matrix += isMatrix(entry);
        counts.http += isHttp(entry);
        counts.perf += entry.tag() == u"PERF";
    }
    return counts;
}

QList<DebugLogChip> debugLogChips(const DebugLogCounts& counts)
{
    // The labels bring their own trailing space: "Tất cả " with 12 becomes "Tất cả (12)".
    const auto counted = [](const QString& label, int count) {
        return label + u'(' + QString::number(count) + u')';
    };
    // The AI chip has a plain label because DebugLogCounts holds no tally for it.
    QList<DebugLogChip> chips{
        {QStringLiteral("ALL"), counted(QStringLiteral("Tất cả "), counts.all)},
        {QStringLiteral("ERROR"), counted(QStringLiteral("🔴 Lỗi "), counts.error)},
        {QStringLiteral("WARN"), counted(QStringLiteral("\u26A0\uFE0F Cảnh báo "), counts.warn)},
        {QStringLiteral("MATRIX"), counted(QStringLiteral("🔷 Matrix "), counts.matrix)},
        {QStringLiteral("HTTP"), counted(QStringLiteral("🌐 HTTP "), counts.http)},
        {QStringLiteral("AI"), QStringLiteral("🤖 AI Assistant")},
    };
    if (counts.perf > 0)
        chips << DebugLogChip{QStringLiteral("PERF"), counted(QStringLiteral("📊 Hiệu năng "), counts.perf)};
    return chips;
}

bool debugLogPasses(const LogEntry& entry, const QString& filterKey, const QString& query)
{
    return passesFilter(entry, filterKey) && (query.isEmpty() || holdsQuery(entry, query));
}

QList<LogEntry> filterDebugLogs(const QList<LogEntry>& entries, const QString& filterKey, const QString& query)
{
    // Passing entries keep their order from the input list, which is left unchanged.
    QList<LogEntry> passed;
    for (const LogEntry& entry : entries) {
        if (debugLogPasses(entry, filterKey, query))
            passed << entry;
    }
    return passed;
}

QString debugLogsHomeserverLabel(const std::optional<QString>& uri)
{
    // The port and path are dropped. An address without a scheme parses as a path with an empty
    // host, so it gets the same label as a missing address.
    const QString host = uri ? QUrl(*uri).host() : QString();
    return host.isEmpty() ? QStringLiteral("Chưa xác định") : host;
}

QString debugLogsConnectionLabel(core::MatrixServiceState state)
{
    using core::MatrixServiceState;
    // With no default case, a compiler can warn when a new state has no label; a value outside the
    // listed ones yields a null string.
    switch (state) {
    case MatrixServiceState::uninitialized:
    case MatrixServiceState::initializing: return QStringLiteral("Đang khởi tạo");
    case MatrixServiceState::loggedOut: return QStringLiteral("Chưa đăng nhập");
    case MatrixServiceState::loggingIn: return QStringLiteral("Đang đăng nhập");
    case MatrixServiceState::loggedIn: return QStringLiteral("Đã đăng nhập");
    case MatrixServiceState::syncing: return QStringLiteral("Đang đồng bộ");
    case MatrixServiceState::error: return QStringLiteral("Lỗi kết nối");
    }
    return {};
}

} // namespace tessaly::features::settings
