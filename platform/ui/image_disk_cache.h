#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace tessaly::platform {

// Downloaded image bytes on disk, one file per account and address: the
// bytes may have been fetched with the account's token, so no other account
// reads them. A file is named by a hash of the account, then one of the
// address. Past the size limit the least recently used files go.
class ImageDiskCache {
public:
    static constexpr qint64 defaultMaxBytes = 200 * 1024 * 1024;

    explicit ImageDiskCache(QString directory, qint64 maxBytes = defaultMaxBytes);

    std::optional<QByteArray> read(const QString& account, const QUrl& url) const;
    void write(const QString& account, const QUrl& url, const QByteArray& bytes);
    void remove(const QString& account, const QUrl& url);
    // Every file of the account goes.
    void removeAccount(const QString& account);
    const QString& directory() const { return directory_; }

private:
    QString pathFor(const QString& account, const QUrl& url) const;
    void trim();

    QString directory_;
    qint64 maxBytes_;
};

} // namespace tessaly::platform
