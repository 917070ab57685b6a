#pragma once

#include "devserver/matrix_error.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tessaly::devserver {

struct HttpRequest {
    QByteArray method;
    // Still percent-encoded, without the query.
    QByteArray path;
    QByteArray query;
    // Keys in lower case.
    std::map<QByteArray, QByteArray> headers;
    QByteArray body;
    bool keepAlive = true;

    QByteArray header(const QByteArray& lowerName) const
    {
        const auto it = headers.find(lowerName);
        return it == headers.end() ? QByteArray() : it->second;
    }
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    // For errors after which the rest of the stream cannot be trusted.
    bool closeConnection = false;
    // Nothing is written: the connection is cut as if the network failed.
    bool dropConnection = false;

    static HttpResponse json(int status, const Json& body)
    {
        HttpResponse response;
        response.status = status;
        response.body = QByteArray::fromStdString(body.dump(-1, ' ', false, Json::error_handler_t::replace));
        return response;
    }
    static HttpResponse error(const MatrixError& error) { return json(error.status(), error.body()); }
};

// A handler's answer: either now, or after waiting for something to happen
// (long-poll). poll(false) may answer early; poll(true) must answer.
struct Reply {
    HttpResponse response;
    std::function<std::optional<HttpResponse>(bool timedOut)> poll;
    int waitMs = 0;

    // Implicit so that handlers can return a response as it is.
    Reply(HttpResponse r) : response(std::move(r)) {}
    static Reply json(const Json& body, int status = 200) { return HttpResponse::json(status, body); }
};

QByteArray serializeResponse(const HttpResponse& response, bool keepAlive);

} // namespace tessaly::devserver
