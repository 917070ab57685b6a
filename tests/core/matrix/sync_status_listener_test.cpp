/*
 * Feeds sync status updates to a listener and checks what it makes of them: warnings about slow
 * phases, log lines for success, errors and outages, and the state held by ConnectivityService.
 * Updates are given in the order of a sync round, waiting, processing, cleaning up and then
 * finished or error, since the listener times a phase from one update to the next. The app log and
 * the connectivity service are shared by the process, so the log is cleared before each test, and
 * the assertions on connectivity follow updates sent in the same test.
 */
#include "core/matrix/sync_status_listener.h"
#include "core/services/app_log_service.h"
#include "core/services/connectivity_service.h"
#include "platform/http/http_error.h"
#include "platform/storage/sqlite_error.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Update = platform::matrix::SyncStatusUpdate;
using Status = Update::Status;

class SyncStatusListenerTest : public ::testing::Test {
protected:
    void SetUp() override { AppLogService::clear(); }

    int perfWarnings() const
    {
        int count = 0;
        for (const auto& entry : AppLogService::logs())
            count += entry.tag() == QStringLiteral("PERF-SYNC");
        return count;
    }

    // An error round as the sync loop reports a failed request.
    static Update failure(platform::http::HttpError::Kind kind, const QString& text)
    {
        // The text is given both as the message of the update and inside the exception. The kind
        // exists only in the exception, and by it a network failure is told from a cancelled
        // request.
        const platform::http::HttpError error(kind, text.toStdString());
        return {Status::error, text, std::make_exception_ptr(error)};
    }
    static Update networkFailure(const QString& text) { return failure(platform::http::HttpError::Kind::Network, text); }

    static int countOf(const QString& prefix)
    {
        int count = 0;
        for (const auto& entry : AppLogService::logs())
            count += entry.message().startsWith(prefix);
        return count;
    }

    // Milliseconds, moved by hand. It is declared before the listener, whose second callback reads
    // it; the first callback gives the room count that appears in the success line.
    qint64 clock_ = 0;
    SyncStatusListener listener_{[] { return 3; }, [this] { return clock_; }};
};

TEST_F(SyncStatusListenerTest, SlowPhasesAreWarnedFromOneSecondOn)
{
    struct Case {
        qint64 processingMs;
        qint64 cleaningUpMs;
        int warnings;
    };
    // The limit of 1000 ms is inclusive and holds for each phase separately: 999 and 999 give no
    // warning although they add up to 1998, while 1500 and 2000 give two.
    for (const Case c : {Case{999, 999, 0}, Case{1000, 10, 1}, Case{10, 1000, 1}, Case{1500, 2000, 2}}) {
        AppLogService::clear();
        listener_.onStatus({Status::waitingForResponse, std::nullopt});
        listener_.onStatus({Status::processing, std::nullopt});
        // Time that passes here belongs to processing, the phase the previous update began; the
        // step after cleaningUp is charged to that phase in the same way.
        clock_ += c.processingMs;
        listener_.onStatus({Status::cleaningUp, std::nullopt});
        clock_ += c.cleaningUpMs;
        listener_.onStatus({Status::finished, std::nullopt});
        EXPECT_EQ(perfWarnings(), c.warnings) << c.processingMs << "/" << c.cleaningUpMs;
    }
}

TEST_F(SyncStatusListenerTest, AFinishedRoundThatCarriesAnErrorCountsAsAnError)
{
    auto& connectivity = ConnectivityService::instance();
    listener_.onStatus({Status::finished, std::nullopt});
    EXPECT_TRUE(connectivity.lastSyncError().isEmpty());
    bool successLogged = false;
    for (const auto& entry : AppLogService::logs())
        successLogged |= entry.message().startsWith(QStringLiteral("Matrix Sync cập nhật thành công (Số phòng: 3)"));
    EXPECT_TRUE(successLogged);

    AppLogService::clear();
    // The status is the same as in the successful round above and the error text alone makes the
    // difference. It becomes the last sync error and an error line, and no success line may
    // appear.
    listener_.onStatus({Status::finished, QStringLiteral("M_UNKNOWN_TOKEN: token revoked")});
    EXPECT_EQ(connectivity.lastSyncError(), QStringLiteral("M_UNKNOWN_TOKEN: token revoked"));
    bool errorLogged = false;
    for (const auto& entry : AppLogService::logs()) {
        EXPECT_FALSE(entry.message().startsWith(QStringLiteral("Matrix Sync cập nhật thành công")));
        errorLogged |= entry.message() == QStringLiteral("Matrix Sync Lỗi: M_UNKNOWN_TOKEN: token revoked");
    }
    EXPECT_TRUE(errorLogged);

    // A transient cause opens an outage instead of an error line.
    AppLogService::clear();
    listener_.onStatus(networkFailure(QStringLiteral("Connection refused")));
    ASSERT_FALSE(AppLogService::logs().isEmpty());
    EXPECT_TRUE(AppLogService::logs().back().message().startsWith(QStringLiteral("Mất kết nối máy chủ: ")));
}

