#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace tessaly::platform {

// The app's preferences: an INI file in the app data folder. Keys are the
// exact strings the services name. Used on the UI thread only.
class PreferencesStore {
public:
    explicit PreferencesStore(const QString& filePath);

    // The process-wide store in the app data folder.
    static PreferencesStore& instance();
    // Tests point the process at a store of their own; null restores the default.
    static void setInstanceForTesting(std::unique_ptr<PreferencesStore> store);

    std::optional<bool> getBool(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    void setBool(const QString& key, bool value);
    void setString(const QString& key, const QString& value);
    void setInt(const QString& key, qint64 value);
    void remove(const QString& key);
    bool contains(const QString& key) const;
    // Every key held, as the services named them.
    QStringList keys() const;
    // False when the file was there but could not be read: what it holds is unknown.
    bool wasRead() const { return wasRead_; }
    // Writes pending changes; false when the file cannot be written.
    bool sync();
    // The folder of the file, where stores too large for it keep files of their own.
    QString folder() const;

private:
    std::optional<QVariant> value(const QString& key) const;
    void put(const QString& key, const QVariant& value);

    mutable QSettings settings_;
    bool wasRead_;
};

} // namespace tessaly::platform
