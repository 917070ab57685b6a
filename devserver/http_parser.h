#pragma once

#include "devserver/http_message.h"

#include <functional>
#include <optional>

namespace tessaly::devserver {

// Incremental HTTP/1.1 request parser for one connection.
class HttpParser {
public:
    // Largest body accepted for a given (encoded) path.
    using BodyLimit = std::function<qint64(const QByteArray& path)>;

    explicit HttpParser(BodyLimit bodyLimit) : bodyLimit_(std::move(bodyLimit)) {}

    void feed(const QByteArray& data) { buffer_ += data; }
    qsizetype bufferedBytes() const { return buffer_.size(); }

    // A complete request, nothing yet, or a fatal error (see error()).
    std::optional<HttpRequest> next();
    const std::optional<MatrixError>& error() const { return error_; }

private:
    bool parseHead(const QByteArray& head);
    // Moves complete chunks into the pending body; true once the last one came.
    bool readChunks();
    void setError(int status, const char* errcode, const char* message);

    BodyLimit bodyLimit_;
    QByteArray buffer_;
    std::optional<HttpRequest> pending_;
    qint64 bodyLength_ = 0;
    qint64 bodyLimitForPending_ = 0;
    bool chunked_ = false;
    std::optional<MatrixError> error_;
};

} // namespace tessaly::devserver
