#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

namespace tessaly::platform {
class PreferencesStore;
}

namespace tessaly::features::chat {

// When the user last opened each thread on this device: one preferences
// entry per user, root id → milliseconds, that only moves forward.
class ThreadReadMarkerStore {
public:
    static ThreadReadMarkerStore& instance();

    // Local time; none for blank ids, an unknown thread or an unreadable entry.
    std::optional<QDateTime> getOpenedAt(const QString& threadRootId, const QString& userId) const;
    // Skipped for blank ids and when the stored time is not earlier.
    void markOpened(const QString& threadRootId, const QDateTime& at, const QString& userId);
    void clearForUser(const QString& userId);
    // The prefix and the padded base64url of the trimmed user id.
    static QString storageKeyForUser(const QString& userId);

private:
    static QHash<QString, qint64> loadMap(const platform::PreferencesStore& prefs, const QString& key);
};

} // namespace tessaly::features::chat
