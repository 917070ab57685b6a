#include "platform/http/loopback_http_listener.h"

#include "core/services/guarded_zone.h"
#include "tests/features/auth/loopback_probe.h"
#include "tests/support/await_task.h"

#include <QCoroAbstractSocket>
#include <QHostAddress>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace tessaly::platform::http {
namespace {

using testing::awaitTask;

TEST(LoopbackHttpListenerTest, ServesEachRequestWithItsOwnAnswerOnTheLoopbackAddress)
{
    LoopbackHttpListener listener;
    ASSERT_TRUE(listener.listen()) << listener.errorString().toStdString();
    ASSERT_GT(listener.port(), 0);
    QStringList seen;
    QObject::connect(&listener, &LoopbackHttpListener::requestReceived, [&](LoopbackHttpExchange* exchange) {
        seen.append(exchange->path() + QLatin1Char('|') + exchange->queryValue(QStringLiteral("q")).value_or("-"));
        core::spawn(exchange->respond(exchange->path() == QStringLiteral("/a") ? 200 : 404, "text/plain",
                                      {{"x-seen", exchange->method()}}, exchange->path().toUtf8()));
    });
    QUrl a(QStringLiteral("http://127.0.0.1/a?q=a%26b+c"));
    a.setPort(listener.port());
    QUrl b = a;
    b.setPath(QStringLiteral("/b"));
    b.setQuery(QString());
    const auto first = awaitTask(testing::probe(a));
    const auto second = awaitTask(testing::probe(b));
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, "/a");
    EXPECT_EQ(first.headers.value("x-seen"), "GET");
    EXPECT_EQ(first.headers.value("content-length"), "2");
    EXPECT_EQ(second.status, 404);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("/a|a&b c"), QStringLiteral("/b|-")}));
}

TEST(LoopbackHttpListenerTest, APortInUseCannotBeBound)
{
    LoopbackHttpListener first;
    ASSERT_TRUE(first.listen());
    LoopbackHttpListener second;
    EXPECT_FALSE(second.listen(first.port()));
    EXPECT_FALSE(second.errorString().isEmpty());
}

TEST(LoopbackHttpListenerTest, ClosingDropsOpenConnectionsAndRefusesNewOnes)
{
    LoopbackHttpListener listener;
    ASSERT_TRUE(listener.listen());
    const quint16 port = listener.port();
    int received = 0;
    QObject::connect(&listener, &LoopbackHttpListener::requestReceived, [&](LoopbackHttpExchange*) {
        ++received;
        listener.close();
    });
    QUrl url(QStringLiteral("http://127.0.0.1/x"));
    url.setPort(port);
    const auto reply = awaitTask(testing::probe(url));
    EXPECT_EQ(received, 1);
    EXPECT_EQ(reply.status, 0) << "dropped without an answer";
    EXPECT_TRUE(testing::connectionRefused(port));
}

} // namespace
} // namespace tessaly::platform::http
