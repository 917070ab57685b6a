/*
 * Runs the real HttpClient against a loopback StubHttpServer whose handler scripts the answer,
 * then checks the HttpResponse or the HttpError that comes back. Client and server share the
 * test's thread, so the server gets its turn only while a task or signal is being awaited. Tests
 * of failures go through failure() or failureKind(), and those that expect an abort also wait for
 * the server to see the connection close.
 */
#include "platform/http/cancel_token.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "stub_http_server.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"
#include "tests/support/span_mark.h"

#include <QBuffer>
#include <QTimer>
#include <gtest/gtest.h>

namespace tessaly::platform::http {
namespace {

using testing::StubHttpServer;
using testing::StubRequest;
using testing::StubResponse;
using tessaly::testing::awaitTask;
using tessaly::testing::nextEmission;
using namespace std::chrono_literals;

// Sends a request that has to fail and hands back a copy of its HttpError for closer checks. An
// unexpected success is recorded as a test failure before the placeholder is returned, so even a
// test that expects Network cannot pass by it. Exceptions of other types go through to the test.
HttpError failure(HttpClient& client, HttpRequest request)
{
    try {
        awaitTask(client.send(std::move(request)));
    } catch (const HttpError& error) {
        return error;
    }
    ADD_FAILURE() << "the request succeeded";
    return HttpError(HttpError::Kind::Network, "no failure");
}

HttpError::Kind failureKind(HttpClient& client, HttpRequest request)
{
    return failure(client, std::move(request)).kind();
}

// Waits until the server has seen every connection go.
void expectConnectionsClosed(StubHttpServer& server)
{
    // The server lowers its count before it emits connectionClosed, so the count is current after
    // each wait. Checking it first matters when the connection went before this call: no further
    // signal would come. A failed wait leaves only this helper, and the calling test carries on.
    while (server.openConnections() > 0)
        ASSERT_TRUE(awaitTask(nextEmission(&server, &StubHttpServer::connectionClosed)));
}

TEST(HttpClientTest, SendsMethodHeadersAndBodyAndReturnsTheAnswer)
{
    StubHttpServer server([](const StubRequest&) { return StubResponse{200, R"({"ok":true})"}; });
    HttpClient client;
    HttpRequest request{"PUT", server.url().resolved(QUrl("/a/b%2Fc?x=1"))};
    request.header("Authorization", "Bearer abc").header("Content-Type", "application/json");
    request.body = R"({"k":"v"})";

    const HttpResponse response = awaitTask(client.send(request));

    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, R"({"ok":true})");
    ASSERT_EQ(server.requests().size(), 1);
    const StubRequest& seen = server.requests().first();
    EXPECT_EQ(seen.method, "PUT");
    // The encoded slash must survive: decoded to /a/b/c it would name another resource.
    EXPECT_EQ(seen.target, "/a/b%2Fc?x=1");
    // The stub stores header names in lower case, whatever the client sent.
    EXPECT_EQ(seen.headers.value("authorization"), "Bearer abc");
    EXPECT_EQ(seen.body, R"({"k":"v"})");
}

TEST(HttpClientTest, ErrorStatusCarriesStatusAndBody)
{
    StubHttpServer server([](const StubRequest&) { return StubResponse{404, R"({"errcode":"M_NOT_FOUND"})"}; });
    HttpClient client;
    try {
        awaitTask(client.send({"GET", server.url()}));
        FAIL() << "a 404 was reported as success";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::Status);
        EXPECT_EQ(error.status(), 404);
        EXPECT_EQ(error.body(), R"({"errcode":"M_NOT_FOUND"})");
    }
}

