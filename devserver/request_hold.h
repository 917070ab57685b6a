#pragma once

#include "devserver/http_message.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessaly::devserver {

class Router;
struct ServerState;

// Answers to requests whose path holds one of the fragments wait until a test
// releases them, so that a client can be changed while they are under way.
class RequestHold {
public:
    // Only the first `first` matching requests are held; 0 holds every one.
    // With a method, only requests of that method match.
    RequestHold(ServerState& state, std::vector<std::string> fragments, int first, std::string method = {});

    // A matching request is handled now; its answer waits for the next release.
    Reply pass(const QByteArray& method, const QByteArray& path, Reply reply);
    // GET /_devserver/hold/v1/held answers once a request is held, with their count;
    // POST /_devserver/hold/v1/release answers every one held so far.
    void addRoutes(Router& router);

private:
    bool matches(const QByteArray& method, const QByteArray& path) const;

    ServerState& state_;
    std::vector<std::string> fragments_;
    int first_ = 0;
    std::string method_;
    int matched_ = 0;
    int held_ = 0;
    std::uint64_t releases_ = 0;
};

} // namespace tessaly::devserver
