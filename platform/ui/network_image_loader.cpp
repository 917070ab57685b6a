/*
 * Loads images from memory, then disk, then the network, with one run shared by simultaneous loads
 * of a key. load() joins or starts a PendingImage in inFlight_ and waits for it; run() fetches,
 * decodes, stores and publishes the outcome there. The inFlight_ entry is also the permission to
 * store: forgetAccount() removes it, and a run that no longer finds its own entry keeps nothing.
 */
#include "platform/ui/network_image_loader.h"

#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/ui/image_cache_limits.h"
#include "platform/ui/image_decode.h"

#include <QCoroFuture>
#include <QCoroSignal>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

namespace tessaly::platform {

// One fetch that several loads of the same key wait for.
class PendingImage : public QObject {
    Q_OBJECT
public:
    // A run fills one of these two before it emits finished; while both are empty, load() takes it
    // to be still under way.
    std::optional<QImage> image;
    QString error;

Q_SIGNALS:
    void finished();
};

namespace {

std::unique_ptr<NetworkImageLoader>& installed()
{
    static std::unique_ptr<NetworkImageLoader> loader;
    return loader;
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

} // namespace

NetworkImageLoader::NetworkImageLoader(std::shared_ptr<http::HttpTransport> transport, ImageDiskCache disk)
    : transport_(std::move(transport)), disk_(std::move(disk))
{
}

NetworkImageLoader::~NetworkImageLoader() = default;

NetworkImageLoader& NetworkImageLoader::instance()
{
    auto& loader = installed();
    if (!loader) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                               + QStringLiteral("/images");
        loader = std::make_unique<NetworkImageLoader>(std::make_shared<http::HttpClient>(), ImageDiskCache(folder));
    }
    return *loader;
}

void NetworkImageLoader::setInstanceForTesting(std::unique_ptr<NetworkImageLoader> loader)
{
    // Destroys the previous loader, which ends references obtained from instance(). After a null
    // one, the next instance() call builds the default loader again.
    installed() = std::move(loader);
}

std::optional<QImage> NetworkImageLoader::cached(const NetworkImageKey& key)
{
    for (auto it = memory_.begin(); it != memory_.end(); ++it) {
        if (it->first == key) {
            // Relinks the entry at the front without copying it. This keeps memory_ in order of
            // last use, which remember() relies on when it evicts from the back.
            memory_.splice(memory_.begin(), memory_, it);
            return memory_.front().second;
        }
    }
    return std::nullopt;
}

QCoro::Task<QImage> NetworkImageLoader::load(NetworkImageKey key, http::HttpHeaders headers)
{
    if (auto image = cached(key))
        co_return *image;
    // A load that joins a pending one does not use its own headers; the request carries those of
    // the load that started it.
    std::shared_ptr<PendingImage> pending = inFlight_.value(key);
    if (!pending) {
        pending = std::make_shared<PendingImage>();
        // Must precede run(), which looks for this entry to decide whether it may store its
        // result.
        inFlight_.insert(key, pending);
        run(key, std::move(headers), pending);
    }
    // run() executes at once up to its first suspension and may already be over, as for an address
    // that is not a web one. Its signal would then be missed and the wait never end.
    if (!pending->image && pending->error.isEmpty())
        co_await qCoro(pending.get(), &PendingImage::finished);
    if (!pending->image)
        throw NetworkImageError(pending->error.toStdString());
    // A copy: the task moves what it returns, and other loads share this one.
    co_return QImage(*pending->image);
}

// Takes its arguments by value because it continues after the call in load() has returned.
// Failures become text in pending, so each waiting load can throw its own exception.
QCoro::Task<void> NetworkImageLoader::run(NetworkImageKey key, http::HttpHeaders headers,
                                          std::shared_ptr<PendingImage> pending)
{
    try {
        if (!isWebAddress(key.url))
            throw NetworkImageError("not a web address");
        const Fetched fetched = co_await fetch(key, std::move(headers));
        const QByteArray bytes = fetched.bytes;
        const int target = key.targetSize;
        // Decoding happens off the UI thread, on a copy of the bytes.
        const auto decode = [bytes, target] { return decodeImage(bytes, target); };
        QFuture<QImage> decoded = QtConcurrent::run(decode);
        QImage image = co_await decoded;
        if (image.isNull()) {
            // Otherwise the next load would read the same bytes from disk and fail again.
            disk_.remove(key.account, key.url);
            throw NetworkImageError("undecodable image");
        }
        // Otherwise the account was forgotten meanwhile.
        if (inFlight_.value(key) == pending) {
            if (!fetched.fromDisk)
                disk_.write(key.account, key.url, bytes);
            remember(key, image);
        }
        pending->image = std::move(image);
    } catch (const std::exception& error) {
        pending->error = QString::fromUtf8(error.what());
        // An empty error would look to load() like a run that has not ended.
        if (pending->error.isEmpty())
            pending->error = QStringLiteral("image load failed");
    }
    // After forgetAccount() a newer load may have entered its own pending under this key; the
    // comparison leaves that one in place.
    if (inFlight_.value(key) == pending)
        inFlight_.remove(key);
    // Comes last, so that a resumed load finds the outcome set and the key free for a new run.
    Q_EMIT pending->finished();
}

QCoro::Task<NetworkImageLoader::Fetched> NetworkImageLoader::fetch(NetworkImageKey key, http::HttpHeaders headers)
{
    // An empty file counts as a miss and is downloaded again.
    if (auto bytes = disk_.read(key.account, key.url); bytes && !bytes->isEmpty())
        co_return Fetched{*bytes, true};
    http::HttpRequest request;
    request.url = key.url;
    request.headers = std::move(headers);
    const http::HttpResponse response = co_await transport_->send(std::move(request));
    co_return Fetched{response.body, false};
}

void NetworkImageLoader::forgetAccount(const QString& account)
{
    std::erase_if(memory_, [this, &account](const auto& entry) {
        if (entry.first.account != account)
            return false;
        memoryBytes_ -= entry.second.sizeInBytes();
        return true;
    });
    // Runs under way go on and still answer their waiters through the shared pending, but store
    // nothing once their entry is gone.
    inFlight_.removeIf([&account](const auto& entry) { return entry.key().account == account; });
    disk_.removeAccount(account);
}

void NetworkImageLoader::clearMemory()
{
    memory_.clear();
    memoryBytes_ = 0;
}

void NetworkImageLoader::remember(const NetworkImageKey& key, const QImage& image)
{
    const ImageCacheLimits limits = ImageCacheLimits::current();
    memory_.emplace_front(key, image);
    memoryBytes_ += image.sizeInBytes();
    // Drops the least recently used entries first. An image larger than maxBytes by itself empties
    // the whole list, its own entry included; its loads still receive it through pending.
    while (!memory_.empty() && (int(memory_.size()) > limits.maxEntries || memoryBytes_ > limits.maxBytes)) {
        memoryBytes_ -= memory_.back().second.sizeInBytes();
        memory_.pop_back();
    }
}

} // namespace tessaly::platform

#include "network_image_loader.moc"
