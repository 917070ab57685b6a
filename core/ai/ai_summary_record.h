#pragma once

#include "core/utils/compact_json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace tessaly::core {

// One stored AI summary of a chat room.
struct AISummaryRecord {
    QString id;
    QString roomId;
    QString roomName;
    QDateTime at;
    int count = 0;
    QString content;

    StoreJson toJson() const;
    // Nothing for an entry without a string id and content or an integer
    // time, or with a count that is not a number.
    static std::optional<AISummaryRecord> tryParse(const StoreJson& value);
    bool operator==(const AISummaryRecord&) const = default;
};

// The records of the room (when one is given) whose content or room name
// holds the trimmed query, case-insensitively but with accents as typed; in
// their given order.
QList<AISummaryRecord> filterSummaryRecords(const QList<AISummaryRecord>& records, const QString& query,
                                            const std::optional<QString>& roomId = std::nullopt);

} // namespace tessaly::core
