#include "devserver/http_parser.h"

#include <QList>

namespace tessaly::devserver {
namespace {

constexpr qsizetype kMaxHeadBytes = 64 * 1024;

} // namespace

void HttpParser::setError(int status, const char* errcode, const char* message)
{
    error_.emplace(status, errcode, message);
}

bool HttpParser::parseHead(const QByteArray& head)
{
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        setError(400, "M_UNRECOGNIZED", "Malformed request line.");
        return false;
    }
    HttpRequest request;
    request.method = requestLine[0];
    const QByteArray target = requestLine[1];
    const qsizetype question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    if (!request.path.startsWith('/') || request.path.contains('\0')) {
        setError(400, "M_UNRECOGNIZED", "Malformed request target.");
        return false;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            setError(400, "M_UNRECOGNIZED", "Malformed header.");
            return false;
        }
        request.headers[line.left(colon).trimmed().toLower()] = line.mid(colon + 1).trimmed();
    }
    const QByteArray connection = request.header("connection").toLower();
    const bool http10 = requestLine[2] == "HTTP/1.0";
    request.keepAlive = http10 ? connection == "keep-alive" : connection != "close";

    const QByteArray transferEncoding = request.header("transfer-encoding").toLower();
    if (!transferEncoding.isEmpty() && transferEncoding != "chunked") {
        setError(501, "M_UNRECOGNIZED", "Unsupported transfer encoding.");
        return false;
    }
    chunked_ = !transferEncoding.isEmpty();
    bodyLimitForPending_ = bodyLimit_(request.path);
    if (chunked_) {
        pending_ = std::move(request);
        return true;
    }
    bool ok = true;
    const QByteArray lengthText = request.header("content-length");
    bodyLength_ = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&ok);
    if (!ok || bodyLength_ < 0) {
        setError(400, "M_UNRECOGNIZED", "Bad Content-Length.");
        return false;
    }
    if (bodyLength_ > bodyLimitForPending_) {
        setError(413, "M_TOO_LARGE", "Request body too large.");
        return false;
    }
    pending_ = std::move(request);
    return true;
}

std::optional<HttpRequest> HttpParser::next()
{
    if (error_)
        return std::nullopt;
    if (!pending_) {
        const qsizetype end = buffer_.indexOf("\r\n\r\n");
        if (end < 0) {
            if (buffer_.size() > kMaxHeadBytes)
                setError(431, "M_TOO_LARGE", "Request headers too large.");
            return std::nullopt;
        }
        if (end > kMaxHeadBytes) {
            setError(431, "M_TOO_LARGE", "Request headers too large.");
            return std::nullopt;
        }
        const QByteArray head = buffer_.left(end);
        buffer_.remove(0, end + 4);
        if (!parseHead(head))
            return std::nullopt;
    }
    if (chunked_) {
        if (!readChunks())
            return std::nullopt;
    } else {
        if (buffer_.size() < bodyLength_)
            return std::nullopt;
        pending_->body = buffer_.left(bodyLength_);
        buffer_.remove(0, bodyLength_);
    }
    HttpRequest request = std::move(*pending_);
    pending_.reset();
    return request;
}

bool HttpParser::readChunks()
{
    for (;;) {
        const qsizetype lineEnd = buffer_.indexOf("\r\n");
        if (lineEnd < 0)
            return false;
        bool ok = false;
        const qint64 size = buffer_.left(lineEnd).split(';').front().trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            setError(400, "M_UNRECOGNIZED", "Bad chunk size.");
            return false;
        }
        if (pending_->body.size() + size > bodyLimitForPending_) {
            setError(413, "M_TOO_LARGE", "Request body too large.");
            return false;
        }
        if (size == 0) {
            // No trailers are expected; the body ends with an empty line.
            if (buffer_.size() < lineEnd + 4)
                return false;
            buffer_.remove(0, lineEnd + 4);
            return true;
        }
        if (buffer_.size() < lineEnd + 2 + size + 2)
            return false;
        pending_->body += buffer_.mid(lineEnd + 2, size);
        buffer_.remove(0, lineEnd + 2 + size + 2);
    }
}

QByteArray serializeResponse(const HttpResponse& response, bool keepAlive)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " " + (response.status < 400 ? "OK" : "Error")
                     + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Access-Control-Allow-Origin: *\r\n";
    out += "Access-Control-Allow-Methods: GET, POST, PUT, DELETE, OPTIONS\r\n";
    out += "Access-Control-Allow-Headers: X-Requested-With, Content-Type, Authorization\r\n";
    for (const auto& [name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    out += keepAlive && !response.closeConnection ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    out += "\r\n";
    out += response.body;
    return out;
}

} // namespace tessaly::devserver
