#include "platform/http/cancel_token.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "stub_http_server.h"
#include "await_value.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace tessaly::platform::http {
namespace {

using testing::StubHttpServer;
using testing::StubRequest;
using testing::StubResponse;
using tessaly::testing::awaitValue;

HttpError::Kind failureKind(HttpClient& client, HttpRequest request)
{
    try {
        awaitValue(client.send(std::move(request)));
    } catch (const HttpError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "the request succeeded";
    return HttpError::Kind::Network;
}

TEST(HttpClientTest, SendsMethodHeadersAndBodyAndReturnsTheAnswer)
{
    StubHttpServer server([](const StubRequest&) { return StubResponse{200, R"({"ok":true})"}; });
    HttpClient client;
    HttpRequest request{"PUT", server.url().resolved(QUrl("/a/b%2Fc?x=1"))};
    request.header("Authorization", "Bearer abc").header("Content-Type", "application/json");
    request.body = R"({"k":"v"})";

    const HttpResponse response = awaitValue(client.send(request));

    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, R"({"ok":true})");
    ASSERT_EQ(server.requests().size(), 1);
    const StubRequest& seen = server.requests().first();
    EXPECT_EQ(seen.method, "PUT");
    EXPECT_EQ(seen.target, "/a/b%2Fc?x=1");
    EXPECT_EQ(seen.headers.value("authorization"), "Bearer abc");
    EXPECT_EQ(seen.body, R"({"k":"v"})");
}

TEST(HttpClientTest, ErrorStatusCarriesStatusAndBody)
{
    StubHttpServer server([](const StubRequest&) { return StubResponse{404, R"({"errcode":"M_NOT_FOUND"})"}; });
    HttpClient client;
    try {
        awaitValue(client.send({"GET", server.url()}));
        FAIL() << "a 404 was reported as success";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::Status);
        EXPECT_EQ(error.status(), 404);
        EXPECT_EQ(error.body(), R"({"errcode":"M_NOT_FOUND"})");
    }
}

TEST(HttpClientTest, UnansweredRequestTimesOut)
{
    StubHttpServer server([](const StubRequest&) { return std::optional<StubResponse>(); });
    HttpClient client;
    HttpRequest request{"GET", server.url()};
    request.timeout = std::chrono::milliseconds(100);
    EXPECT_EQ(failureKind(client, request), HttpError::Kind::TimedOut);
}

TEST(HttpClientTest, CancelAbortsARunningRequest)
{
    StubHttpServer server([](const StubRequest&) { return std::optional<StubResponse>(); });
    HttpClient client;
    HttpRequest request{"GET", server.url()};
    request.cancel = std::make_shared<CancelToken>();
    QObject::connect(&server, &StubHttpServer::requestReceived, request.cancel.get(), &CancelToken::cancel);
    EXPECT_EQ(failureKind(client, request), HttpError::Kind::Cancelled);
}

TEST(HttpClientTest, ConnectionRefusedIsANetworkError)
{
    quint16 closedPort = 0;
    {
        StubHttpServer server([](const StubRequest&) { return StubResponse{}; });
        closedPort = static_cast<quint16>(server.url().port());
    }
    HttpClient client;
    QUrl url("http://127.0.0.1/");
    url.setPort(closedPort);
    EXPECT_EQ(failureKind(client, {"GET", url}), HttpError::Kind::Network);
}

} // namespace
} // namespace tessaly::platform::http
