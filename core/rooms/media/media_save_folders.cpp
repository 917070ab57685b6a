/*
 * Finds a writable folder for saved media and creates files there under names not yet taken,
 * either written in one go or handed back open for streaming. Failures while finding the folder or
 * creating the file reach the caller as MediaSaveError. It also clears old share copies out of a
 * given folder.
 */
#include "core/rooms/media/media_save_folders.h"

#include "core/media/media_filename_sanitizer.h"
#include "core/media/private_share_folder.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessaly::core::media_save_folders {
namespace {

QString downloadsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!QDir().mkpath(folder))
        throw MediaSaveError(QString::fromLatin1(MediaSaveError::kWriteFailed),
                             QStringLiteral("cannot create the folder ") + folder);
    // mkpath also succeeds for a folder that already exists, so being allowed to write there needs
    // its own check.
    if (!QFileInfo(folder).isWritable())
        throw MediaSaveError(QString::fromLatin1(MediaSaveError::kPermissionDenied),
                             QStringLiteral("permission denied: ") + folder);
    return folder;
}

MediaSaveError writeFailed(const std::exception& error)
{
    return MediaSaveError(QString::fromLatin1(MediaSaveError::kWriteFailed), QString::fromUtf8(error.what()));
}

} // namespace

QString saveNewFile(const QString& fileName, const QByteArray& bytes)
{
    // The folder is looked up outside the try, so a permission error keeps its own kind instead of
    // being rewrapped as a failed write.
    const QString path = MediaFilenameSanitizer::resolveCollisionSafeFile(downloadsFolder(), fileName);
    try {
        // Decrypted content stays the user's own there too.
        private_share_folder::writeNewFile(path, bytes);
    } catch (const std::exception& error) {
        throw writeFailed(error);
    }
    return path;
}

// The caller owns the returned file and has to remove it when the content does not arrive in full.
std::unique_ptr<QFile> createNewFile(const QString& fileName)
{
    const QString path = MediaFilenameSanitizer::resolveCollisionSafeFile(downloadsFolder(), fileName);
    try {
        return private_share_folder::createNewFile(path);
    } catch (const std::exception& error) {
        throw writeFailed(error);
    }
}

void removeStaleShareCopies(const QString& folder)
{
    // Both sides of the age comparison are in UTC. A copy goes only when it is strictly older than
    // this moment.
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(
        -std::chrono::duration_cast<std::chrono::seconds>(kShareCopyLifetime).count());
    // Without the subdirectories flag the iterator stays in the folder itself, so files in nested
    // folders are not touched.
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (entry.lastModified().toUTC() < oldest)
            QFile::remove(entry.filePath());
    }
}

} // namespace tessaly::core::media_save_folders
