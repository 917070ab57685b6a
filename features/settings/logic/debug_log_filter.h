#pragma once

#include "core/matrix/matrix_service_state.h"
#include "core/services/log_entry.h"

#include <QList>
#include <QString>
#include <optional>

namespace tessaly::features::settings {

// How many entries of the whole log each filter chip counts.
struct DebugLogCounts {
    int all = 0;
    int error = 0;
    int warn = 0;
    int matrix = 0;
    int http = 0;
    int perf = 0;
};

// A filter chip: its key ("ALL", "ERROR", …) and label with its count.
struct DebugLogChip {
    QString key;
    QString label;
};

DebugLogCounts countDebugLogs(const QList<core::LogEntry>& entries);
// The chips in their order; "PERF" only while an entry has that tag.
QList<DebugLogChip> debugLogChips(const DebugLogCounts& counts);

// The entry passes the chip's filter and, for a non-empty query, holds it
// in its message, tag or details, case ignored.
bool debugLogPasses(const core::LogEntry& entry, const QString& filterKey, const QString& query);
QList<core::LogEntry> filterDebugLogs(const QList<core::LogEntry>& entries, const QString& filterKey,
                                      const QString& query);

// The host of the homeserver address; "Chưa xác định" without one.
QString debugLogsHomeserverLabel(const std::optional<QString>& uri);
QString debugLogsConnectionLabel(core::MatrixServiceState state);

} // namespace tessaly::features::settings
