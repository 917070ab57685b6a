/*
 * Persists opened times as one JSON object per user in the preferences store. Reads and writes
 * both pass through loadMap, which turns the stored text into a map and drops entries it cannot
 * use. Marking a thread therefore reads the user's whole map, compares one time and writes the
 * whole object back.
 */
#include "features/chat/thread_state/thread_read_marker_store.h"

#include "platform/storage/preferences_store.h"

#include <nlohmann/json.hpp>
#include <cmath>

namespace tessaly::features::chat {
namespace {

using Json = nlohmann::ordered_json;

// The span a date can hold: 100,000,000 days either side of the epoch.
constexpr qint64 kMaxEpochMs = 8'640'000'000'000'000;

// A number as whole milliseconds; none outside the span a date can hold,
// where the truncation would overflow and no time can be read back.
std::optional<qint64> millisecondsOf(const Json& value)
{
    if (!value.is_number())
        return std::nullopt;
    // Cuts toward zero, so 1500.9 gives 1500 and -1500.9 gives -1500. The limit lies below 2^53,
    // so a double holds it exactly.
    const double number = std::trunc(value.get<double>());
    if (!std::isfinite(number) || std::fabs(number) > double(kMaxEpochMs))
        return std::nullopt;
    // Integers are read again as qint64 instead of being cast from the double; the range check
    // above already ensures that they fit.
    return value.is_number_float() ? qint64(number) : value.get<qint64>();
}

} // namespace

ThreadReadMarkerStore& ThreadReadMarkerStore::instance()
{
    static ThreadReadMarkerStore store;
    return store;
}

QString ThreadReadMarkerStore::storageKeyForUser(const QString& userId)
{
    // Trimming here gives an id with stray spaces the same entry as the bare id, also for
    // clearForUser, which passes its argument untrimmed.
    const QByteArray encoded = userId.trimmed().toUtf8().toBase64(QByteArray::Base64UrlEncoding);
    return QStringLiteral("veska_thread_last_opened_") + QString::fromLatin1(encoded);
}

QHash<QString, qint64> ThreadReadMarkerStore::loadMap(const platform::PreferencesStore& prefs, const QString& key)
{
    QHash<QString, qint64> markers;
    const std::optional<QString> raw = prefs.getString(key);
    if (!raw || raw->trimmed().isEmpty())
        return markers;
    // The false turns exceptions off: malformed text yields a discarded value, which is not an
    // object and so ends as an empty map.
    const Json decoded = Json::parse(raw->toStdString(), nullptr, false);
    if (!decoded.is_object())
        return markers;
    for (const auto& [rootId, value] : decoded.items()) {
        const QString root = QString::fromStdString(rootId).trimmed();
        const std::optional<qint64> ms = millisecondsOf(value);
        // An unusable entry is skipped alone and the others survive.
        if (!root.isEmpty() && ms)
            markers.insert(root, *ms);
    }
    return markers;
}

std::optional<QDateTime> ThreadReadMarkerStore::getOpenedAt(const QString& threadRootId, const QString& userId) const
{
    const QString root = threadRootId.trimmed();
    const QString user = userId.trimmed();
    if (root.isEmpty() || user.isEmpty())
        return std::nullopt;
    const QHash<QString, qint64> markers = loadMap(platform::PreferencesStore::instance(), storageKeyForUser(user));
    const auto found = markers.constFind(root);
    if (found == markers.cend())
        return std::nullopt;
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(*found);
    if (!at.isValid())
        return std::nullopt;
    return at.toLocalTime();
}

void ThreadReadMarkerStore::markOpened(const QString& threadRootId, const QDateTime& at, const QString& userId)
{
    const QString root = threadRootId.trimmed();
    const QString user = userId.trimmed();
    if (root.isEmpty() || user.isEmpty() || !at.isValid())
        return;
    platform::PreferencesStore& prefs = platform::PreferencesStore::instance();
    const QString key = storageKeyForUser(user);
    QHash<QString, qint64> markers = loadMap(prefs, key);
    const qint64 ms = at.toMSecsSinceEpoch();
    const auto stored = markers.constFind(root);
    // With 2000 stored, marking 1500 or 2000 writes nothing and marking 2001 replaces it.
    if (stored != markers.cend() && *stored >= ms)
        return;
    markers.insert(root, ms);
    // Rebuilt from the loaded map, so entries that loadMap dropped disappear from the preferences
    // with this write.
    Json entry = Json::object();
    for (auto it = markers.cbegin(); it != markers.cend(); ++it)
        entry[it.key().toStdString()] = it.value();
    prefs.setString(key, QString::fromStdString(entry.dump()));
}

void ThreadReadMarkerStore::clearForUser(const QString& userId)
{
    platform::PreferencesStore::instance().remove(storageKeyForUser(userId));
}

} // namespace tessaly::features::chat
