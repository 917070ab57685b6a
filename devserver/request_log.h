#pragma once

#include "devserver/http_message.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace tessaly::devserver {

class Router;

// The client-server requests in the order they arrived, so that a test can
// see what a client asked for and when.
class RequestLog {
public:
    // The test hooks themselves are left out.
    void note(const HttpRequest& request);
    // GET /_devserver/requests/v1/log: {"requests": [{"method", "path", "since", "at_ms", "queried"}]},
    // "since" telling whether a sync named a position to continue from, "at_ms" when it
    // arrived on the server's steady clock, "queried" the users a key query asked about.
    void addRoutes(Router& router);

private:
    struct Entry {
        QByteArray method;
        QByteArray path;
        bool since = false;
        std::int64_t atMs = 0;
        std::vector<std::string> queried;
    };
    // The newest ones: a long-running server keeps no more.
    std::deque<Entry> entries_;
};

} // namespace tessaly::devserver
