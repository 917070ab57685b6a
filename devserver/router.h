#pragma once

#include "devserver/http_message.h"
#include "devserver/json_fields.h"

#include <QUrlQuery>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessaly::devserver {

struct RequestContext {
    const HttpRequest& http;
    std::map<std::string, std::string> params;
    QUrlQuery query;
    // Set for authenticated routes.
    std::string userId;
    std::string deviceId;
    std::string accessToken;

    const std::string& param(const std::string& name) const { return params.at(name); }
    std::optional<std::string> queryValue(const char* name) const;
    Json body() const { return parseObjectBody(http.body); }
};

enum class Access { Public, User };

using Handler = std::function<Reply(RequestContext&)>;
// Lets a route take only some of the requests on its path; the rest go on to later routes.
using RequestGuard = std::function<bool(const HttpRequest&)>;

// Matches method and path patterns ("/a/{name}/b") and runs handlers,
// turning thrown Matrix errors into responses.
class Router {
public:
    // Fills userId/deviceId from a token; false for unknown tokens.
    using Authenticator = std::function<bool(RequestContext&)>;
    // Milliseconds to wait before retrying, or nullopt when allowed.
    using RateLimiter = std::function<std::optional<qint64>(const std::string& token)>;

    void setAuthenticator(Authenticator authenticator) { authenticator_ = std::move(authenticator); }
    void setRateLimiter(RateLimiter limiter) { rateLimiter_ = std::move(limiter); }

    void add(const char* method, const std::string& pattern, Access access, Handler handler,
             RequestGuard guard = {});
    // Under /_matrix/client/v3 and /_matrix/client/r0.
    void client(const char* method, const std::string& path, Access access, const Handler& handler,
                const RequestGuard& guard = {});

    Reply dispatch(const HttpRequest& request) const;

private:
    struct Route {
        QByteArray method;
        std::vector<std::string> segments;
        Access access;
        Handler handler;
        RequestGuard guard;
    };

    Reply run(const Route& route, RequestContext& context) const;
    void authenticate(RequestContext& context) const;

    std::vector<Route> routes_;
    Authenticator authenticator_;
    RateLimiter rateLimiter_;
};

} // namespace tessaly::devserver
