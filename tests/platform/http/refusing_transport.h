#pragma once

#include "platform/http/http_error.h"
#include "platform/http/http_transport.h"

#include <QStringList>
#include <memory>

namespace tessaly::testing {

// Passes every request on but refuses, as the server would, those whose
// path holds one of the given parts; keeps the paths it saw encoded.
class RefusingTransport : public platform::http::HttpTransport {
public:
    explicit RefusingTransport(std::shared_ptr<platform::http::HttpTransport> inner) : inner_(std::move(inner)) {}

    QStringList refused;
    QStringList paths;

    QCoro::Task<platform::http::HttpResponse> send(platform::http::HttpRequest request) override
    {
        const QString path = request.url.path(QUrl::FullyEncoded);
        paths << path;
        for (const QString& part : std::as_const(refused))
            if (path.contains(part))
                throw platform::http::HttpError(platform::http::HttpError::Kind::Status, "refused", 500,
                                                R"({"errcode":"M_UNKNOWN","error":"refused"})");
        co_return co_await inner_->send(std::move(request));
    }
    void close() override { inner_->close(); }

private:
    std::shared_ptr<platform::http::HttpTransport> inner_;
};

} // namespace tessaly::testing
