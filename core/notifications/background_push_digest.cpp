#include "core/notifications/background_push_digest.h"

#include "platform/storage/preferences_store.h"

#include <QDateTime>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace tessaly::core::BackgroundPushDigest {
namespace {

const QString kDigestKey = QStringLiteral("veska_background_push_digest_v1");

qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

Entries stored()
{
    auto& prefs = platform::PreferencesStore::instance();
    return decodeEntries(prefs.getString(kDigestKey));
}

// Stores what remains; none when nothing does.
std::optional<Summary> store(const Entries& entries)
{
    auto& prefs = platform::PreferencesStore::instance();
    if (entries.empty()) {
        prefs.remove(kDigestKey);
        prefs.sync();
        return std::nullopt;
    }
    prefs.setString(kDigestKey, encodeEntries(entries));
    prefs.sync();
    return summarize(entries);
}

bool holds(const Entries& entries, const QString& roomId, const QString& eventId)
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const auto& entry) { return entry.first == eventId && entry.second.roomId == roomId; });
}

} // namespace

Entries decodeEntries(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return {};
    const auto json = nlohmann::ordered_json::parse(text->toStdString(), nullptr, false);
    if (!json.is_object())
        return {};
    Entries entries;
    for (const auto& [eventId, value] : json.items()) {
        if (!value.is_object())
            continue;
        const auto room = value.find("r");
        const auto time = value.find("t");
        if (room == value.end() || !room->is_string() || room->get<std::string>().empty() || time == value.end()
            || !time->is_number_integer())
            continue;
        entries.emplace_back(QString::fromStdString(eventId),
                             DigestEntry{QString::fromStdString(room->get<std::string>()), time->get<qint64>()});
    }
    return entries;
}

QString encodeEntries(const Entries& entries)
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [eventId, entry] : entries)
        json[eventId.toStdString()] = {{"r", entry.roomId.toStdString()}, {"t", entry.recordedAtMs}};
    return QString::fromStdString(json.dump());
}

Entries pruneEntries(Entries entries, qint64 nowMs)
{
    std::erase_if(entries, [&](const auto& entry) { return nowMs - entry.second.recordedAtMs > kEntryLifetimeMs; });
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second.recordedAtMs > b.second.recordedAtMs; });
    if (entries.size() > kMaxEntries)
        entries.resize(kMaxEntries);
    return entries;
}

Summary summarize(const Entries& entries)
{
    Summary summary;
    summary.eventCount = static_cast<int>(entries.size());
    for (const auto& entry : entries)
        if (!summary.roomIds.contains(entry.second.roomId))
            summary.roomIds << entry.second.roomId;
    const QString count = QString::number(summary.eventCount);
    if (summary.eventCount <= 1)
        summary.text = QStringLiteral("Bạn có tin nhắn mới");
    else if (summary.roomIds.size() > 1)
        summary.text = count + QStringLiteral(" tin nhắn mới trong ") + QString::number(summary.roomIds.size())
                       + QStringLiteral(" cuộc trò chuyện");
    else
        summary.text = count + QStringLiteral(" tin nhắn mới");
    return summary;
}

std::optional<Summary> record(const QString& eventId, const QString& roomId)
{
    if (eventId.isEmpty() || roomId.isEmpty())
        return std::nullopt;
    const qint64 at = now();
    Entries entries = stored();
    std::erase_if(entries, [&](const auto& entry) { return entry.first == eventId; });
    entries.emplace_back(eventId, DigestEntry{roomId, at});
    entries = pruneEntries(std::move(entries), at);
    auto& prefs = platform::PreferencesStore::instance();
    prefs.setString(kDigestKey, encodeEntries(entries));
    if (!prefs.sync())
        return summarize({{eventId, DigestEntry{roomId, at}}});
    return summarize(entries);
}

bool containsEvent(const QString& roomId, const QString& eventId)
{
    return !roomId.isEmpty() && !eventId.isEmpty() && holds(stored(), roomId, eventId);
}

bool isOnlyEvent(const QString& roomId, const QString& eventId)
{
    const Entries entries = pruneEntries(stored(), now());
    return entries.size() == 1 && holds(entries, roomId, eventId);
}

std::optional<Summary> clearEvent(const QString& roomId, const QString& eventId)
{
    if (roomId.isEmpty() || eventId.isEmpty())
        return std::nullopt;
    Entries entries = stored();
    std::erase_if(entries, [&](const auto& entry) { return entry.first == eventId && entry.second.roomId == roomId; });
    return store(pruneEntries(std::move(entries), now()));
}

std::optional<Summary> clearRoom(const QString& roomId)
{
    if (roomId.isEmpty())
        return std::nullopt;
    Entries entries = stored();
    std::erase_if(entries, [&](const auto& entry) { return entry.second.roomId == roomId; });
    return store(entries);
}

void clear()
{
    auto& prefs = platform::PreferencesStore::instance();
    prefs.remove(kDigestKey);
    prefs.sync();
}

} // namespace tessaly::core::BackgroundPushDigest
