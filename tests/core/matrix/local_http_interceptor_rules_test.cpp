/*
 * Checks three rules of LocalHttpInterceptor that can be asked without sending a request: the
 * time-out for a URL and method, whether a URL is a discovery probe, and whether an exception
 * counts as a connection failure. All three are called on the class itself, so the tests need no
 * transport, no event loop and no log. Two of the tests are tables with one case per row, and the
 * trace set in the loop names the row that failed.
 */
#include "core/matrix/local_http_interceptor.h"

#include "platform/http/http_error.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using platform::http::HttpError;
using namespace std::chrono_literals;

// Both arguments matter: the same room_keys/keys URL gets 120 s for GET but 18 s for PUT. 18 s is
// also the result for paths with no rule of their own, such as capabilities and profile.
TEST(ResolveRequestTimeoutTest, EndpointDecidesTheTimeOut)
{
    struct Case {
        const char* method;
        const char* url;
        std::chrono::milliseconds expected;
    };
    // With since set, the sync rows fit wait plus 15 s, held between 20 s and 65 s: 30000 gives 45
    // s, 1000 would give 16 s and is raised to 20 s, 60000 would give 75 s and is cut to 65 s. A
    // timeout that is missing, not a number or too large to parse counts as 30000. Without since
    // the result is 180 s whatever timeout says.
    const Case cases[] = {
        // Sync: initial, then the long-poll's own wait plus a margin, clamped.
        {"GET", "https://hs.example/_matrix/client/v3/sync", 180s},
        {"GET", "https://hs.example/_matrix/client/v3/sync?timeout=30000", 180s},
        {"GET", "https://hs.example/_matrix/client/v3/sync?since=s1", 45s},
        {"GET", "https://hs.example/_matrix/client/v3/sync?since=s1&timeout=30000", 45s},
        {"GET", "https://hs.example/_matrix/client/v3/sync?since=s1&timeout=soon", 45s},
        {"GET", "https://hs.example/_matrix/client/v3/sync?since=s1&timeout=0", 20s},
        {"GET", "https://hs.example/_matrix/client/v3/sync?since=s1&timeout=1000", 20s},
        {"GET", "https://hs.example/_matrix/client/v3/sync?since=s1&timeout=40000", 55s},
        {"GET", "https://hs.example/_matrix/client/v3/sync?since=s1&timeout=60000", 65s},
        {"GET", "https://hs.example/_matrix/client/v3/sync?since=s1&timeout=120000", 65s},
        {"GET", "https://hs.example/_matrix/client/v3/sync?since=s1&timeout=99999999999999999999", 45s},
        // Media, both generations of the API.
        {"GET", "https://hs.example/_matrix/media/v3/download/hs.example/abc", 90s},
        {"GET", "https://hs.example/_matrix/client/v1/media/download/hs.example/abc", 90s},
        // Key backup: all keys of a version, one room, one session; only GET.
        {"GET", "https://hs.example/_matrix/client/v3/room_keys/keys?version=1", 120s},
        {"GET", "https://hs.example/_matrix/client/v3/room_keys/keys/?version=1", 120s},
        {"GET", "https://hs.example/_matrix/client/v3/room_keys/keys/!room:hs.example?version=1", 45s},
        {"GET", "https://hs.example/_matrix/client/v3/room_keys/keys/!room:hs.example/sess?version=1", 18s},
        {"PUT", "https://hs.example/_matrix/client/v3/room_keys/keys?version=1", 18s},
        {"PUT", "https://hs.example/_matrix/client/v3/room_keys/keys/!room:hs.example", 18s},
        // Small fire-and-forget calls.
        {"PUT", "https://hs.example/_matrix/client/v3/rooms/!r:hs/typing/@kilo:hs", 8s},
        {"POST", "https://hs.example/_matrix/client/v3/rooms/!r:hs/read_markers", 8s},
        {"POST", "https://hs.example/_matrix/client/v3/rooms/!r:hs/receipt/m.read/$e", 8s},
        {"PUT", "https://hs.example/_matrix/client/v3/presence/@kilo:hs/status", 8s},
        {"GET", "https://hs.example/_matrix/client/v3/capabilities", 18s},
        // Only the path counts, never the host or scheme.
        {"GET", "http://sync.example:8008/_matrix/client/v3/profile/@kilo:hs", 18s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.url);
        EXPECT_EQ(LocalHttpInterceptor::resolveRequestTimeout(QUrl(QString::fromUtf8(c.url)), c.method), c.expected);
    }
}

// Sharing the .well-known prefix is not enough: the openid document is refused, as is an ordinary
// Matrix endpoint.
TEST(LocalHttpInterceptorRulesTest, DiscoveryProbeIsTheWellKnownPath)
{
    EXPECT_TRUE(LocalHttpInterceptor::isExpectedDiscoveryProbe(QUrl("https://hs.example/.well-known/matrix/client")));
    EXPECT_TRUE(LocalHttpInterceptor::isExpectedDiscoveryProbe(QUrl("https://hs.example/.well-known/matrix/server")));
    EXPECT_FALSE(LocalHttpInterceptor::isExpectedDiscoveryProbe(QUrl("https://hs.example/.well-known/openid")));
    EXPECT_FALSE(LocalHttpInterceptor::isExpectedDiscoveryProbe(QUrl("https://hs.example/_matrix/client/versions")));
}

TEST(LocalHttpInterceptorRulesTest, TransientFailuresAreThoseOfTheConnection)
{
    struct Case {
        const char* name;
        std::exception_ptr error;
        bool transient;
    };
    // An HttpError is judged by its kind, so a 503 is not transient: the server was reached. Other
    // exceptions are judged by their text, which is why a failed host lookup counts and a format
    // error does not, though both are runtime_error.
    const Case cases[] = {
        {"no answer", std::make_exception_ptr(HttpError(HttpError::Kind::Network, "Host hs.example not found")), true},
        {"time-out", std::make_exception_ptr(HttpError(HttpError::Kind::TimedOut, "HTTP request timed out after 8ms")),
         true},
        {"aborted", std::make_exception_ptr(HttpError(HttpError::Kind::Cancelled, "cancelled")), true},
        {"server answer", std::make_exception_ptr(HttpError(HttpError::Kind::Status, "HTTP 503", 503)), false},
        {"reset", std::make_exception_ptr(std::runtime_error("SocketException: Connection reset by peer")), true},
        {"dns text", std::make_exception_ptr(std::runtime_error("Failed host lookup: 'hs.example'")), true},
        {"browser", std::make_exception_ptr(std::runtime_error("XMLHttpRequest error.")), true},
        {"stalled", std::make_exception_ptr(std::runtime_error("TimeoutException: stalled")), true},
        {"bad data", std::make_exception_ptr(std::runtime_error("FormatException: unexpected end")), false},
        {"owner gone", std::make_exception_ptr(BackupOwnerInactive()), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Rethrowing and catching by reference keeps the dynamic type, which the function
            // needs to tell an HttpError from other exceptions.
            std::rethrow_exception(c.error);
        } catch (const std::exception& error) {
            EXPECT_EQ(LocalHttpInterceptor::isTransientNetworkFailure(error), c.transient);
        }
    }
}

} // namespace
} // namespace tessaly::core
