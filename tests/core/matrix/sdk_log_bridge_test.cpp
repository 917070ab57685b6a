/*
 * Sends messages through the Matrix library's global log and checks what the bridge lets into the
 * app log. Each test logs with MatrixLog, the hook set by SdkLogBridge::install filters, merges or
 * redacts the message, and sdkLines reads back the entries carrying the bridge's tag. The bridge
 * takes its time from a clock the fixture moves by hand. Log, hook and level are shared by the
 * whole process, so they are reset around each test.
 */
#include "core/matrix/key_upload_cooldown.h"
#include "core/matrix/sdk_log_bridge.h"
#include "core/services/app_log_service.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_log.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tessaly::core {
namespace {

using platform::matrix::MatrixLog;
using SdkLevel = platform::matrix::LogLevel;

const std::string missingSession =
    "Tried to update inbound group session indexes of a session which was not found in the database!";
const std::string keyUploadRejected = "Key upload was rejected by the homeserver";

class SdkLogBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppLogService::clear();
        SdkLogBridge::install([this] { return now_; });
    }

    void TearDown() override
    {
        // The installed clock captures this fixture. Left in place, the hook could read now_ after
        // the fixture is destroyed, so it is removed here together with the level and the
        // collected events.
        MatrixLog::setHook({});
        MatrixLog::setLevel(SdkLevel::info);
        MatrixLog::clearCollected();
    }

    static QStringList sdkLines()
    {
        QStringList lines;
        for (const LogEntry& entry : AppLogService::logs())
            if (entry.tag() == QStringLiteral("MATRIX-SDK"))
                lines.append(logLevelName(entry.level()) + QLatin1Char(' ') + entry.message());
        return lines;
    }

    QDateTime now_ = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);

private:
    DebugConsoleCapture quietConsole_;
};

TEST_F(SdkLogBridgeTest, RepeatedSessionWarningsMergeIntoOneLinePerWindow)
{
    const QString head = QString::fromStdString(missingSession) + QStringLiteral(" (vô hại; lặp lại trong 30 giây tới được gộp");
    // The ten warnings come at 0, 3, ... 27 s, all inside the 30 s window the first one opens, so
    // one line is written and nine are held back. The last step leaves the clock at exactly 30 s,
    // which is already outside: the next warning writes a new line that reports those nine.
    for (int i = 0; i < 10; ++i) {
        MatrixLog::log(SdkLevel::warning, missingSession);
        now_ = now_.addSecs(3);
    }
    EXPECT_EQ(sdkLines(), QStringList{QStringLiteral("WARN ") + head + QLatin1Char(')')});

    MatrixLog::log(SdkLevel::warning, missingSession);
    EXPECT_EQ(sdkLines().size(), 2);
    EXPECT_EQ(sdkLines().last(), QStringLiteral("WARN ") + head + QStringLiteral("; đợt trước đã gộp 9 dòng)"));

    now_ = now_.addMSecs(29999);
    MatrixLog::log(SdkLevel::warning, missingSession);
    EXPECT_EQ(sdkLines().size(), 2) << "29.999 s is still inside the window";
}

TEST_F(SdkLogBridgeTest, KeyUploadRejectionsFromTheLocalCooldownLeaveNoTrace)
{
    // Both calls carry the same message and differ in the exception. The app's own cooldown
    // exception is dropped, while a real server refusal is logged with its text withheld, so the
    // key named in it does not reach the log.
    MatrixLog::log(SdkLevel::warning, keyUploadRejected, std::make_exception_ptr(KeyUploadCooldownException(KeyUploadBlockKind::duplicateOtk, std::chrono::milliseconds(1500))));
    EXPECT_TRUE(sdkLines().isEmpty());

    MatrixLog::log(SdkLevel::warning, keyUploadRejected,
                   std::make_exception_ptr(std::runtime_error("M_UNKNOWN: One time key signed_curve25519:AAAA")));
    EXPECT_EQ(sdkLines(), QStringList{QStringLiteral("WARN Key upload rejected; server details redacted; root unresolved")});
}

TEST_F(SdkLogBridgeTest, OtherWarningsAreRedactedWithTheirErrorAndStack)
{
    MatrixLog::log(SdkLevel::warning, "Could not decrypt event", std::make_exception_ptr(std::runtime_error("mac: AbC")),
                   std::string("#0 decrypt\n#1 onSync"));
    // The value after "mac:" is replaced, and the line break between the stack frames becomes a
    // space, which keeps the entry on one line.
    EXPECT_EQ(sdkLines(),
              QStringList{QStringLiteral("WARN Could not decrypt event - mac: [redacted] #0 decrypt #1 onSync")});
}

TEST_F(SdkLogBridgeTest, OnlyVerificationInfoLinesArriveAsDebugAndOtherLevelsNever)
{
    MatrixLog::log(SdkLevel::info, "[Key Verification] Received type m.key.verification.ready: {\"methods\":[]}");
    MatrixLog::log(SdkLevel::info, "[Key Verification] Sending type m.key.verification.mac: {\"mac\":{}}");
    MatrixLog::log(SdkLevel::info, "Sync finished");
    MatrixLog::log(SdkLevel::debug, "Tried to update inbound group session indexes");
    MatrixLog::log(SdkLevel::error, "Unable to sync", std::make_exception_ptr(std::runtime_error("boom")));
    MatrixLog::log(SdkLevel::verbose, "verbose detail");

    // One of the six calls comes through, lowered from info to debug and cut after the event type,
    // so the JSON payload is not logged. The "Sending" line is dropped although it has the same
    // prefix.
    EXPECT_EQ(sdkLines(), QStringList{QStringLiteral("DEBUG [Key Verification] Received type m.key.verification.ready")});
}

TEST_F(SdkLogBridgeTest, TheLibraryPrintsOnlyErrorsAndItsCollectedEventsAreEmptied)
{
    // The level limits what the library prints, not what the hook receives: warnings and info
    // lines still reach the bridge in the other tests while the level is error.
    EXPECT_EQ(MatrixLog::level(), SdkLevel::error);
    ::testing::internal::CaptureStdout();
    MatrixLog::log(SdkLevel::warning, "quiet warning");
    MatrixLog::log(SdkLevel::error, "loud failure");
    const std::string printed = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(printed.find("quiet warning"), std::string::npos);
    EXPECT_NE(printed.find("loud failure"), std::string::npos);
    // Two events were logged just above, so an empty list shows that they are cleared as they come
    // and do not pile up.
    EXPECT_TRUE(MatrixLog::collected().empty());
}

} // namespace
} // namespace tessaly::core
