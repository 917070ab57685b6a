/*
 * Checks that a message whose send failed can be sent again, once, and only while its session is
 * current. A stub server refuses the first request and accepts later ones, so a test first makes a
 * failed echo and then retries it by its transaction id. The retry is given a tracker that waits
 * for the echo to be sent and yields its event id.
 */
#include "core/rooms/sending/message_event_retry.h"

#include "platform/http/http_client.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/timeline.h"
#include "tests/platform/http/stub_http_server.h"
#include "tests/platform/matrix/timeline_waits.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tessaly::core {
namespace {

using platform::matrix::Timeline;
using platform::matrix::TimelineItem;
using tessaly::testing::StubHttpServer;
using tessaly::testing::StubRequest;
using tessaly::testing::StubResponse;
using Status = TimelineItem::Status;
using tessaly::testing::awaitTask;

class MessageEventRetryTest : public ::testing::Test {
protected:
    // The first send fails, every later one is taken.
    std::atomic<int> sends_{0};
    StubHttpServer server_{[this](const StubRequest&) -> std::optional<StubResponse> {
        if (sends_++ == 0)
            return StubResponse{500, R"({"errcode":"M_UNKNOWN","error":"down"})"};
        return StubResponse{200, R"({"event_id":"$resent"})"};
    }};
    QTemporaryDir dir_;
    // Members are built in this order and destroyed in reverse. The timeline refers to the API and
    // the store, and the store's file lies in the temporary directory, so each must come after
    // what it uses.
    platform::matrix::MatrixStore store_{dir_.filePath("a.db").toStdString()};
    platform::http::HttpClient http_;
    platform::matrix::MatrixApi api_{http_, server_.url()};
    Timeline timeline_{api_, store_, "!room:ex.org"};
    MessageEventRetry retry_;
    bool current_ = true;

    // Works once per test, because only the server's first request fails.
    std::string failedEcho()
    {
        const std::string txn = timeline_.send("m.room.message", {{"body", "hi"}});
        EXPECT_TRUE(QCoro::waitFor(tessaly::testing::reachStatus(&timeline_, txn, Status::Failed)));
        return txn;
    }

    QCoro::Task<QString> retry(const std::string& txn)
    {
        // The coroutine reads its captures from this lambda object, so the object has to live
        // until the coroutine ends; it is moved into the call below.
        MessageEventRetry::Track track = [this, txn]() -> QCoro::Task<QString> {
            const bool sent = co_await tessaly::testing::reachStatus(&timeline_, txn, Status::Sent);
            // The last item is the echo, as each test sends a single message.
            co_return sent ? QString::fromStdString(timeline_.items().back().event.eventId) : QString();
        };
        return retry_.send(timeline_, txn, [this] { return current_; }, std::move(track));
    }

    // Returns the text of a logic_error, or an empty string when the task succeeds. Other
    // exceptions pass through and fail the test.
    QString failureOf(QCoro::Task<QString> task)
    {
        try {
            awaitTask(std::move(task));
        } catch (const std::logic_error& error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    }
};

TEST_F(MessageEventRetryTest, TwoRetriesOfOneFailedEchoShareOneResendUnderItsTransactionId)
{
    const std::string txn = failedEcho();
    auto first = retry(txn);
    // Started before the first retry is awaited. Once that one has finished, the echo is sent and
    // a new retry would be refused.
    auto second = retry(txn);
    EXPECT_EQ(awaitTask(std::move(first)), QStringLiteral("$resent"));
    EXPECT_EQ(awaitTask(std::move(second)), QStringLiteral("$resent"));
    ASSERT_EQ(server_.requests().size(), 2) << "one send and one resend";
    EXPECT_EQ(server_.requests()[0].target, server_.requests()[1].target);
}

TEST_F(MessageEventRetryTest, OnlyAFailedEchoOfTheCurrentSessionIsResent)
{
    const std::string txn = failedEcho();
    current_ = false;
    EXPECT_EQ(failureOf(retry(txn)), QStringLiteral("STALE_SESSION"));
    current_ = true;
    EXPECT_EQ(failureOf(retry("no-such-transaction")), QStringLiteral("EVENT_NOT_RETRYABLE"));
    // The two refusals left the echo failed, so it can still be resent.
    EXPECT_EQ(awaitTask(retry(txn)), QStringLiteral("$resent"));
    EXPECT_EQ(failureOf(retry(txn)), QStringLiteral("EVENT_NOT_RETRYABLE")) << "sent already";
    EXPECT_EQ(server_.requests().size(), 2);
}

} // namespace
} // namespace tessaly::core
