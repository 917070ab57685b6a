/*
 * Runs real listeners on the loopback address and talks to them over real sockets, so both ends
 * share one event loop and the waits go through awaitTask instead of blocking. Well-formed
 * requests come from the shared probe, while sendRaw writes literal bytes for cases the probe
 * cannot express, such as a missing Host line. Both read until the connection closes and hand the
 * bytes to parseReply, so status 0 stands for a connection that brought no complete header block.
 * Slots on requestReceived play the application: they answer, record or close, and what they
 * record is compared with what the client got.
 */
#include "platform/http/loopback_http_listener.h"

#include "core/services/guarded_zone.h"
#include "tests/features/auth/loopback_probe.h"
#include "tests/support/await_task.h"

#include <QCoroAbstractSocket>
#include <QHostAddress>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tessaly::platform::http {
namespace {

using testing::awaitTask;
using testing::ProbeReply;

TEST(LoopbackHttpListenerTest, ServesEachRequestWithItsOwnAnswerOnTheLoopbackAddress)
{
    // Without a port argument listen() picks a port itself, so the tests read port() afterwards
    // and build their URLs from it.
    LoopbackHttpListener listener;
    ASSERT_TRUE(listener.listen()) << listener.errorString().toStdString();
    ASSERT_GT(listener.port(), 0);
    QStringList seen;
    // respond() returns a task and a slot cannot await, so the answer is started with core::spawn.
    // The slot echoes path and method back, which lets the client side prove that each answer
    // belongs to its own request.
    QObject::connect(&listener, &LoopbackHttpListener::requestReceived, [&](LoopbackHttpExchange* exchange) {
        seen.append(exchange->path() + QLatin1Char('|') + exchange->queryValue(QStringLiteral("q")).value_or("-"));
        core::spawn(exchange->respond(exchange->path() == QStringLiteral("/a") ? 200 : 404, "text/plain",
                                      {{"x-seen", exchange->method()}}, exchange->path().toUtf8()));
    });
    // The query checks decoding: %26 becomes an ampersand inside the value instead of splitting
    // it, and the plus becomes a space, so q arrives as "a&b c".
    QUrl a(QStringLiteral("http://127.0.0.1/a?q=a%26b+c"));
    a.setPort(listener.port());
    QUrl b = a;
    b.setPath(QStringLiteral("/b"));
    // A null query drops the question mark too, so queryValue finds nothing and the slot records
    // "-" for the second request.
    b.setQuery(QString());
    const auto first = awaitTask(testing::probe(a));
    const auto second = awaitTask(testing::probe(b));
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, "/a");
    EXPECT_EQ(first.headers.value("x-seen"), "GET");
    // The body is "/a", two bytes long.
    EXPECT_EQ(first.headers.value("content-length"), "2");
    EXPECT_EQ(second.status, 404);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("/a|a&b c"), QStringLiteral("/b|-")}));
}

TEST(LoopbackHttpListenerTest, APortInUseCannotBeBound)
{
    LoopbackHttpListener first;
    ASSERT_TRUE(first.listen());
    LoopbackHttpListener second;
    // The first listener still holds the port here; it must stay alive until this call for the
    // bind to fail.
    EXPECT_FALSE(second.listen(first.port()));
    EXPECT_FALSE(second.errorString().isEmpty());
}

TEST(LoopbackHttpListenerTest, ClosingDropsOpenConnectionsAndRefusesNewOnes)
{
    LoopbackHttpListener listener;
    ASSERT_TRUE(listener.listen());
    // Kept in a local because the slot closes the listener, and the port is still needed for the
    // last check.
    const quint16 port = listener.port();
    int received = 0;
    QObject::connect(&listener, &LoopbackHttpListener::requestReceived, [&](LoopbackHttpExchange*) {
        ++received;
        // Closes from inside the signal, while the exchange is still unanswered. This is the
        // harshest moment for close(), since the listener is in the middle of handing that
        // exchange on.
        listener.close();
    });
    QUrl url(QStringLiteral("http://127.0.0.1/x"));
    url.setPort(port);
    const auto reply = awaitTask(testing::probe(url));
    EXPECT_EQ(received, 1);
    // A failed connect would also give status 0; the received count of 1 rules that out.
    EXPECT_EQ(reply.status, 0) << "dropped without an answer";
    EXPECT_TRUE(testing::connectionRefused(port));
}

// Sends the bytes exactly as given and returns the parsed answer. The request is taken by value
// because the coroutine suspends before using it. A connect that fails within five seconds gives a
// default reply with connected false.
QCoro::Task<ProbeReply> sendRaw(quint16 port, QByteArray request)
{
    QTcpSocket socket;
    if (!co_await qCoro(socket).connectToHost(QHostAddress::LocalHost, port, QIODevice::ReadWrite,
                                              std::chrono::seconds(5)))
        co_return ProbeReply{};
    QByteArray raw;
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { raw += socket.readAll(); });
    socket.write(request);
    // The end of the answer is recognised by the server closing the connection, not by
    // Content-Length. After ten seconds the wait gives up and whatever has arrived is parsed.
    co_await qCoro(socket).waitForDisconnected(std::chrono::seconds(10));
    // Picks up bytes still buffered when the connection went down; without it the tail of an
    // answer could be lost.
    raw += socket.readAll();
    co_return testing::parseReply(raw);
}

