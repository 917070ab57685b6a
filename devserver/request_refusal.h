#pragma once

#include "devserver/http_message.h"
#include "devserver/matrix_error.h"

#include <optional>
#include <string>
#include <vector>

namespace tessaly::devserver {

class Router;

// Requests whose path holds a fragment a test named are refused with the
// error it chose, before anything is handled, until the test clears them:
// a server that turns down one kind of request while the rest work.
class RequestRefusal {
public:
    // The refusal for a request, or none when it goes on.
    std::optional<HttpResponse> refuse(const QByteArray& method, const QByteArray& path);
    // POST /_devserver/refuse/v1/add {"path", "status", "errcode", "error"?,
    // "retry_after_ms"?, "count"?, "method"?}: the next `count` requests (every
    // one when absent) of that method (any when absent) are refused so;
    // POST /_devserver/refuse/v1/clear ends them all;
    // POST /_devserver/refuse/v1/count answers {"refused"}: how many were refused since the start.
    void addRoutes(Router& router);

private:
    struct Rule {
        std::string fragment;
        // Empty: any.
        std::string method;
        MatrixError error;
        // 0: until cleared.
        long long remaining;
    };
    std::vector<Rule> rules_;
    long long refused_ = 0;
};

} // namespace tessaly::devserver
