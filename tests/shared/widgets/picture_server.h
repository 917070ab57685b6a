#pragma once

#include "core/matrix/matrix_service.h"
#include "platform/http/http_client.h"
#include "platform/ui/image_disk_cache.h"
#include "platform/ui/network_image_loader.h"
#include "stub_http_server.h"
#include "tests/support/png_bytes.h"

#include <QTemporaryDir>

namespace tessaly::testing {

// A loopback server standing in for the configured homeserver's media API,
// with one blue picture, and an image loader with a disk cache of its own,
// for the test's lifetime.
class PictureServer {
public:
    static inline const QColor blue{0x3B, 0x82, 0xF6};

    PictureServer() : homeserver_(core::MatrixService::defaultHomeserverUrl())
    {
        platform::NetworkImageLoader::setInstanceForTesting(std::make_unique<platform::NetworkImageLoader>(
            std::make_shared<platform::http::HttpClient>(), platform::ImageDiskCache(cache_.path())));
        core::MatrixService::setDefaultHomeserverUrl(server_.url().toString());
    }
    ~PictureServer()
    {
        core::MatrixService::setDefaultHomeserverUrl(homeserver_);
        platform::NetworkImageLoader::setInstanceForTesting(nullptr);
    }

    // The media address of a picture: "blue" is served, anything else is not found.
    QString url(const char* name) const
    {
        return server_.url().resolved(QUrl(QStringLiteral("/_matrix/media/r0/download/pictures/") +
                                           QString::fromLatin1(name))).toString();
    }
    const QList<StubRequest>& requests() const { return server_.requests(); }

private:
    QString homeserver_;
    QTemporaryDir cache_;
    StubHttpServer server_{[](const StubRequest& request) -> std::optional<StubResponse> {
        if (request.target == "/_matrix/media/r0/download/pictures/blue")
            return StubResponse{.body = pngBytes({120, 80}, blue), .contentType = "image/png"};
        return StubResponse{.status = 404, .body = "{}"};
    }};
};

} // namespace tessaly::testing