TEST(HttpClientTest, AnswerHeadersCanBeReadInAnyCase)
{
    StubResponse limited{429, R"({"errcode":"M_LIMIT_EXCEEDED"})"};
    limited.headers = {{"Retry-After", "7"}};
    StubResponse ok{200, "{}"};
    ok.headers = {{"X-Trace", "abc"}};
    // The answers are captured by reference, so they are declared before the server and outlive
    // it.
    StubHttpServer server([&](const StubRequest& request) { return request.target == "/limited" ? limited : ok; });
    HttpClient client;

    const HttpRequest plain{"GET", server.url().resolved(QUrl("/ok"))};
    const HttpResponse response = awaitTask(client.send(plain));
    EXPECT_EQ(response.header("x-trace"), QByteArray("abc"));
    EXPECT_EQ(response.header("X-TRACE"), QByteArray("abc"));
    EXPECT_EQ(response.header("retry-after"), std::nullopt);

    const HttpError error = failure(client, {"GET", server.url().resolved(QUrl("/limited"))});
    EXPECT_EQ(error.status(), 429);
    EXPECT_EQ(error.header("retry-after"), QByteArray("7"));
}

TEST(HttpClientTest, UnansweredRequestTimesOutAndIsAborted)
{
    StubHttpServer server([](const StubRequest&) { return std::optional<StubResponse>(); });
    HttpClient client;
    HttpRequest request{"GET", server.url()};
    request.timeout = 100ms;
    const HttpError error = failure(client, request);
    EXPECT_EQ(error.kind(), HttpError::Kind::TimedOut);
    EXPECT_STREQ(error.what(), "HTTP request timed out after 100ms");
    // The stub does not close an unanswered connection itself, so the count reaches zero only once
    // the client lets go.
    expectConnectionsClosed(server);
}

TEST(HttpClientTest, StalledBodyIsCutOffAndTheConnectionAborted)
{
    StubResponse stalled{200, QByteArray(64, 'x')};
    // The head promises 64 bytes and 10 arrive, so the time-out strikes after the answer has
    // begun. That is why the message speaks of a stalled stream and not of an unanswered request.
    stalled.stopAfter = 10;
    StubHttpServer server([&](const StubRequest&) { return stalled; });
    HttpClient client;
    HttpRequest request{"GET", server.url()};
    request.timeout = 200ms;

    const HttpError error = failure(client, request);

    EXPECT_EQ(error.kind(), HttpError::Kind::TimedOut);
    EXPECT_STREQ(error.what(), "HTTP response stream stalled for 200ms");
    expectConnectionsClosed(server);
}

TEST(HttpClientTest, BodyThatKeepsMovingMayTakeLongerThanTheTimeOut)
{
    // Pieces far apart against the time-out, so a loaded machine that delays one
    // never stalls the stream, and enough of them to outlast the time-out.
    StubResponse trickle{200, "0123456789abcdefghijklmnopqrstuvwxyzABCD"};
    // 40 bytes in pieces of 4 make ten pieces with nine gaps of 250ms, at least 2.25s in all
    // against a time-out of 2s. Each gap is an eighth of the time-out. Changing the body, the
    // piece size or the delay must keep both relations.
    trickle.chunkSize = 4;
    trickle.chunkDelay = 250ms;
    StubHttpServer server([&](const StubRequest&) { return trickle; });
    HttpClient client;
    HttpRequest request{"GET", server.url()};
    request.timeout = 2s;
    const tessaly::testing::SpanMark timeoutSpan(2s);

    const HttpResponse response = awaitTask(client.send(request));

    EXPECT_EQ(response.body, trickle.body);
    EXPECT_TRUE(timeoutSpan.passed()) << "the body came faster than the time-out; the test proves nothing";
}

TEST(HttpClientTest, BodyCutOffByTheServerIsANetworkErrorNotAnAnswer)
{
    StubResponse cut{200, QByteArray(64, 'x')};
    cut.stopAfter = 10;
    // The close comes after 10 of the 64 declared bytes. Without an error the caller would take
    // the short body for a complete one.
    cut.closeWhenStopped = true;
    StubHttpServer server([&](const StubRequest&) { return cut; });
    HttpClient client;
    EXPECT_EQ(failureKind(client, {"GET", server.url()}), HttpError::Kind::Network);
}

// Opens like any device but answers each read and write with -1, the error result of QIODevice, so
// the first piece of body already fails to be stored.
class RefusingSink final : public QIODevice {
protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override { return -1; }
};

