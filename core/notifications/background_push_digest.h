#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace tessaly::core {

// The events that came by push while the app was not in front, stored as
// one preferences value so the background handler and the app share it.
namespace BackgroundPushDigest {

struct DigestEntry {
    QString roomId;
    qint64 recordedAtMs = 0;
};
// Event id -> entry, in stored order.
using Entries = std::vector<std::pair<QString, DigestEntry>>;

struct Summary {
    int eventCount = 0;
    QStringList roomIds;
    QString text;
};

constexpr qint64 kEntryLifetimeMs = 7'200'000;
constexpr size_t kMaxEntries = 50;

std::optional<Summary> record(const QString& eventId, const QString& roomId);
bool containsEvent(const QString& roomId, const QString& eventId);
bool isOnlyEvent(const QString& roomId, const QString& eventId);
std::optional<Summary> clearEvent(const QString& roomId, const QString& eventId);
std::optional<Summary> clearRoom(const QString& roomId);
void clear();

Summary summarize(const Entries& entries);
Entries decodeEntries(const std::optional<QString>& stored);
QString encodeEntries(const Entries& entries);
// At most 2 hours old (future ones kept), newest first, at most 50.
Entries pruneEntries(Entries entries, qint64 nowMs);

} // namespace BackgroundPushDigest
} // namespace tessaly::core
