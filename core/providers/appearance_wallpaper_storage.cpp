/*
 * Keeps the custom wallpaper as decoded bytes in a file in the preferences folder, with a key in
 * the store that says whether the file counts; callers pass and receive base64 text. store() and
 * unname() leave the sync to the caller, who afterwards calls removeUnnamedFile() to delete a file
 * whose key is gone.
 */
#include "core/providers/appearance_wallpaper_storage.h"

#include "platform/storage/preferences_store.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <stdexcept>

namespace tessaly::core::wallpaper_storage {
namespace {

// Where earlier versions kept the picture itself.
const QString kInlineKey = QStringLiteral("app_custom_wallpaper_base64");
// Only the presence of this key is checked; the path comes from kFileName, not from the stored
// value.
const QString kFileKey = QStringLiteral("app_custom_wallpaper_file");
// Named by the app: the picked file's own name never reaches the data folder.
const QString kFileName = QStringLiteral("chat_wallpaper");

std::optional<QByteArray> decoded(const QString& base64)
{
    // Strict decoding: a character outside the base64 alphabet gives no picture instead of being
    // skipped.
    auto result = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.isEmpty())
        return std::nullopt;
    return result.decoded;
}

// Replaces the file whole or not at all.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

QString filePath(const platform::PreferencesStore& prefs)
{
    return QDir(prefs.folder()).filePath(kFileName);
}

std::optional<QString> load(platform::PreferencesStore& prefs)
{
    if (const std::optional<QString> inlined = prefs.getString(kInlineKey)) {
        const std::optional<QByteArray> bytes = decoded(*inlined);
        // The inline text is removed only once the file is written; if that fails it stays, and
        // the next load tries again.
        if (bytes && writeFile(filePath(prefs), *bytes)) {
            prefs.setString(kFileKey, kFileName);
            prefs.remove(kInlineKey);
            prefs.sync();
        }
        return inlined;
    }
    if (!prefs.contains(kFileKey))
        return std::nullopt;
    // A file gone or unreadable leaves no picture: the chat shows its preset.
    QFile file(filePath(prefs));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(bytes.toBase64());
}

void store(platform::PreferencesStore& prefs, const QString& base64)
{
    const std::optional<QByteArray> bytes = decoded(base64);
    if (!bytes) {
        unname(prefs);
        return;
    }
    if (!writeFile(filePath(prefs), *bytes))
        throw std::runtime_error("appearance settings: wallpaper file not writable");
    prefs.setString(kFileKey, kFileName);
    // load() prefers the inline text, so one left here would bring the old picture back over the
    // new one.
    prefs.remove(kInlineKey);
}

void unname(platform::PreferencesStore& prefs)
{
    prefs.remove(kFileKey);
    prefs.remove(kInlineKey);
}

void removeUnnamedFile(const platform::PreferencesStore& prefs)
{
    if (!prefs.contains(kFileKey))
        QFile::remove(filePath(prefs));
}

} // namespace tessaly::core::wallpaper_storage
