/*
 * Finds the route for a request, runs its handler and turns the standard exceptions it throws into
 * error responses. The path is decoded and checked once, before matching, so handlers receive
 * decoded parameters. Routes are tried in the order they were added, which decides between a
 * literal segment and a parameter in the same place. Token and rate limit checks come right before
 * the handler, and only on routes with user access.
 */
#include "devserver/router.h"

namespace tessaly::devserver {
namespace {

// Starts past the leading slash and keeps empty segments, in agreement with decodePath: "/a/{b}"
// gives "a" and "{b}", while "/a/" gives "a" and an empty segment, so a trailing slash makes a
// different path.
std::vector<std::string> splitPattern(const std::string& pattern)
{
    std::vector<std::string> out;
    std::size_t start = 1;
    while (start <= pattern.size()) {
        const std::size_t slash = pattern.find('/', start);
        const std::size_t end = slash == std::string::npos ? pattern.size() : slash;
        out.push_back(pattern.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool isParameter(const std::string& segment)
{
    return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

// Decoded path segments; rejects dot segments and control characters.
std::vector<std::string> decodePath(const QByteArray& rawPath)
{
    std::vector<std::string> out;
    // Splitting comes before decoding, so an encoded slash cannot add a segment; it shows up
    // inside the decoded part and is rejected below.
    const QList<QByteArray> parts = rawPath.mid(1).split('/');
    for (const QByteArray& part : parts) {
        // Decoding happens once: "%252E" becomes the literal text "%2E", not a dot.
        const QByteArray bytes = QByteArray::fromPercentEncoding(part);
        // Ids end up in JSON, which must stay valid UTF-8.
        if (QString::fromUtf8(bytes).toUtf8() != bytes)
            invalidParam("Paths must be UTF-8.");
        const std::string decoded = bytes.toStdString();
        if (decoded == "." || decoded == "..")
            invalidParam("Dot segments are not allowed in paths.");
        if (decoded.find('/') != std::string::npos)
            invalidParam("Encoded slashes are not allowed in paths.");
        for (char c : decoded) {
            // The cast matters where char is signed: 0xC3, the first byte of "é", would be -61 and
            // pass for a control character.
            if (static_cast<unsigned char>(c) < 0x20)
                invalidParam("Control characters are not allowed in paths.");
        }
        out.push_back(decoded);
    }
    return out;
}

// A failed match can leave entries in params, so the caller passes a fresh map for each pattern.
bool matches(const std::vector<std::string>& pattern, const std::vector<std::string>& path,
             std::map<std::string, std::string>* params)
{
    if (pattern.size() != path.size())
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (isParameter(pattern[i])) {
            // The empty state key is a state key like any other.
            if (path[i].empty() && pattern[i] != "{stateKey}")
                return false;
            (*params)[pattern[i].substr(1, pattern[i].size() - 2)] = path[i];
        } else if (pattern[i] != path[i]) {
            return false;
        }
    }
    return true;
}

HttpResponse unrecognized(int status)
{
    return HttpResponse::json(status, {{"errcode", "M_UNRECOGNIZED"}, {"error", "Unrecognized request"}});
}

QByteArray bearerToken(const HttpRequest& request)
{
    const QByteArray authorization = request.header("authorization");
    if (authorization.startsWith("Bearer "))
        return authorization.mid(7).trimmed();
    return {};
}

} // namespace

std::optional<std::string> RequestContext::queryValue(const char* name) const
{
    const QString key = QString::fromLatin1(name);
    // An absent key gives no value, while a key present without one gives an empty string.
    if (!query.hasQueryItem(key))
        return std::nullopt;
    return query.queryItemValue(key, QUrl::FullyDecoded).toStdString();
}

void Router::add(const char* method, const std::string& pattern, Access access, Handler handler, RequestGuard guard)
{
    routes_.push_back(Route{method, splitPattern(pattern), access, std::move(handler), std::move(guard)});
}

void Router::client(const char* method, const std::string& path, Access access, const Handler& handler,
                    const RequestGuard& guard)
{
    // The handler and guard are copied rather than moved, since both routes need their own.
    add(method, "/_matrix/client/v3/" + path, access, handler, guard);
    add(method, "/_matrix/client/r0/" + path, access, handler, guard);
}

void Router::authenticate(RequestContext& context) const
{
    // The header wins; the query parameter is read only when the header yields no token.
    QByteArray token = bearerToken(context.http);
    if (token.isEmpty())
        token = context.query.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded).toUtf8();
    if (token.isEmpty())
        throw MatrixError(401, "M_MISSING_TOKEN", "Missing access token.");
    context.accessToken = token.toStdString();
    if (!authenticator_ || !authenticator_(context))
        throw MatrixError(401, "M_UNKNOWN_TOKEN", "Unrecognised access token.", {{"soft_logout", false}});
    // Comes after the token is recognised, so an unknown token gets 401 and never reaches the
    // limiter.
    if (rateLimiter_) {
        if (const auto retryAfter = rateLimiter_(context.accessToken))
            throw MatrixError(429, "M_LIMIT_EXCEEDED", "Too many requests.", {{"retry_after_ms", *retryAfter}});
    }
}

Reply Router::run(const Route& route, RequestContext& context) const
{
    try {
        if (route.access == Access::User)
            authenticate(context);
        Reply reply = route.handler(context);
        if (reply.poll) {
            // The poll outlives this call; errors in it become responses too.
            auto poll = std::move(reply.poll);
            // The original poll is moved out and held by value, because this wrapper takes its
            // place in reply.poll and has to call it after run has returned.
            reply.poll = [poll](bool timedOut) -> std::optional<HttpResponse> {
                try {
                    return poll(timedOut);
                } catch (const MatrixError& error) {
                    return HttpResponse::error(error);
                } catch (const std::exception& error) {
                    return HttpResponse::error(MatrixError(500, "M_UNKNOWN", error.what()));
                }
            };
        }
        return reply;
    } catch (const MatrixError& error) {
        return HttpResponse::error(error);
    } catch (const nlohmann::json::exception& error) {
        // The JSON exception derives from std::exception, so it must be caught before that one to
        // give 400 instead of 500.
        return HttpResponse::error(MatrixError(400, "M_BAD_JSON", error.what()));
    } catch (const std::exception& error) {
        return HttpResponse::error(MatrixError(500, "M_UNKNOWN", error.what()));
    }
}

Reply Router::dispatch(const HttpRequest& request) const
{
    if (request.method == "OPTIONS")
        return HttpResponse::json(200, Json::object());
    std::vector<std::string> path;
    try {
        path = decodePath(request.path);
    } catch (const MatrixError& error) {
        return HttpResponse::error(error);
    }
    bool pathKnown = false;
    for (const Route& route : routes_) {
        std::map<std::string, std::string> params;
        if (!matches(route.segments, path, &params))
            continue;
        // Set before the method and guard are checked, so a path that fits a route but not its
        // method ends in 405, and one that fits no route in 404.
        pathKnown = true;
        // The search goes on after a mismatch, which lets several routes share a path and differ
        // by method or guard.
        if (route.method != request.method || (route.guard && !route.guard(request)))
            continue;
        RequestContext context{request, std::move(params), QUrlQuery(QString::fromUtf8(request.query)), {}, {}, {}};
        return run(route, context);
    }
    return unrecognized(pathKnown ? 405 : 404);
}

} // namespace tessaly::devserver
