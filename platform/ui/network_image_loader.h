#pragma once

#include "platform/http/http_headers.h"
#include "platform/ui/image_disk_cache.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QUrl>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tessaly::platform {

namespace http {
class HttpTransport;
}
class PendingImage;

// One decoded picture: the same address at another decode size, or for
// another account, is another entry.
struct NetworkImageKey {
    QUrl url;
    int targetSize = 1;
    // Whose token fetches the picture; empty without a session.
    QString account;

    bool operator==(const NetworkImageKey&) const = default;
};

inline size_t qHash(const NetworkImageKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.url, key.targetSize, key.account);
}

// A picture that could not be fetched or decoded.
class NetworkImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fetches web pictures through a disk cache of their bytes and keeps them
// decoded at their target size in a memory cache bounded by ImageCacheLimits.
// Failures are not remembered, so the next load tries again.
class NetworkImageLoader {
public:
    NetworkImageLoader(std::shared_ptr<http::HttpTransport> transport, ImageDiskCache disk);
    ~NetworkImageLoader();

    static NetworkImageLoader& instance();
    static void setInstanceForTesting(std::unique_ptr<NetworkImageLoader> loader);

    // The decoded picture when it is in memory now.
    std::optional<QImage> cached(const NetworkImageKey& key);
    // Memory, then disk, then the network; the headers go with a download
    // only. Loads of one key at the same time share one fetch. Raises
    // NetworkImageError.
    QCoro::Task<QImage> load(NetworkImageKey key, http::HttpHeaders headers);
    // Drops the account's pictures from memory and disk; its loads still
    // running keep nothing.
    void forgetAccount(const QString& account);
    // Drops every decoded picture from memory; the disk keeps the bytes.
    void clearMemory();
    int memoryEntryCount() const { return int(memory_.size()); }

private:
    struct Fetched {
        QByteArray bytes;
        bool fromDisk = false;
    };

    QCoro::Task<void> run(NetworkImageKey key, http::HttpHeaders headers, std::shared_ptr<PendingImage> pending);
    QCoro::Task<Fetched> fetch(NetworkImageKey key, http::HttpHeaders headers);
    void remember(const NetworkImageKey& key, const QImage& image);

    std::shared_ptr<http::HttpTransport> transport_;
    ImageDiskCache disk_;
    // Most recently used first.
    std::list<std::pair<NetworkImageKey, QImage>> memory_;
    qint64 memoryBytes_ = 0;
    QHash<NetworkImageKey, std::shared_ptr<PendingImage>> inFlight_;
};

} // namespace tessaly::platform
