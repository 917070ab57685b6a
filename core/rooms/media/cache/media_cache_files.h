#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace tessaly::core {

// The two roots the cache keeps its "veska_media_cache" folder under; the
// temporary one serves when the documents one is missing or not writable.
struct MediaCacheRoots {
    std::optional<QString> documents;
    QString temporary;

    static MediaCacheRoots system();
};

// A text as a file or key name without loss: every UTF-8 byte outside
// [a-zA-Z0-9_] becomes %XX, so "@a.b:x" and "@a_b:x" never share a name.
QString mediaCacheName(const QString& text);
// "global" without a user, else the user id (trimmed) as a name.
QString mediaCacheUserPrefix(const std::optional<QString>& userId);
QString mediaCacheFileName(const QString& mediaKey);

// The user's folder, made with its parents; none when neither root can hold it.
std::optional<QString> mediaCacheUserFolder(const MediaCacheRoots& roots, const QString& userPrefix);
// One user's folders, or the whole cache folder when none, under both roots.
void removeMediaCacheFolders(const MediaCacheRoots& roots, const std::optional<QString>& userPrefix);

// What the storage screen shows of one user's folder; the three shares are a
// fixed split of the total, not measured by kind.
struct MediaCacheStats {
    qint64 totalBytes = 0;
    qint64 fileCount = 0;
    qint64 imageBytes = 0;
    qint64 videoBytes = 0;
    qint64 attachmentBytes = 0;

    static MediaCacheStats ofTotal(qint64 totalBytes, qint64 fileCount);
};
MediaCacheStats measureMediaCacheFolder(const QString& folder);

inline constexpr qint64 kMediaCacheFolderLimitBytes = 524'288'000;
inline constexpr qint64 kMediaCacheFolderTargetBytes = 393'216'000;

// Above the limit, deletes the least recently written or read files until at
// most the target remains.
void pruneMediaCacheFolder(const QString& folder);

} // namespace tessaly::core
