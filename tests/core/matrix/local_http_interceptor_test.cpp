/*
 * Drives LocalHttpInterceptor over a recording transport and checks three things: what reaches the
 * transport, what the caller gets back and what the app log holds afterwards. The interceptor asks
 * the fixture through callbacks whether its owner is current and which homeserver it has, so a
 * test changes those answers by assigning a field. A test first scripts the transport, which can
 * answer, throw, hold requests or reply later, then sends and waits with awaitTask. The log is
 * shared static state, so it is cleared before each test and again inside loops that count lines
 * per row.
 */
#include "core/matrix/local_http_interceptor.h"

#include "tests/support/await_task.h"
#include "core/matrix/backup_request_outcome.h"
#include "core/matrix/verification_send_guard.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "recording_transport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <vector>

namespace tessaly::core {
namespace {

using platform::http::HttpError;
using platform::http::HttpRequest;
using platform::http::HttpResponse;
using tessaly::testing::answerWithStatus;
using tessaly::testing::awaitTask;
using tessaly::testing::RecordingTransport;
using namespace std::chrono_literals;

// Two things here arm the upload cooldown together: the M_UNKNOWN code and the text saying that a
// one-time key already exists. The body with M_BAD_JSON further down has similar text and must not
// arm it.
constexpr char duplicateOneTimeKeyBody[] =
    R"({"errcode":"M_UNKNOWN","error":"One time key signed_curve25519:AAAAAQ already exists. Old key: a; new key: b"})";

// Headers and time-out keep the defaults of HttpRequest; a test that depends on them sets them
// itself.
HttpRequest request(const char* method, const char* url, QByteArray body = {})
{
    HttpRequest r;
    r.method = method;
    r.url = QUrl(QString::fromUtf8(url));
    r.body = std::move(body);
    return r;
}

// Leaves out the line clear() itself writes.
QList<LogEntry> entriesAt(LogLevel level)
{
    QList<LogEntry> found;
    for (const LogEntry& entry : AppLogService::logs()) {
        if (entry.level() == level && entry.tag() != QStringLiteral("SYSTEM"))
            found.append(entry);
    }
    return found;
}

// Compares only the start of a message, so that variable parts such as elapsed milliseconds need
// not be known.
qsizetype countStartingWith(LogLevel level, const QString& prefix)
{
    qsizetype count = 0;
    for (const LogEntry& entry : entriesAt(level))
        count += entry.message().startsWith(prefix) ? 1 : 0;
    return count;
}

// Holds the interceptor under test together with the state its callbacks read.
class LocalHttpInterceptorTest : public ::testing::Test {
protected:
    void SetUp() override { AppLogService::clear(); }

    HttpResponse sendOk(HttpRequest r) { return awaitTask(interceptor.send(std::move(r))); }

    // Returns the exception instead of letting it escape, so that a test can check its type and
    // still go on to inspect the log. If the request succeeds, the test is marked as failed but
    // goes on, and the result is a null pointer.
    std::exception_ptr sendFailing(HttpRequest r)
    {
        try {
            awaitTask(interceptor.send(std::move(r)));
        } catch (...) {
            return std::current_exception();
        }
        ADD_FAILURE() << "the request succeeded";
        return {};
    }

