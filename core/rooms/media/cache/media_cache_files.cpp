/*
 * Lays out, measures and trims the media cache on disk: a root holds one cache folder, with a
 * subfolder per user prefix and a file per media key. The folder functions join the user prefix
 * into paths as given, so it must already be an escaped name. A user's folder is made under the
 * documents root if possible and under the temporary one otherwise, so files can lie under either
 * and removal goes over both. Nothing is remembered between calls; sizes and ages are read from
 * the file system each time.
 */
#include "core/rooms/media/cache/media_cache_files.h"

#include "core/utils/debug_console.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

namespace tessaly::core {
namespace {

const QString kFolderName = QStringLiteral("veska_media_cache");

QString cacheFolderUnder(const QString& root)
{
    return root + QLatin1Char('/') + kFolderName;
}

std::optional<QString> madeFolder(const QString& root, const QString& userPrefix)
{
    // An empty root would turn into a path starting at "/", so it counts as no root at all.
    if (root.isEmpty())
        return std::nullopt;
    const QString folder = cacheFolderUnder(root) + QLatin1Char('/') + userPrefix;
    if (!QDir().mkpath(folder))
        return std::nullopt;
    return folder;
}

} // namespace

MediaCacheRoots MediaCacheRoots::system()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return {documents.isEmpty() ? std::nullopt : std::optional<QString>(documents),
            QStandardPaths::writableLocation(QStandardPaths::TempLocation)};
}

QString mediaCacheName(const QString& text)
{
    // Percent-encoding by itself leaves "-", "." and "~" alone; listing them escapes them too.
    // "@a.b:x" becomes "%40a%2Eb%3Ax", and a text of ".." cannot act as a step up in a path.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(), QByteArrayLiteral("-.~")));
}

QString mediaCacheUserPrefix(const std::optional<QString>& userId)
{
    const QString trimmed = userId.value_or(QString()).trimmed();
    return trimmed.isEmpty() ? QStringLiteral("global") : mediaCacheName(trimmed);
}

QString mediaCacheFileName(const QString& mediaKey)
{
    return QStringLiteral("veska_media_") + mediaCacheName(mediaKey) + QStringLiteral(".bin");
}

std::optional<QString> mediaCacheUserFolder(const MediaCacheRoots& roots, const QString& userPrefix)
{
    if (roots.documents) {
        if (auto folder = madeFolder(*roots.documents, userPrefix))
            return folder;
    }
    debugConsole(QStringLiteral("⚠️ Could not get storage directory: ") + roots.documents.value_or(QString()));
    return madeFolder(roots.temporary, userPrefix);
}

void removeMediaCacheFolders(const MediaCacheRoots& roots, const std::optional<QString>& userPrefix)
{
    QStringList cacheFolders{cacheFolderUnder(roots.temporary)};
    if (roots.documents)
        cacheFolders.prepend(cacheFolderUnder(*roots.documents));
    // A folder that cannot be removed is logged and the loop goes on, so trouble under one root
    // does not spare the other.
    for (const QString& cacheFolder : cacheFolders) {
        QDir folder(userPrefix ? cacheFolder + QLatin1Char('/') + *userPrefix : cacheFolder);
        if (folder.exists() && !folder.removeRecursively())
            debugConsole(QStringLiteral("⚠️ Could not remove media cache folder: ") + folder.path());
    }
}

MediaCacheStats MediaCacheStats::ofTotal(qint64 totalBytes, qint64 fileCount)
{
    // Each share is rounded separately, so the three need not add up to the total: 10 bytes give
    // 7, 3 and 1.
    const auto share = [totalBytes](double part) { return qRound64(static_cast<double>(totalBytes) * part); };
    return {totalBytes, fileCount, share(0.65), share(0.25), share(0.10)};
}

MediaCacheStats measureMediaCacheFolder(const QString& folder)
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    qint64 total = 0;
    for (const QFileInfo& file : files)
        total += file.size();
    return MediaCacheStats::ofTotal(total, files.size());
}

void pruneMediaCacheFolder(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden);
    qint64 total = 0;
    for (const QFileInfo& file : files)
        total += file.size();
    if (total <= kMediaCacheFolderLimitBytes)
        return;
    // Oldest modification time first, so the files touched last survive.
    std::stable_sort(files.begin(), files.end(),
                     [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
    // The size was already read for the sum, so it can still be subtracted once the file is gone.
    // A file that cannot be removed stays counted, and the next newer one is tried.
    for (const QFileInfo& file : files) {
        if (total <= kMediaCacheFolderTargetBytes)
            break;
        // One already deleted by an overlapping prune is simply skipped.
        if (QFile::remove(file.absoluteFilePath()))
            total -= file.size();
    }
    debugConsole(QStringLiteral("🧹 LRU Media Cache pruned down to ")
                 + QString::number(static_cast<double>(total) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB"));
}

} // namespace tessaly::core
