#include "features/auth/logic/desktop_sso_loopback.h"

#include "tests/features/auth/loopback_probe.h"
#include "tests/support/await_task.h"

#include <QCoroAbstractSocket>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <stdexcept>

namespace tessaly::features::auth {
namespace {

using testing::awaitTask;
using testing::probe;
using testing::ProbeReply;

// Replies are compared with these pages byte for byte, so a change to the served HTML, even in its
// spacing, has to be made here as well.
const QByteArray kSuccessPage =
    QStringLiteral("<!DOCTYPE html><html lang=\"vi\"><head><meta charset=\"utf-8\"><title>Tessaly@Orvex</title></head>"
                   "<body style=\"font-family:system-ui,sans-serif;max-width:32rem;margin:15vh auto;padding:0 1.5rem;"
                   "line-height:1.6\"><h1 style=\"font-size:1.4rem\">Đăng nhập xong</h1><p>Bạn có thể đóng tab này và "
                   "quay lại ứng dụng Tessaly@Orvex.</p></body></html>")
        .toUtf8();
// The same page answers a wrong path, a bad state or token and a late callback; only the status
// code tells these cases apart.
const QByteArray kFailurePage =
    QStringLiteral("<!DOCTYPE html><html lang=\"vi\"><head><meta charset=\"utf-8\"><title>Tessaly@Orvex</title></head>"
                   "<body style=\"font-family:system-ui,sans-serif;max-width:32rem;margin:15vh auto;padding:0 1.5rem;"
                   "line-height:1.6\"><h1 style=\"font-size:1.4rem\">Liên kết đăng nhập không hợp lệ</h1><p>Hãy quay "
                   "lại ứng dụng và bấm Đăng nhập với Orvex SSO để thử lại.</p></body></html>")
        .toUtf8();

// A loopback whose browser is a recorder: it answers as told and keeps every URL it was asked to open.
class DesktopSsoLoopbackTest : public ::testing::Test {
protected:
    // Both lambdas capture the fixture, so a loopback must not outlive its test. The default of
    // 300 seconds keeps the timeout out of tests that end their flow in another way.
    std::unique_ptr<DesktopSsoLoopback> make(std::chrono::milliseconds timeout = std::chrono::seconds(300))
    {
        return std::make_unique<DesktopSsoLoopback>(
            [this](const QUrl& callback) {
                callbacks_.append(callback);
                if (builderThrows_)
                    throw std::runtime_error("no homeserver");
                // The whole callback is percent-encoded so that its own "?" and "=" stay inside
                // redirectUrl: "/sso-callback?state=x" travels as "%2Fsso-callback%3Fstate%3Dx".
                return QUrl(QStringLiteral("https://hs.example/_matrix/client/v3/login/sso/redirect?redirectUrl=")
                            + QString::fromUtf8(QUrl::toPercentEncoding(callback.toString())));
            },
            [this](QUrl url) -> QCoro::Task<bool> {
                // Recorded before the throw and the answer, so a failed opening counts in opened_
                // just like a successful one.
                opened_.append(url);
                // Thrown inside a coroutine, this reaches the loopback when it awaits the task,
                // not at the call of the opener.
                if (openerThrows_)
                    throw std::runtime_error("no browser");
                co_return openerAnswer_;
            },
            timeout);
    }

    static QString stateOf(const QUrl& callback) { return QUrlQuery(callback).queryItemValue(QStringLiteral("state")); }

    // Scheme, host and port stay those of the callback, so the altered request still reaches the
    // same listener.
    static QUrl withQuery(const QUrl& callback, const QString& path, const QString& query)
    {
        QUrl url = callback;
        url.setPath(path);
        url.setQuery(query);
        return url;
    }