TEST(HttpClientTest, ASinkGetsTheBodyOfASuccessAsItArrives)
{
    StubResponse streamed{200, "0123456789abcdefghij"};
    // 20 bytes in pieces of 4 reach the client as several writes, so the sink has to collect them
    // in order.
    streamed.chunkSize = 4;
    streamed.chunkDelay = 5ms;
    const StubResponse missing{404, R"({"errcode":"M_NOT_FOUND"})"};
    StubHttpServer server([&](const StubRequest& request) { return request.target == "/file" ? streamed : missing; });
    HttpClient client;
    QBuffer sink;
    ASSERT_TRUE(sink.open(QIODevice::WriteOnly));
    HttpRequest request{"GET", server.url().resolved(QUrl("/file"))};
    request.bodySink = &sink;

    const HttpResponse response = awaitTask(client.send(request));
    // The body went to the sink and is not kept a second time in the response.
    EXPECT_TRUE(response.body.isEmpty());
    EXPECT_EQ(sink.data(), streamed.body);

    // An error's body stays with the error.
    request.url = server.url().resolved(QUrl("/missing"));
    EXPECT_EQ(failure(client, request).body(), missing.body);
    // The request still carried the sink, so unchanged contents show that the 404 body was not
    // appended to the downloaded file.
    EXPECT_EQ(sink.data(), streamed.body);

    // A sink that takes nothing, as a full disk, ends the request.
    RefusingSink full;
    ASSERT_TRUE(full.open(QIODevice::WriteOnly));
    request.url = server.url().resolved(QUrl("/file"));
    request.bodySink = &full;
    // The connection itself was fine, so the failure must not be reported as Network.
    EXPECT_EQ(failureKind(client, request), HttpError::Kind::Cancelled);
}

TEST(HttpClientTest, ABodyOverTheLimitEndsTheRequestWhetherDeclaredOrNot)
{
    // The limit is inclusive: 16 bytes pass and 17 do not. With a declared length the excess can
    // be known from the head. Without one, 17 bytes come as 4, 4, 4, 4 and 1, and only the last
    // piece crosses the limit.
    const struct {
        const char* name;
        qsizetype size;
        bool declared;
        bool fits;
    } cases[] = {
        {"declared, at the limit", 16, true, true},
        {"declared, one byte over", 17, true, false},
        {"undeclared, at the limit", 16, false, true},
        {"undeclared, one byte over", 17, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StubResponse answer{200, QByteArray(c.size, 'x')};
        answer.declaresLength = c.declared;
        answer.chunkSize = 4;
        StubHttpServer server([&](const StubRequest&) { return answer; });
        HttpClient client;
        HttpRequest request{"GET", server.url()};
        request.maxBodyBytes = 16;
        if (c.fits) {
            EXPECT_EQ(awaitTask(client.send(request)).body, answer.body);
            continue;
        }
        const HttpError error = failure(client, request);
        EXPECT_EQ(error.kind(), HttpError::Kind::TooLarge);
        EXPECT_STREQ(error.what(), "HTTP response body over 16 bytes");
        expectConnectionsClosed(server);
    }
}

TEST(HttpClientTest, ClosedClientSendsNothing)
{
    // The handler would answer 200, so a request that slipped through would succeed and be
    // reported by failure().
    StubHttpServer server([](const StubRequest&) { return StubResponse{}; });
    HttpClient client;
    client.close();
    const HttpError error = failure(client, {"GET", server.url()});
    EXPECT_EQ(error.kind(), HttpError::Kind::Network);
    EXPECT_STREQ(error.what(), "HTTP client closed");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(HttpClientTest, CancelAbortsARunningRequest)
{
    StubHttpServer server([](const StubRequest&) { return std::optional<StubResponse>(); });
    HttpClient client;
    HttpRequest request{"GET", server.url()};
    request.cancel = std::make_shared<CancelToken>();
    // The signal comes once the server has parsed the whole request, so the cancel meets a request
    // already under way and not one still to be sent. As the handler gives no answer, no response
    // can get in first.
    QObject::connect(&server, &StubHttpServer::requestReceived, request.cancel.get(), &CancelToken::cancel);
    EXPECT_EQ(failureKind(client, request), HttpError::Kind::Cancelled);
}

TEST(HttpClientTest, ConnectionRefusedIsANetworkError)
{
    // Borrows a port the system has just handed out. The port is read while the server still
    // listens, and the end of the block destroys the server, leaving the port without a listener.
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
