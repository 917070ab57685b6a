/*
 * Keeps preferences in an INI file through QSettings, writing values as text and parsing them back
 * in the typed getters. Reads go through value() and writes through put(), which both turn '/'
 * into '\\' so that a key stays one flat name. A getter returns nullopt for a missing key and, for
 * bool and integer, also for text it cannot parse. instance() opens the default file on first use.
 */
#include "platform/storage/preferences_store.h"

#include "platform/storage/private_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessaly::platform {
namespace {

std::unique_ptr<PreferencesStore>& current()
{
    static std::unique_ptr<PreferencesStore> store;
    return store;
}

QString defaultFilePath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The folder must exist before the constructor creates the file, since opening a file does not
    // create its folder.
    ensurePrivateFolder(folder);
    return QDir(folder).filePath(QStringLiteral("preferences.ini"));
}

QString privateFile(const QString& path)
{
    ensurePrivateFile(path);
    return path;
}

} // namespace

// QSettings reads the file on construction; nothing was written yet to fail.
// The file exists first, private, so that every rewrite keeps its mode.
PreferencesStore::PreferencesStore(const QString& filePath)
    : settings_(privateFile(filePath), QSettings::IniFormat), wasRead_(settings_.status() == QSettings::NoError)
{
}

QString PreferencesStore::folder() const
{
    return QFileInfo(settings_.fileName()).absolutePath();
}

PreferencesStore& PreferencesStore::instance()
{
    if (!current())
        current() = std::make_unique<PreferencesStore>(defaultFilePath());
    return *current();
}

void PreferencesStore::setInstanceForTesting(std::unique_ptr<PreferencesStore> store)
{
    // This destroys the previous store, so references obtained earlier from instance() end here.
    current() = std::move(store);
}

std::optional<QVariant> PreferencesStore::value(const QString& key) const
{
    // Keys may hold characters QSettings reads as groups; store them flat.
    const QString flat = QString(key).replace(u'/', u'\\');
    // Asked separately because QSettings returns an invalid QVariant for a missing key, which
    // would read as empty text.
    if (!settings_.contains(flat))
        return std::nullopt;
    return settings_.value(flat);
}

void PreferencesStore::put(const QString& key, const QVariant& value)
{
    settings_.setValue(QString(key).replace(u'/', u'\\'), value);
}

std::optional<bool> PreferencesStore::getBool(const QString& key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    // INI files keep every value as text.
    const QString text = v->toString();
    // Just the two words setBool() writes are accepted, in lower case; "1" or "True" gives
    // nullopt.
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

std::optional<QString> PreferencesStore::getString(const QString& key) const
{
    const auto v = value(key);
    return v ? std::optional{v->toString()} : std::nullopt;
}

std::optional<qint64> PreferencesStore::getInt(const QString& key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    bool ok = false;
    // The whole text must be a number that fits 64 bits: "42" gives 42, while "42x" gives nullopt
    // rather than 0.
    const qint64 n = v->toString().toLongLong(&ok);
    return ok ? std::optional{n} : std::nullopt;
}

void PreferencesStore::setBool(const QString& key, bool value) { put(key, value ? QStringLiteral("true") : QStringLiteral("false")); }
void PreferencesStore::setString(const QString& key, const QString& value) { put(key, value); }
void PreferencesStore::setInt(const QString& key, qint64 value) { put(key, QString::number(value)); }
void PreferencesStore::remove(const QString& key) { settings_.remove(QString(key).replace(u'/', u'\\')); }
// True for a key whose text getBool() or getInt() rejects as well.
bool PreferencesStore::contains(const QString& key) const { return value(key).has_value(); }

QStringList PreferencesStore::keys() const
{
    QStringList flat = settings_.allKeys();
    // Reverses the replacement made on writing: "a/b" is stored as "a\\b" and listed as "a/b"
    // again.
    for (QString& key : flat)
        key.replace(u'\\', u'/');
    return flat;
}

bool PreferencesStore::sync()
{
    // QSettings::sync() returns nothing, so a failed write shows only in status().
    settings_.sync();
    return settings_.status() == QSettings::NoError;
}

} // namespace tessaly::platform