    // Shared with the interceptor, so the test can script the transport and read its records while
    // the interceptor uses it.
    std::shared_ptr<RecordingTransport> inner = std::make_shared<RecordingTransport>();
    bool current = true;
    std::optional<QUrl> homeserver = QUrl("https://hs.example");
    // Must stay the last member: it is built from inner, and its callbacks read current and
    // homeserver through this. They look at the fields when called, so a change made between two
    // steps of a test takes effect at once.
    LocalHttpInterceptor interceptor{inner, [this] { return current; }, [this] { return homeserver; }};
};

TEST_F(LocalHttpInterceptorTest, OnlyTrueLoopbackHostsAreDowngradedToPlainHttp)
{
    struct Case {
        const char* url;
        bool rewritten;
    };
    // The whole 127.x.x.x range, localhost and ::1 count as loopback. A name that merely begins
    // with localhost or 127. does not, nor does the private address 10.0.2.2. The last row is
    // loopback but already plain http, so nothing is rewritten and nothing logged.
    const Case cases[] = {
        {"https://127.0.0.1:8448/_matrix/client/versions", true},
        {"https://127.9.8.7/_matrix/client/versions", true},
        {"https://localhost:8008/_matrix/client/versions", true},
        {"https://[::1]:8008/_matrix/client/versions", true},
        {"https://localhost.evil.example/_matrix/client/versions", false},
        {"https://127.attacker.net/_matrix/client/versions", false},
        {"https://10.0.2.2/_matrix/client/versions", false},
        {"http://127.0.0.1:8008/_matrix/client/versions", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        AppLogService::clear();
        const QUrl given(QString::fromUtf8(c.url));
        sendOk(request("GET", c.url));

        QUrl expected = given;
        if (c.rewritten)
            expected.setScheme(QStringLiteral("http"));
        EXPECT_EQ(inner->requests().last().url, expected);
        EXPECT_EQ(countStartingWith(LogLevel::http, QStringLiteral("🛡️ Hạ cấp giao thức sang HTTP cho local host: ")),
                  c.rewritten ? 1 : 0);
    }
}

TEST_F(LocalHttpInterceptorTest, SendsWithTheEndpointsTimeOutAndEverythingElseAsGiven)
{
    HttpRequest poll = request("GET", "https://hs.example/_matrix/client/v3/sync?since=s1&timeout=30000");
    // The caller's own 5 s must be overridden: a poll that waits 30 s on the server gets 45 s.
    poll.timeout = 5s;
    poll.header("Authorization", "Bearer token");
    HttpRequest typing = request("PUT", "https://hs.example/_matrix/client/v3/rooms/!r:hs/typing/@k:hs", R"({"typing":true})");

    sendOk(poll);
    sendOk(typing);

    ASSERT_EQ(inner->requests().size(), 2);
    EXPECT_EQ(inner->requests()[0].timeout, 45s);
    EXPECT_EQ(inner->requests()[0].headers, poll.headers);
    EXPECT_EQ(inner->requests()[1].timeout, 8s);
    EXPECT_EQ(inner->requests()[1].method, "PUT");
    EXPECT_EQ(inner->requests()[1].body, typing.body);
}

TEST_F(LocalHttpInterceptorTest, AnswersAreLoggedByStatus)
{
    struct Case {
        int status;
        const char* url;
        LogLevel level;
        const char* tag;
        const char* pattern;
    };
    // A successful sync poll goes to the matrix level with a message of its own; the other rows
    // share one format at a level chosen by status. The patterns leave the milliseconds open but
    // are anchored at both ends, so the 404 row also proves that the query ts=1 is dropped from
    // the logged address.
    const Case cases[] = {
        {503, "https://hs.example/_matrix/client/v3/capabilities", LogLevel::error, "HTTP",
         R"(^HTTP 503 \(\d+ms\): GET hs\.example/_matrix/client/v3/capabilities$)"},
        {404, "https://hs.example/_matrix/client/v3/profile/x?ts=1", LogLevel::warn, "HTTP",
         R"(^HTTP 404 \(\d+ms\): GET hs\.example/_matrix/client/v3/profile/x$)"},
        {200, "https://hs.example/_matrix/client/v3/sync?since=s1&timeout=30000", LogLevel::matrix, "MATRIX",
         R"(^Sync poll hoàn tất -> HTTP 200 \(\d+ms\)$)"},
        {200, "https://hs.example/_matrix/client/v3/capabilities", LogLevel::http, "HTTP",
         R"(^HTTP 200 \(\d+ms\): GET hs\.example/_matrix/client/v3/capabilities$)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        AppLogService::clear();
        inner->answer = answerWithStatus(c.status);
        // Statuses from 400 up reach the caller as an HttpError, lower ones as a plain response.
        if (c.status >= 400) {
            const std::exception_ptr error = sendFailing(request("GET", c.url));
            EXPECT_TRUE(holdsError<HttpError>(error)) << "the server's answer is passed on as it came";
        } else {
            EXPECT_EQ(sendOk(request("GET", c.url)).status, c.status);
        }
        const QList<LogEntry> lines = entriesAt(c.level);
        // Has to be an ASSERT, because first() on an empty list is not allowed.
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.first().tag(), c.tag);
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(c.pattern)).match(lines.first().message()).hasMatch())
            << lines.first().message().toStdString();
    }
}

TEST_F(LocalHttpInterceptorTest, BackupDownloadsLogTheFirstFiveOfAWindowThenEveryFiftieth)
{
    const auto backupLines = [] { return countStartingWith(LogLevel::http, QStringLiteral("Backup GET kind=all status=200 header_wait_ms=")); };
    // Requests 1 to 5 are logged and 6 to 30 are not. The second loop goes up to request 50, which
    // adds the sixth line. The counts hold as long as all 50 fall into one window.
    for (int i = 0; i < 30; ++i)
        sendOk(request("GET", "https://hs.example/_matrix/client/v3/room_keys/keys?version=1"));
    EXPECT_EQ(backupLines(), 5);
    for (int i = 30; i < 50; ++i)
        sendOk(request("GET", "https://hs.example/_matrix/client/v3/room_keys/keys?version=1"));
    EXPECT_EQ(backupLines(), 6);
    // The sampled line replaces the general one for these downloads; otherwise the skipped
    // requests would still fill the log.
    EXPECT_EQ(countStartingWith(LogLevel::http, QStringLiteral("HTTP 200")), 0);
}

TEST_F(LocalHttpInterceptorTest, ARequestItsCallerCancelledIsNotLogged)
{
    // The rules test counts this kind as a transient failure, so the interceptor has to tell it
    // apart before it reports an outage.
    inner->answer = [](const HttpRequest&) -> HttpResponse { throw HttpError(HttpError::Kind::Cancelled, "cancelled"); };
    sendFailing(request("GET", "https://hs.example/_matrix/client/v3/sync"));
    for (const LogEntry& entry : AppLogService::logs())
        EXPECT_NE(entry.level(), LogLevel::warn) << entry.message().toStdString();
    EXPECT_TRUE(entriesAt(LogLevel::error).isEmpty());
}

TEST_F(LocalHttpInterceptorTest, FailuresAreLoggedByWhatFailed)
{
    struct Case {
        const char* name;
        const char* url;
        std::exception_ptr error;
        LogLevel level;
        const char* message;
    };
    // The first two rows throw the same error and differ only in the URL: a refused connection is
    // mere information for a discovery document but an outage warning for any other endpoint. The
    // third error is not a connection failure, so it is logged as an error with the method and
    // address.
    const Case cases[] = {
        {"missing discovery document", "https://hs.example/.well-known/matrix/client",
         std::make_exception_ptr(HttpError(HttpError::Kind::Network, "Connection refused")), LogLevel::info,
         "Không có .well-known trên hs.example — dùng endpoint máy chủ trực tiếp theo đặc tả Matrix."},
        {"outage", "https://hs.example/_matrix/client/v3/capabilities",
         std::make_exception_ptr(HttpError(HttpError::Kind::Network, "Connection refused")), LogLevel::warn,
         "Mất kết nối máy chủ: Máy chủ từ chối kết nối"},
        {"other failure", "https://hs.example/_matrix/client/v3/capabilities",
         std::make_exception_ptr(std::runtime_error("certificate pin mismatch")), LogLevel::error,
         "Lỗi gửi HTTP: GET https://hs.example/_matrix/client/v3/capabilities"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppLogService::clear();
        // Capturing the row by reference works because the request finishes within the same pass
        // of the loop.
        inner->answer = [&c](const HttpRequest&) -> HttpResponse { std::rethrow_exception(c.error); };

        sendFailing(request("GET", c.url));

        const QList<LogEntry> lines = entriesAt(c.level);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines.first().message(), QString::fromUtf8(c.message));
        EXPECT_EQ(lines.first().tag(), "HTTP");
        // A failure reported at a lower level must not appear a second time as an error.
        if (c.level != LogLevel::error) {
            EXPECT_TRUE(entriesAt(LogLevel::error).isEmpty());
        }
    }
}

TEST_F(LocalHttpInterceptorTest, AnAnswerAfterAnOutageReportsTheRecovery)
{
    inner->answer = [](const HttpRequest&) -> HttpResponse {
        throw HttpError(HttpError::Kind::TimedOut, "HTTP request timed out after 18000ms");
    };
    sendFailing(request("GET", "https://hs.example/_matrix/client/v3/capabilities"));
    // With no scripted answer the transport replies with success by itself, which here plays the
    // server coming back.
    inner->answer = {};
    sendOk(request("GET", "https://hs.example/_matrix/client/v3/capabilities"));
    EXPECT_EQ(countStartingWith(LogLevel::info, QStringLiteral("Đã kết nối lại máy chủ")), 1);
}

TEST_F(LocalHttpInterceptorTest, AfterCloseFailuresAreNotReportedAsAnOutage)
{
    // Closing the interceptor closes the transport under it as well, so the next request fails
    // without any scripted error. That failure gets the ordinary error line, since a deliberate
    // shutdown is not a lost connection.
    interceptor.close();
    EXPECT_TRUE(inner->isClosed());
    sendFailing(request("GET", "https://hs.example/_matrix/client/v3/capabilities"));
    EXPECT_EQ(countStartingWith(LogLevel::warn, QStringLiteral("Mất kết nối máy chủ")), 0);
    EXPECT_EQ(countStartingWith(LogLevel::error, QStringLiteral("Lỗi gửi HTTP: GET")), 1);
}

TEST_F(LocalHttpInterceptorTest, BackupDownloadsOfAGoneOwnerAreRefused)
{
    struct Case {
        const char* name;
        bool closed;
        bool current;
        const char* url;
        const char* kind;
    };
    // Each row has one reason to refuse. The first owner is still current but its interceptor is
    // closed, the second is open but no longer current. The kind in the log follows the path: room
    // and session give session, a room alone gives room.
    const Case cases[] = {
        {"closed, one session", true, true,
         "https://hs.example/_matrix/client/v3/room_keys/keys/!r:hs/sess?version=1", "session"},
        {"replaced, one room", false, false, "https://hs.example/_matrix/client/v3/room_keys/keys/!r:hs?version=1",
         "room"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppLogService::clear();
        auto transport = std::make_shared<RecordingTransport>();
        // Every row builds its own interceptor, so that closing one does not affect the next. The
        // homeserver callback is left out.
        LocalHttpInterceptor owned(transport, [&c] { return c.current; });
        if (c.closed)
            owned.close();

        std::exception_ptr error;
        try {
            awaitTask(owned.send(request("GET", c.url)));
        } catch (...) {
            error = std::current_exception();
        }

        EXPECT_TRUE(holdsError<BackupOwnerInactive>(error));
        // The refusal must come before sending, so the transport may not have seen the request at
        // all.
        EXPECT_TRUE(transport->requests().isEmpty());
        EXPECT_EQ(countStartingWith(LogLevel::warn, QStringLiteral("Backup GET kind=") + c.kind
                                                        + QStringLiteral(" send_failed")),
                  1);
    }
}

TEST_F(LocalHttpInterceptorTest, OwnerIsCheckedAgainWhenAQueuedDownloadGetsItsSlot)
{
    // The transport keeps requests unanswered until released, which fills the download slots.
    inner->hold = true;
    // A QCoro task starts running when it is created, so by the end of the loop four downloads are
    // at the transport and the fifth waits for a slot, though nothing has been awaited yet.
    std::vector<QCoro::Task<HttpResponse>> running;
    for (int i = 0; i < 5; ++i)
        running.push_back(
            interceptor.send(request("GET", "https://hs.example/_matrix/client/v3/room_keys/keys/!r:hs/s?version=1")));
    ASSERT_EQ(inner->heldCount(), BackupRequestLimiter::maxInFlight);

    // The owner goes away while the fifth download is queued. The first was already sent and still
    // completes with 200; its freed slot lets the fifth continue, which must then ask about the
    // owner again. A check made only on entry would let it go out.
    current = false;
    inner->releaseNext();
    EXPECT_EQ(awaitTask(std::move(running[0])).status, 200);
    std::exception_ptr queued;
    try {
        awaitTask(std::move(running[4]));
    } catch (...) {
        queued = std::current_exception();
    }

    EXPECT_TRUE(holdsError<BackupOwnerInactive>(queued));
    // Still four: the queued download never reached the transport.
    EXPECT_EQ(inner->requests().size(), BackupRequestLimiter::maxInFlight);
    // Releases and finishes the other three, so no download is left hanging when the fixture is
    // destroyed.
    for (int i = 1; i < 4; ++i) {
        inner->releaseNext();
        awaitTask(std::move(running[i]));
    }
}

TEST_F(LocalHttpInterceptorTest, DuplicateOneTimeKeyAnswerHoldsBackTheNextUpload)
{
    inner->answer = answerWithStatus(400, duplicateOneTimeKeyBody);
    const HttpRequest upload = request("POST", "https://hs.example/_matrix/client/v3/keys/upload", "{}");

    // The first upload does go out, and the caller gets the server's own error. The cooldown it
    // arms applies from the next upload on.
    EXPECT_TRUE(holdsError<HttpError>(sendFailing(upload)));
    EXPECT_EQ(countStartingWith(LogLevel::warn, QStringLiteral("[KEY-UPLOAD-COOLDOWN] active retry_after_ms=60000")), 1);

    const std::exception_ptr refused = sendFailing(upload);
    try {
        std::rethrow_exception(refused);
    } catch (const KeyUploadCooldownException& error) {
        EXPECT_EQ(error.kind(), KeyUploadBlockKind::duplicateOtk);
        // The remaining time is a range because the clock has run since the cooldown began: at
        // most the full 60 s, and more than zero while it is active.
        EXPECT_GT(error.retryAfter(), 0ms);
        EXPECT_LE(error.retryAfter(), 60s);
    } catch (...) {
        ADD_FAILURE() << "the upload was not refused by the cooldown";
    }
    // One request for two uploads: the second was stopped before the transport.
    EXPECT_EQ(inner->requests().size(), 1);
    // A refusal before sending is not a send failure.
    EXPECT_EQ(countStartingWith(LogLevel::error, QStringLiteral("Key upload send_failed")), 0);

    // Other requests are not held back.
    inner->answer = {};
    sendOk(request("POST", "https://hs.example/_matrix/client/v3/keys/query", "{}"));
    // The same path on another host than the fixture's homeserver is not held back. With the query
    // above, two more requests go out, which makes three.
    sendOk(request("POST", "https://other.example/_matrix/client/v3/keys/upload", "{}"));
    EXPECT_EQ(inner->requests().size(), 3);
}

TEST_F(LocalHttpInterceptorTest, OtherKeyUploadErrorsDoNotArmTheCooldown)
{
    // The text resembles the duplicate key message, but the error code differs. Both uploads must
    // therefore reach the transport.
    inner->answer = answerWithStatus(400, R"({"errcode":"M_BAD_JSON","error":"One time key x already exists"})");
    const HttpRequest upload = request("POST", "https://hs.example/_matrix/client/v3/keys/upload", "{}");
    sendFailing(upload);
    sendFailing(upload);
    EXPECT_EQ(inner->requests().size(), 2);
}

TEST_F(LocalHttpInterceptorTest, KeyUploadOfAnInactiveSessionIsRefusedUnsent)
{
    current = false;
    try {
        awaitTask(interceptor.send(request("POST", "https://hs.example/_matrix/client/v3/keys/upload", "{}")));
        ADD_FAILURE() << "the upload went out";
    } catch (const KeyUploadCooldownException& error) {
        EXPECT_EQ(error.kind(), KeyUploadBlockKind::inactiveSession);
        // Zero, because this refusal does not depend on time: waiting would not make the session
        // active again.
        EXPECT_EQ(error.retryAfter(), 0ms);
    }
    EXPECT_TRUE(inner->requests().isEmpty());
}

TEST_F(LocalHttpInterceptorTest, NoTokenOrPasswordReachesTheLog)
{
    const QByteArray secret = "syt_a2lsbw_SECRETSECRET";
    const std::exception_ptr failures[] = {
        std::make_exception_ptr(HttpError(HttpError::Kind::Network, "Connection refused")),
        std::make_exception_ptr(std::runtime_error("certificate pin mismatch")),
    };
    const int statuses[] = {200, 404, 503};
    // The secret is placed in the query, in a login parameter and in the fragment, and each
    // request also carries it in its body and header. The loopback URL is there because the line
    // about the downgrade to http logs an address too, and the discovery URL has its own failure
    // message.
    const char* urls[] = {
        "https://hs.example/_matrix/client/v3/capabilities?access_token=syt_a2lsbw_SECRETSECRET",
        "https://127.0.0.1:8448/_matrix/client/v3/login?loginToken=syt_a2lsbw_SECRETSECRET",
        "https://hs.example/_matrix/client/v3/sync?since=s1#access_token=syt_a2lsbw_SECRETSECRET",
        "https://hs.example/.well-known/matrix/client?token=syt_a2lsbw_SECRETSECRET",
    };
    for (const char* url : urls) {
        HttpRequest r = request("POST", url, R"({"password":"syt_a2lsbw_SECRETSECRET"})");
        r.header("Authorization", "Bearer " + secret);
        for (const int status : statuses) {
            inner->answer = answerWithStatus(status);
            // Some answers succeed and others throw. Only the log matters here, so the outcome is
            // ignored.
            try {
                awaitTask(interceptor.send(r));
            } catch (...) {
            }
        }
        for (const std::exception_ptr& failure : failures) {
            inner->answer = [failure](const HttpRequest&) -> HttpResponse { std::rethrow_exception(failure); };
            try {
                awaitTask(interceptor.send(r));
            } catch (...) {
            }
        }
    }
    // Four URLs with three statuses and two failures make 20 requests. Asking for more than 20
    // entries keeps the search below from passing on a nearly empty log.
    ASSERT_GT(AppLogService::logs().size(), 20);
    for (const LogEntry& entry : AppLogService::logs())
        EXPECT_FALSE(entry.toString().contains(QString::fromLatin1(secret))) << entry.toString().toStdString();
}

TEST_F(LocalHttpInterceptorTest, EncryptedVerificationMessageWithoutCiphertextIsNotSent)
{
    // Names the one recipient device whose message the guard watches; delivered is set by the
    // interceptor once the send has succeeded.
    auto binding = std::make_shared<VerificationSendBinding>();
    binding->userId = QStringLiteral("@bob:hs.example");
    binding->deviceId = QStringLiteral("BOBDEVICE");
    binding->isCurrent = [] { return true; };
    const char* path = "https://hs.example/_matrix/client/v3/sendToDevice/m.room.encrypted/txn1";
    const QByteArray empty = R"({"messages":{"@bob:hs.example":{"BOBDEVICE":{"ciphertext":{}}}}})";
    const QByteArray good =
        R"({"messages":{"@bob:hs.example":{"BOBDEVICE":{"ciphertext":{"curve":{"type":0,"body":"AwogAA"}}}}}})";
    // Delays the answer until after send() has returned, which the second half of the test depends
    // on.
    inner->later = true;

    QCoro::Task<HttpResponse> rejected = [&] {
        // The scope ends when the lambda returns, before the task is awaited. The request
        // therefore has to take its binding at the moment send() is called.
        const VerificationSendGuard::Zone::Scope scope(binding);
        return interceptor.send(request("PUT", path, empty));
    }();
    EXPECT_THROW(awaitTask(std::move(rejected)), VerificationSendRejected);
    EXPECT_TRUE(inner->requests().isEmpty());
    EXPECT_EQ(countStartingWith(LogLevel::warn, QStringLiteral("VERIFY_SEND_REJECTED: empty encrypted recipient")), 1);

    // The answer comes after the caller's scope has closed; it still counts for its binding.
    QCoro::Task<HttpResponse> sent = [&] {
        const VerificationSendGuard::Zone::Scope scope(binding);
        return interceptor.send(request("PUT", path, good));
    }();
    // Sending alone is not delivery: the flag may change only once the answer has arrived.
    EXPECT_FALSE(binding->delivered);
    awaitTask(std::move(sent));
    EXPECT_EQ(inner->requests().size(), 1);
    EXPECT_TRUE(binding->delivered);
}

TEST_F(LocalHttpInterceptorTest, BackupLookupRecordsWhatTheServerAnswered)
{
    struct Case {
        const char* name;
        const char* url;
        RecordingTransport::Answer answer;
        bool notFound;
        bool found;
        bool failed;
    };
    const char* lookup = "https://hs.example/_matrix/client/v3/room_keys/keys/!r:hs/sess?version=3";
    // Only a 404 means that the key is not in the backup. 403, 500 and a lost connection say
    // nothing about the key, so they count as failed. The last two rows ask for another version or
    // session than the one being looked up, and their answers must leave all three flags unset.
    const Case cases[] = {
        {"missing", lookup, answerWithStatus(404), true, false, false},
        {"found", lookup, answerWithStatus(200), false, true, false},
        {"server error", lookup, answerWithStatus(500), false, false, true},
        {"refused", lookup, answerWithStatus(403), false, false, true},
        {"no answer", lookup,
         [](const HttpRequest&) -> HttpResponse { throw HttpError(HttpError::Kind::Network, "Connection reset"); },
         false, false, true},
        {"another version", "https://hs.example/_matrix/client/v3/room_keys/keys/!r:hs/sess?version=2",
         answerWithStatus(404), false, false, false},
        {"another session", "https://hs.example/_matrix/client/v3/room_keys/keys/!r:hs/other?version=3",
         answerWithStatus(200), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        inner->answer = c.answer;
        inner->later = true;
        const HttpRequest download = request("GET", c.url);
        // The lambda captures by reference, and awaitTask completes the whole lookup before this
        // statement ends, so everything it refers to is still alive.
        const std::shared_ptr<BackupRequestOutcome> outcome = awaitTask(BackupRequestOutcome::run(
            QStringLiteral("!r:hs"), QStringLiteral("sess"), QStringLiteral("3"), [&]() -> QCoro::Task<void> {
                // Swallows the error on purpose: the outcome must come from what the interceptor
                // recorded, not from an exception passing through run().
                try {
                    co_await interceptor.send(download);
                } catch (const std::exception&) {
                }
            }));
        EXPECT_EQ(outcome->isNotFound(), c.notFound);
        EXPECT_EQ(outcome->isFound(), c.found);
        EXPECT_EQ(outcome->hasFailed(), c.failed);
    }
    // The lookup is current only while run() is working; one left behind would collect the answers
    // of later requests.
    EXPECT_EQ(BackupRequestOutcome::Zone::current(), nullptr);
}

} // namespace
} // namespace tessaly::core
