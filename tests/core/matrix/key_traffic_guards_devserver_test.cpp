#include "core/matrix/key_upload_cooldown.h"
#include "core/matrix/local_http_interceptor.h"
#include "core/services/app_log_service.h"
#include "manual_guard_clock.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_log.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <QList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace tessaly::core {
namespace {

using platform::http::HttpError;
using platform::http::HttpRequest;
using platform::http::HttpResponse;
using platform::matrix::ClientSession;
using platform::matrix::LogEvent;
using platform::matrix::MatrixClient;
using platform::matrix::MatrixLog;
using tessaly::testing::awaitTask;
using tessaly::testing::ManualGuardClock;
using tessaly::testing::OnceGate;
using namespace std::chrono_literals;

constexpr const char* kPassword = "guards-pw-123456";

// The wire under the interceptor: what reached the homeserver and how it
// answered. Single-room and single-session backup downloads can be held
// back before they go out.
class Wire : public QObject, public platform::http::HttpTransport {
    Q_OBJECT
public:
    bool holdBackupDownloads = false;

    QCoro::Task<HttpResponse> send(HttpRequest request) override
    {
        const QString path = request.url.path();
        if (holdBackupDownloads && request.method == "GET" && path.contains(QStringLiteral("/room_keys/keys/"))) {
            auto gate = std::make_shared<OnceGate>();
            held_.append(gate);
            Q_EMIT heldBack();
            co_await qCoro(gate.get(), &OnceGate::opened);
        }
        int status = 0;
        std::exception_ptr failure;
        std::optional<HttpResponse> response;
        try {
            response = co_await http_.send(std::move(request));
            status = response->status;
        } catch (const HttpError& error) {
            status = error.status();
            failure = std::current_exception();
        }
        answers_.append({path, status});
        Q_EMIT answered();
        if (failure)
            std::rethrow_exception(failure);
        co_return std::move(*response);
    }

    void close() override { http_.close(); }

    qsizetype heldCount() const { return held_.size(); }
    void releaseAll()
    {
        for (const auto& gate : std::exchange(held_, {}))
            gate->open();
    }

    // Statuses of the key uploads the server answered, in order.
    std::vector<int> keyUploads() const
    {
        std::vector<int> statuses;
        for (const auto& [path, status] : answers_)
            if (path.endsWith(QStringLiteral("/keys/upload")))
                statuses.push_back(status);
        return statuses;
    }

Q_SIGNALS:
    void heldBack();
    void answered();

private:
    platform::http::HttpClient http_;
    QList<std::shared_ptr<OnceGate>> held_;
    QList<std::pair<QString, int>> answers_;
};

// A client of the library whose transport is the session's interceptor,
// timed by a clock the test moves on.
class KeyTrafficGuardsDevserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        user_ = tessaly::testing::uniqueLocalpart("guards");
        ASSERT_TRUE(tessaly::testing::registerDevserverAccount(server_.url(), user_, kPassword));
        AppLogService::clear();
        MatrixLog::clearCollected();
        client_ = tessaly::testing::devserverClient(server_.url(), dir_);
        const QUrl homeserver = server_.url();
        client_->setHttpClient(std::make_shared<LocalHttpInterceptor>(
            wire_, [] { return true; }, [homeserver]() -> std::optional<QUrl> { return homeserver; }, clock_));
    }

    void TearDown() override
    {
        if (client_) {
            wire_->releaseAll();
            awaitTask(client_->dispose());
        }
    }

    // Awaits answers until the server has answered `count` key uploads.
    bool awaitKeyUploads(std::size_t count)
    {
        return tessaly::testing::waitUntil(wire_.get(), &Wire::answered,
                                           [&] { return wire_->keyUploads().size() >= count; });
    }

    bool awaitHeld(qsizetype count)
    {
        return tessaly::testing::waitUntil(wire_.get(), &Wire::heldBack, [&] { return wire_->heldCount() >= count; });
    }

    // The last library warning with this title, with its error.
    static const LogEvent* lastWarning(const std::string& title)
    {
        const LogEvent* found = nullptr;
        for (const LogEvent& event : MatrixLog::collected())
            if (event.level == platform::matrix::LogLevel::warning && event.title == title)
                found = &event;
        return found;
    }

    static qsizetype appWarnings(const QString& prefix)
    {
        qsizetype count = 0;
        for (const LogEntry& entry : AppLogService::logs())
            count += entry.level() == LogLevel::warn && entry.message().startsWith(prefix) ? 1 : 0;
        return count;
    }

    std::string startBackup()
    {
        awaitTask(client_->loginWithPassword(user_, kPassword, "guards"));
        awaitTask(client_->encryption()->createBackup());
        return awaitTask(client_->api()->getBackupVersion()).at("version").get<std::string>();
    }

    tessaly::testing::TestHomeserver server_;
    QTemporaryDir dir_;
    std::string user_;
    std::shared_ptr<ManualGuardClock> clock_ = std::make_shared<ManualGuardClock>();
    std::shared_ptr<Wire> wire_ = std::make_shared<Wire>();
    std::unique_ptr<MatrixClient> client_;
};