TEST(LoopbackHttpListenerTest, OnlyAGetNamingTheListenersOwnAddressIsHandedOn)
{
    LoopbackHttpListener listener;
    ASSERT_TRUE(listener.listen());
    // The expected Host value holds the port as well as the address, which the rows with another
    // port or no port rely on.
    const QByteArray own = "127.0.0.1:" + QByteArray::number(listener.port());
    QList<QByteArray> handedOn;
    QObject::connect(&listener, &LoopbackHttpListener::requestReceived, [&](LoopbackHttpExchange* exchange) {
        handedOn.append(exchange->method());
        core::spawn(exchange->respond(200, "text/plain", {}, "ok"));
    });
    // The slot answers 200 to whatever reaches it, so a 400 or 405 in this table must come from
    // the listener itself.
    const struct {
        const char* name;
        QByteArray request;
        int status;
    } cases[] = {
        {"a GET to the own address", "GET /x HTTP/1.1\r\nHost: " + own + "\r\n\r\n", 200},
        {"the header name in another case", "GET /x HTTP/1.1\r\nhOsT: " + own + "\r\n\r\n", 200},
        {"a POST", "POST /x HTTP/1.1\r\nHost: " + own + "\r\nContent-Length: 0\r\n\r\n", 405},
        {"a HEAD", "HEAD /x HTTP/1.1\r\nHost: " + own + "\r\n\r\n", 405},
        {"a rebinding name", "GET /x HTTP/1.1\r\nHost: attacker.example:" + QByteArray::number(listener.port())
                                 + "\r\n\r\n",
         400},
        {"localhost", "GET /x HTTP/1.1\r\nHost: localhost:" + QByteArray::number(listener.port()) + "\r\n\r\n", 400},
        {"another port", "GET /x HTTP/1.1\r\nHost: 127.0.0.1:1\r\n\r\n", 400},
        {"no port", "GET /x HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 400},
        {"no Host", "GET /x HTTP/1.1\r\n\r\n", 400},
    };
    // Running count of requests that should have reached the slot. It is 2 after the first two
    // rows and stays 2 through the refused ones.
    int served = 0;
    for (const auto& c : cases) {
        const auto reply = awaitTask(sendRaw(listener.port(), c.request));
        EXPECT_EQ(reply.status, c.status) << c.name;
        served += c.status == 200;
        // Compared after every row, so a request that was refused to the client but still handed
        // on is reported under its own name.
        EXPECT_EQ(handedOn.size(), served) << c.name;
    }
}

TEST(LoopbackHttpListenerTest, DropsConnectionsThatSendNoWholeRequestAndHoldsOnlyAFewAtOnce)
{
    // Long enough that the held connections stay for the whole test.
    LoopbackHttpListener patient(nullptr, std::chrono::minutes(5));
    ASSERT_TRUE(patient.listen());
    // Sockets cannot be copied or moved, hence the pointers. They have to outlive the loop, since
    // destroying one would free its place in the listener.
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < LoopbackHttpListener::kMaxConnections; ++i) {
        held.push_back(std::make_unique<QTcpSocket>());
        held.back()->connectToHost(QHostAddress::LocalHost, patient.port());
        // A request line without the closing blank line keeps the request unfinished, so the
        // connection goes on occupying one of the kMaxConnections places.
        held.back()->write("GET /x HTTP/1.1\r\n");
        ASSERT_TRUE(awaitTask(qCoro(*held.back()).waitForConnected(std::chrono::seconds(10))));
    }
    // One more is closed at once, though a whole request would follow.
    const auto extra = awaitTask(
        sendRaw(patient.port(), "GET /x HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(patient.port()) + "\r\n\r\n"));
    EXPECT_EQ(extra.status, 0);
    // Shows that the newcomer was turned away and that no older connection was dropped to make
    // room for it.
    for (const auto& socket : held)
        EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);

    // Same listener with a limit of 100 milliseconds, so the drop of an unfinished request can be
    // seen quickly.
    LoopbackHttpListener hasty(nullptr, std::chrono::milliseconds(100));
    ASSERT_TRUE(hasty.listen());
    bool handedOn = false;
    QObject::connect(&hasty, &LoopbackHttpListener::requestReceived, [&](LoopbackHttpExchange*) { handedOn = true; });
    QTcpSocket idle;
    idle.connectToHost(QHostAddress::LocalHost, hasty.port());
    ASSERT_TRUE(awaitTask(qCoro(idle).waitForConnected(std::chrono::seconds(10))));
    // The text ends after the Host line with a single line break. The blank line that would end
    // the headers is missing, so this valid-looking request never becomes whole.
    idle.write("GET /x HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(hasty.port()) + "\r\n");
    // The wait is far longer than the limit under test, so a slow machine does not fail it.
    EXPECT_TRUE(awaitTask(qCoro(idle).waitForDisconnected(std::chrono::seconds(30))));
    EXPECT_FALSE(handedOn);
}

} // namespace
} // namespace tessaly::platform::http
