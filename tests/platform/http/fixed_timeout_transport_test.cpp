/*
 * Checks that the wrapper supplies a time-out only where the request has none, and that closing
 * reaches the transport it wraps. A RecordingTransport takes the place of the network, so the
 * assertions read the request as it came out of the wrapper.
 */
#include "platform/http/fixed_timeout_transport.h"

#include "tests/support/await_task.h"
#include "recording_transport.h"

#include <gtest/gtest.h>

namespace tessaly::platform::http {
namespace {

using tessaly::testing::awaitTask;
using tessaly::testing::RecordingTransport;
using namespace std::chrono_literals;

TEST(FixedTimeoutTransportTest, FillsInOnlyAMissingTimeOut)
{
    struct Case {
        const char* name;
        std::optional<std::chrono::milliseconds> given;
        std::chrono::milliseconds expected;
    };
    const Case cases[] = {
        {"left at the default", std::nullopt, FixedTimeoutTransport::defaultTimeout},
        {"chosen above", 180s, 180s},
        {"chosen shorter", 8s, 8s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case keeps the expected request count at one.
        auto inner = std::make_shared<RecordingTransport>();
        FixedTimeoutTransport transport(inner);
        HttpRequest request{"GET", QUrl("https://hs.example/_matrix/client/versions")};
        request.timeout = c.given;

        const HttpResponse response = awaitTask(transport.send(request));

        EXPECT_EQ(response.status, 200);
        // Stops here on a mismatch, since first() must not be called on an empty list.
        ASSERT_EQ(inner->requests().size(), 1);
        EXPECT_EQ(inner->requests().first().timeout, c.expected);
        EXPECT_EQ(inner->requests().first().url, request.url);
    }
}

TEST(FixedTimeoutTransportTest, CloseClosesTheInnerTransport)
{
    auto inner = std::make_shared<RecordingTransport>();
    FixedTimeoutTransport transport(inner, 5s);
    transport.close();
    EXPECT_TRUE(inner->isClosed());
    const HttpRequest request{"GET", QUrl("https://hs.example/")};
    // A closed RecordingTransport throws before it records or answers, so a request passed on to
    // it cannot succeed.
    EXPECT_THROW(awaitTask(transport.send(request)), HttpError);
}

} // namespace
} // namespace tessaly::platform::http