TEST_F(KeyTrafficGuardsDevserverTest, DuplicateOneTimeKeyHoldsTheLibrarysKeyUploadsBackForAMinute)
{
    // The device already published a one-time key under the id a fresh account
    // starts with: a store that was lost and made again.
    platform::http::HttpClient http;
    platform::matrix::MatrixApi api(http, server_.url());
    const platform::matrix::LoginResult login = awaitTask(api.loginWithPassword(user_, kPassword, "guards"));
    api.setAccessToken(login.accessToken);
    awaitTask(api.uploadKeys({{"one_time_keys", {{"signed_curve25519:AAAAAQ", "stale"}}}}));

    awaitTask(client_->init(ClientSession{login.accessToken, login.userId, login.deviceId, "guards", server_.url()}));
    ASSERT_TRUE(awaitKeyUploads(1));
    ASSERT_EQ(wire_->keyUploads(), std::vector<int>{400}) << "the one-time keys were not refused";
    EXPECT_EQ(appWarnings(QStringLiteral("[KEY-UPLOAD-COOLDOWN] active retry_after_ms=60000")), 1);

    awaitTask(client_->encryption()->sendOutgoingRequests());
    EXPECT_EQ(wire_->keyUploads().size(), 1u) << "an upload reached the server during the cooldown";
    const LogEvent* refused = lastWarning("Key upload was rejected by the homeserver");
    ASSERT_NE(refused, nullptr);
    try {
        std::rethrow_exception(refused->exception);
    } catch (const platform::matrix::MatrixError& error) {
        EXPECT_EQ(error.errcode(), "M_LIMIT_EXCEEDED");
        EXPECT_EQ(error.message(), "Local key-upload cooldown: duplicateOtk; root unresolved");
        EXPECT_EQ(error.retryAfterMs(), 60000);
        EXPECT_NE(dynamic_cast<const KeyUploadCooldownException*>(&error), nullptr);
    } catch (...) {
        ADD_FAILURE() << "the library saw another error: " << refused->exceptionText.value_or("");
    }

    clock_->advance(60s);
    awaitTask(client_->encryption()->sendOutgoingRequests());
    EXPECT_EQ(wire_->keyUploads(), (std::vector<int>{400, 400})) << "the upload did not go again";
    EXPECT_EQ(appWarnings(QStringLiteral("[KEY-UPLOAD-COOLDOWN] expired classification=duplicateOtk")), 1);
}

TEST_F(KeyTrafficGuardsDevserverTest, FifthBackupDownloadWaitsWhileVersionAndWholeBackupRequestsPass)
{
    const std::string version = startBackup();
    wire_->holdBackupDownloads = true;
    std::vector<QCoro::Task<bool>> restores;
    for (int i = 0; i < 5; ++i)
        restores.push_back(client_->encryption()->restoreRoomKey("!room" + std::to_string(i) + ":localhost", "s"));
    ASSERT_TRUE(awaitHeld(BackupRequestLimiter::maxInFlight));

    awaitTask(client_->api()->getBackupVersion());
    awaitTask(client_->api()->getBackupKeys(version));
    EXPECT_EQ(wire_->heldCount(), BackupRequestLimiter::maxInFlight) << "the fifth download went out";

    wire_->releaseAll();
    ASSERT_TRUE(awaitHeld(1)) << "the fifth download did not follow";
    wire_->releaseAll();
    for (QCoro::Task<bool>& restore : restores)
        EXPECT_FALSE(awaitTask(std::move(restore)));
}

TEST_F(KeyTrafficGuardsDevserverTest, QueuedDownloadGivesUpAndStuckDownloadsLoseTheirSlots)
{
    startBackup();
    wire_->holdBackupDownloads = true;
    std::vector<QCoro::Task<bool>> stuck;
    for (int i = 0; i < 4; ++i)
        stuck.push_back(client_->encryption()->restoreRoomKey("!stuck" + std::to_string(i) + ":localhost", "s"));
    ASSERT_TRUE(awaitHeld(4));

    QCoro::Task<bool> queued = client_->encryption()->restoreRoomKey("!queued:localhost", "s");
    clock_->advance(BackupRequestLimiter::queueDeadline);
    try {
        awaitTask(std::move(queued));
        ADD_FAILURE() << "the queued download got a slot";
    } catch (const HttpError& error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::TimedOut);
        EXPECT_STREQ(error.what(), "Backup request queue deadline");
    }

    // The four never end; at their slot deadline later downloads go out anyway.
    clock_->advance(BackupRequestLimiter::slotDeadline - BackupRequestLimiter::queueDeadline);
    QCoro::Task<bool> later = client_->encryption()->restoreRoomKey("!later:localhost", "s");
    ASSERT_TRUE(awaitHeld(5));
    wire_->releaseAll();
    EXPECT_FALSE(awaitTask(std::move(later)));
    for (QCoro::Task<bool>& restore : stuck)
        EXPECT_FALSE(awaitTask(std::move(restore)));
}

} // namespace
} // namespace tessaly::core

#include "key_traffic_guards_devserver_test.moc"
