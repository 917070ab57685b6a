#pragma once

#include "platform/http/http_client.h"
#include "platform/ui/image_disk_cache.h"
#include "platform/ui/network_image_loader.h"
#include "stub_http_server.h"
#include "tests/support/png_bytes.h"

#include <QTemporaryDir>

namespace tessaly::testing {

// A loopback server with one blue picture at /blue.png, and an image loader
// with a disk cache of its own for the test's lifetime.
class PictureServer {
public:
    static inline const QColor blue{0x3B, 0x82, 0xF6};

    PictureServer()
    {
        platform::NetworkImageLoader::setInstanceForTesting(std::make_unique<platform::NetworkImageLoader>(
            std::make_shared<platform::http::HttpClient>(), platform::ImageDiskCache(cache_.path())));
    }
    ~PictureServer() { platform::NetworkImageLoader::setInstanceForTesting(nullptr); }

    QString url(const char* path) const { return server_.url().resolved(QUrl(QString::fromLatin1(path))).toString(); }
    const QList<StubRequest>& requests() const { return server_.requests(); }

private:
    QTemporaryDir cache_;
    StubHttpServer server_{[](const StubRequest& request) -> std::optional<StubResponse> {
        if (request.target == "/blue.png")
            return StubResponse{.body = pngBytes({120, 80}, blue), .contentType = "image/png"};
        return StubResponse{.status = 404, .body = "{}"};
    }};
};

} // namespace tessaly::testing
