/*
 * Stores image bytes as files in one flat directory without an index: the name identifies account
 * and address, the modification time records the last use. write() saves and then trims, read()
 * refreshes the time, and trim() deletes from the oldest end.
 */
#include "platform/ui/image_disk_cache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tessaly::platform {

namespace {

QString hashOf(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString accountPrefix(const QString& account)
{
    // The hash is always 64 hex digits, so the prefix holds no wildcard or path separator and can
    // serve as a name pattern in removeAccount().
    return hashOf(account.toUtf8()) + QLatin1Char('-');
}

} // namespace

ImageDiskCache::ImageDiskCache(QString directory, qint64 maxBytes)
    : directory_(std::move(directory)), maxBytes_(maxBytes)
{
}

QString ImageDiskCache::pathFor(const QString& account, const QUrl& url) const
{
    return directory_ + QLatin1Char('/') + accountPrefix(account) + hashOf(url.toEncoded());
}

std::optional<QByteArray> ImageDiskCache::read(const QString& account, const QUrl& url) const
{
    QFile file(pathFor(account, url));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The modification time orders the files for trimming: a read counts as a use.
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return file.readAll();
}

void ImageDiskCache::write(const QString& account, const QUrl& url, const QByteArray& bytes)
{
    if (!QDir().mkpath(directory_))
        return;
    // Repeated on each write, so a directory that already existed is narrowed to its owner too.
    QFile::setPermissions(directory_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // QSaveFile replaces the target only on commit, so a failed write leaves the previous file
    // whole.
    QSaveFile file(pathFor(account, url));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return;
    trim();
}

void ImageDiskCache::remove(const QString& account, const QUrl& url) { QFile::remove(pathFor(account, url)); }

void ImageDiskCache::removeAccount(const QString& account)
{
    QDir folder(directory_);
    for (const QString& name : folder.entryList({accountPrefix(account) + QLatin1Char('*')}, QDir::Files))
        folder.remove(name);
}

void ImageDiskCache::trim()
{
    const QFileInfoList files = QDir(directory_).entryInfoList(QDir::Files, QDir::Time);
    qint64 total = 0;
    for (const QFileInfo& file : files) {
        // Deleted files stay in the total: with a limit of 200 and sizes 120, 100 and 30, newest
        // first, only the 120 remains.
        total += file.size();
        // Newest first: everything past the limit is older than what stays.
        if (total > maxBytes_)
            QFile::remove(file.absoluteFilePath());
    }
}

} // namespace tessaly::platform