    // Both lists are in order of the calls. GoogleTest builds a new fixture for each test, so
    // lists and flags start from these values every time.
    QList<QUrl> callbacks_;
    QList<QUrl> opened_;
    bool openerAnswer_ = true;
    bool openerThrows_ = false;
    bool builderThrows_ = false;
};

// Both flows run at the same time, because two listeners can only be shown to have separate ports
// while both are still bound.
TEST_F(DesktopSsoLoopbackTest, TheCallbackIsTheLoopbackAddressWithA22CharacterUrlSafeState)
{
    auto first = make();
    // The task starts running at the call and not at the await, so the builder and the opener have
    // already been called when start() returns. That is why the lists can be read below without
    // turning the event loop.
    auto firstRun = first->start();
    auto second = make();
    auto secondRun = second->start();
    ASSERT_EQ(callbacks_.size(), 2);
    for (const QUrl& callback : callbacks_) {
        EXPECT_EQ(callback.scheme(), QStringLiteral("http"));
        EXPECT_EQ(callback.host(), QStringLiteral("127.0.0.1"));
        EXPECT_GT(callback.port(), 0);
        EXPECT_EQ(callback.path(), QStringLiteral("/sso-callback"));
        // The state is the only parameter; the login token is added to the query by whoever
        // delivers the callback.
        EXPECT_EQ(QUrlQuery(callback).queryItems().size(), 1);
        // 22 characters is what 16 bytes take in base64url without padding: 128 bits at 6 bits
        // each need 21.3 characters, rounded up.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{22}$")).match(stateOf(callback)).hasMatch())
            << stateOf(callback).toStdString();
    }
    EXPECT_NE(stateOf(callbacks_[0]), stateOf(callbacks_[1]));
    EXPECT_NE(callbacks_[0].port(), callbacks_[1].port());
    // The browser is sent to what the builder made of the callback.
    ASSERT_EQ(opened_.size(), 2);
    EXPECT_TRUE(opened_[0].toString().startsWith(QStringLiteral("https://hs.example/")));
    EXPECT_EQ(QUrlQuery(opened_[0]).queryItemValue(QStringLiteral("redirectUrl"), QUrl::FullyDecoded),
              callbacks_[0].toString());
    // Cancelling comes before the await; otherwise awaitTask() would have to sit through the 300
    // second timeout.
    first->cancel();
    second->cancel();
    EXPECT_EQ(awaitTask(std::move(firstRun)), DesktopSsoResult::cancelled);
    EXPECT_EQ(awaitTask(std::move(secondRun)), DesktopSsoResult::cancelled);
}

// One request that the listener must turn down. The query is a template because the state is not
// known until the flow has started.
struct Refusal {
    const char* name;
    QString path;
    QString query;  // "STATE" stands for the flow's state
    // 404 when the path is not exactly the callback path, 400 when the path is right but the state
    // or the token is not.
    int status;
};

// One flow takes all the refusals in turn and then a valid callback, which shows that no refusal
// uses up the flow or alters its state.
TEST_F(DesktopSsoLoopbackTest, WrongRequestsGetTheFailurePageAndTheFlowGoesOnToAValidCallback)
{
    const QList<Refusal> refusals{
        {"root", QStringLiteral("/"), QStringLiteral("state=STATE&loginToken=t"), 404},
        {"trailing slash", QStringLiteral("/sso-callback/"), QStringLiteral("state=STATE&loginToken=t"), 404},
        {"other case", QStringLiteral("/SSO-callback"), QStringLiteral("state=STATE&loginToken=t"), 404},
        {"added segment", QStringLiteral("/sso-callback/x"), QStringLiteral("state=STATE&loginToken=t"), 404},
        {"no state", QStringLiteral("/sso-callback"), QStringLiteral("loginToken=t"), 400},
        {"short state", QStringLiteral("/sso-callback"), QStringLiteral("state=abc&loginToken=t"), 400},
        {"one character changed", QStringLiteral("/sso-callback"), QStringLiteral("state=CHANGED&loginToken=t"), 400},
        {"no token", QStringLiteral("/sso-callback"), QStringLiteral("state=STATE"), 400},
        {"empty token", QStringLiteral("/sso-callback"), QStringLiteral("state=STATE&loginToken="), 400},
    };
    auto loopback = make();
    auto run = loopback->start();
    const QUrl callback = *loopback->callbackUri();
    const QString state = stateOf(callback);
    QString changed = state;
    // Swaps one character for another of the same alphabet: "A" becomes "B" and anything else
    // becomes "A". The result has the right length and form yet always differs, so only a
    // comparison of the full value can refuse it.
    changed[5] = changed[5] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    for (const Refusal& refusal : refusals) {
        QString query = refusal.query;
        // The replacement is case-sensitive, so the parameter name "state" survives while the
        // upper-case placeholder is filled in.
        query.replace(QStringLiteral("CHANGED"), changed).replace(QStringLiteral("STATE"), state);
        const ProbeReply reply = awaitTask(probe(withQuery(callback, refusal.path, query)));
        EXPECT_EQ(reply.status, refusal.status) << refusal.name;
        EXPECT_EQ(reply.body, kFailurePage) << refusal.name;
    }
    EXPECT_TRUE(loopback->callbackUri().has_value()) << "refusals do not end the flow";

    // Blanks around the token are the token's own: "+" and "%20" both decode to one.
    const ProbeReply valid =
        awaitTask(probe(withQuery(callback, QStringLiteral("/sso-callback"),
                                  QStringLiteral("state=") + state + QStringLiteral("&loginToken=+slt_%2Fab%20"))));
    EXPECT_EQ(valid.status, 200);
    EXPECT_EQ(valid.body, kSuccessPage);
    // The address of this page carries the login token: no-store keeps the response out of caches,
    // and no-referrer keeps the address out of the Referer header.
    EXPECT_EQ(valid.headers.value("content-type"), "text/html; charset=utf-8");
    EXPECT_EQ(valid.headers.value("cache-control"), "no-store");
    EXPECT_EQ(valid.headers.value("referrer-policy"), "no-referrer");
    EXPECT_EQ(valid.headers.value("connection"), "close");
    // "+slt_%2Fab%20" is decoded once and not trimmed: "+" gives a blank, "%2F" a slash and "%20"
    // the last blank.
    EXPECT_EQ(awaitTask(std::move(run)), DesktopSsoResult::success(QStringLiteral(" slt_/ab ")));
    EXPECT_TRUE(testing::connectionRefused(quint16(callback.port())));
}

// Which of two simultaneous callbacks is read first is not fixed, so the test accepts either
// winner and requires that the other one gets 410 and leaves the result alone.
TEST_F(DesktopSsoLoopbackTest, ARequestAfterTheValidCallbackGets410)
{
    auto loopback = make();
    auto run = loopback->start();
    const QUrl callback = *loopback->callbackUri();
    QUrl first = callback;
    first.setQuery(callback.query() + QStringLiteral("&loginToken=first"));
    QUrl second = callback;
    second.setQuery(callback.query() + QStringLiteral("&loginToken=second"));

    // Both requests are on the wire before the listener reads either.
    auto send = [](QUrl a, QUrl b) -> QCoro::Task<QList<ProbeReply>> {
        QTcpSocket one;
        QTcpSocket two;
        QByteArray rawOne;
        QByteArray rawTwo;
        QObject::connect(&one, &QTcpSocket::readyRead, &one, [&] { rawOne += one.readAll(); });
        QObject::connect(&two, &QTcpSocket::readyRead, &two, [&] { rawTwo += two.readAll(); });
        // Both connections are made before anything is written, because connecting turns the event
        // loop and an early request could be answered meanwhile.
        const bool oneConnected = co_await qCoro(one).connectToHost(QHostAddress::LocalHost, quint16(a.port()));
        const bool twoConnected = co_await qCoro(two).connectToHost(QHostAddress::LocalHost, quint16(b.port()));
        if (!oneConnected || !twoConnected)
            co_return QList<ProbeReply>{};
        // There is no co_await between the two writes, so the event loop cannot turn after the
        // first request and before the second is queued.
        one.write(testing::probeRequest(a));
        two.write(testing::probeRequest(b));
        // The listener closes the connection after its reply, so the disconnect marks the end of
        // the response; five seconds bound the wait.
        co_await qCoro(one).waitForDisconnected(std::chrono::seconds(5));
        co_await qCoro(two).waitForDisconnected(std::chrono::seconds(5));
        // Takes what is still in the buffer after the last readyRead, so that parseReply() sees
        // the whole response.
        rawOne += one.readAll();
        rawTwo += two.readAll();
        co_return QList<ProbeReply>{testing::parseReply(rawOne), testing::parseReply(rawTwo)};
    };
    std::function<QCoro::Task<QList<ProbeReply>>(QUrl, QUrl)> sender = send;
    const QList<ProbeReply> replies = awaitTask(sender(first, second));
    ASSERT_EQ(replies.size(), 2);
    // If neither reply is 200 this picks index 1, and the next check then fails with the status
    // that did arrive.
    const int winner = replies[0].status == 200 ? 0 : 1;
    EXPECT_EQ(replies[winner].status, 200);
    EXPECT_EQ(replies[1 - winner].status, 410);
    EXPECT_EQ(replies[1 - winner].body, kFailurePage);
    const DesktopSsoResult result = awaitTask(std::move(run));
    EXPECT_EQ(result, DesktopSsoResult::success(winner == 0 ? QStringLiteral("first") : QStringLiteral("second")));
}

TEST_F(DesktopSsoLoopbackTest, WithoutACallbackTheFlowTimesOutAndThePortIsClosed)
{
    auto loopback = make(std::chrono::milliseconds(50));
    auto run = loopback->start();
    // Kept now, because callbackUri() is empty once the flow has ended and the port is still
    // needed for the check that it is closed.
    const auto port = quint16(loopback->callbackUri()->port());
    EXPECT_EQ(awaitTask(std::move(run)), DesktopSsoResult::timedOut);
    EXPECT_FALSE(loopback->callbackUri().has_value());
    EXPECT_TRUE(testing::connectionRefused(port));
    EXPECT_FALSE(awaitTask(loopback->reopenBrowser()));
    EXPECT_EQ(opened_.size(), 1) << "an ended flow opens nothing";
}

// A way for the launch to fail. The last number is how often the opener is reached: once if the
// URL was built, not at all if the builder threw first.
struct BrokenStart {
    const char* name;
    bool openerAnswer;
    bool openerThrows;
    bool builderThrows;
    int opened;
};

TEST_F(DesktopSsoLoopbackTest, ABrowserThatCannotOpenOrAUrlThatCannotBeBuiltEndsWithBrowserFailed)
{
    for (const BrokenStart& broken : {BrokenStart{"opener answers false", false, false, false, 1},
                                      BrokenStart{"opener throws", true, true, false, 1},
                                      BrokenStart{"builder throws", true, false, true, 0}}) {
        // The count is checked for each case, so openings from the case before must not add up.
        opened_.clear();
        openerAnswer_ = broken.openerAnswer;
        openerThrows_ = broken.openerThrows;
        builderThrows_ = broken.builderThrows;
        auto loopback = make();
        auto run = loopback->start();
        // Checked before the task is awaited: the failure already ended the flow within start(),
        // and no address is left to call.
        EXPECT_FALSE(loopback->callbackUri().has_value()) << broken.name;
        EXPECT_EQ(awaitTask(std::move(run)), DesktopSsoResult::browserFailed) << broken.name;
        EXPECT_EQ(opened_.size(), broken.opened) << broken.name;
    }
}

// The refused second start must leave the running flow untouched, with the same callback, the same
// SSO URL and a result of its own.
TEST_F(DesktopSsoLoopbackTest, ASecondStartFailsAndTheFirstFlowGoesOn)
{
    auto loopback = make();
    loopback->cancel();  // before start: nothing to end
    auto run = loopback->start();
    ASSERT_TRUE(loopback->callbackUri().has_value());
    try {
        awaitTask(loopback->start());
        ADD_FAILURE() << "the second start must fail";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "DesktopSsoLoopback runs a single flow; create a new instance to retry.");
    }
    EXPECT_TRUE(loopback->callbackUri().has_value());
    EXPECT_TRUE(awaitTask(loopback->reopenBrowser()));
    // One opening from the first start() and one from reopenBrowser(); the refused start added
    // none.
    ASSERT_EQ(opened_.size(), 2);
    EXPECT_EQ(opened_[1], opened_[0]) << "the same SSO URL again";
    openerAnswer_ = false;
    EXPECT_FALSE(awaitTask(loopback->reopenBrowser())) << "the opener's answer is passed on";
    loopback->cancel();
    // The failed reopening just before did not end the flow; otherwise the result would be
    // browserFailed here.
    EXPECT_EQ(awaitTask(std::move(run)), DesktopSsoResult::cancelled);
}

} // namespace
} // namespace tessaly::features::auth