TEST_F(SyncStatusListenerTest, AHostLookupFailureIsOneWarningPerOutage)
{
    // Qt's wording, which no text marker knows.
    const Update lookup = networkFailure(QStringLiteral("Host hs.example not found"));
    // The log is not cleared between the outages, so the counts are running totals. Three failed
    // rounds add one warning, and the finished round adds one reconnect line and ends the outage,
    // so the next failure warns again: 1 after the first pass, 2 after the second.
    for (int outage = 1; outage <= 2; ++outage) {
        for (int round = 0; round < 3; ++round)
            listener_.onStatus(lookup);
        EXPECT_EQ(countOf(QStringLiteral("Mất kết nối máy chủ: ")), outage);
        listener_.onStatus({Status::finished, std::nullopt});
        EXPECT_EQ(countOf(QStringLiteral("Đã kết nối lại máy chủ")), outage);
    }
    EXPECT_EQ(countOf(QStringLiteral("Matrix Sync Lỗi")), 0);
}

TEST_F(SyncStatusListenerTest, ASyncStoppedOnPurposeIsNeitherAnOutageNorAnError)
{
    // The update has the error status like any failure, but its kind is Cancelled, so neither line
    // is logged.
    listener_.onStatus(failure(platform::http::HttpError::Kind::Cancelled, QStringLiteral("cancelled")));
    EXPECT_EQ(countOf(QStringLiteral("Mất kết nối máy chủ: ")), 0);
    EXPECT_EQ(countOf(QStringLiteral("Matrix Sync Lỗi")), 0);
}

TEST_F(SyncStatusListenerTest, ARoundSucceedsOnlyOnceStoredAndAStoreThatRefusesItIsItsOwnError)
{
    auto& connectivity = ConnectivityService::instance();
    listener_.onStatus(networkFailure(QStringLiteral("Connection refused")));
    listener_.onStatus(networkFailure(QStringLiteral("Connection refused")));
    // The starting point for what follows: the steps of the next round must leave this quality
    // alone until the round is finished.
    ASSERT_EQ(connectivity.status().quality, ConnectionQuality::syncError);
    listener_.onStatus({Status::waitingForResponse, std::nullopt});
    listener_.onStatus({Status::processing, std::nullopt});
    listener_.onStatus({Status::cleaningUp, std::nullopt});
    EXPECT_EQ(connectivity.status().quality, ConnectionQuality::syncError) << "an answer not yet stored is no success";

    // SQLite's result codes: FULL, READONLY, CANTOPEN, IOERR_WRITE, BUSY.
    const std::pair<int, StorageProblem> cases[] = {{13, StorageProblem::full},     {8, StorageProblem::readOnly},
                                                    {14, StorageProblem::readOnly}, {778, StorageProblem::unwritable},
                                                    {5, StorageProblem::unwritable}};
    // 778 is an extended code, 3 * 256 + 10, whose low byte 10 is the general I/O error. A file
    // that cannot be opened, 14, is reported as read-only just like 8. No successful round comes
    // between the cases, so each problem must replace the one before it.
    for (const auto& [code, problem] : cases) {
        const platform::SqliteError error(code, "store refused");
        listener_.onStatus({Status::error, QStringLiteral("store refused"), std::make_exception_ptr(error)});
        EXPECT_EQ(connectivity.status().quality, ConnectionQuality::storageError) << code;
        EXPECT_EQ(connectivity.status().storage, problem) << code;
    }
    // One finished round clears the storage problem and the earlier network failure together,
    // because the whole status is compared and not just its quality.
    listener_.onStatus({Status::finished, std::nullopt});
    EXPECT_EQ(connectivity.status(), ConnectionStatus::online);
}

} // namespace
} // namespace tessaly::core
