/*
 * Checks the application's log: how entries are stored, echoed and exported, and how repeated
 * network failures are folded into one outage. The log is static state shared by all the tests, so
 * the fixture sets a fixed clock and clears the log before each test that writes to it. Clearing
 * itself writes a line, which is why those tests start with one entry and find their own from
 * index 1 on. An outage opens with the first failure, counts repeats of the same cause, and closes
 * on recovery, on a change of cause or on a clear.
 */
#include "core/services/app_log_service.h"

#include "core/utils/debug_console.h"

#include <gtest/gtest.h>

#include <functional>

namespace tessaly::core {
namespace {

const QString refused = QStringLiteral("SocketException: Connection refused (OS Error: errno = 111)");
const QString hostLookup = QStringLiteral("SocketException: Failed host lookup: 'chat.example.org'");

class AppLogServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the clear, so that the line the clear writes already carries the fixed time;
        // the export test depends on that.
        AppLogService::setClockForTesting([this] { return clock_; });
        AppLogService::clear();
    }

    // The clock lambda holds a pointer to this fixture and must not outlive it in the static
    // service.
    void TearDown() override { AppLogService::setClockForTesting({}); }

    void advanceSeconds(qint64 seconds) { clock_ = clock_.addSecs(seconds); }

    // Needs a log that isn't empty, which SetUp() guarantees through the line that clear() leaves.
    static LogEntry lastEntry() { return AppLogService::logs().last(); }

    // Every field is shorter than its printed width, so 09:05:07.042 comes out only if each one is
    // padded.
    QDateTime clock_{QDate(2024, 3, 9), QTime(9, 5, 7, 42)};

private:
    // Built before SetUp() runs, so it also catches the echo of the clear line.
    DebugConsoleCapture quietConsole_; // keeps echoes off the test output
};

TEST(LogEntryTest, FormattedTimePadsEachField)
{
    const LogEntry entry(QDateTime(QDate(2024, 1, 2), QTime(9, 5, 7, 42)), LogLevel::info,
                         QStringLiteral("APP"), QStringLiteral("x"));
    EXPECT_EQ(entry.formattedTime(), QStringLiteral("09:05:07.042"));
}

TEST(LogEntryTest, ToStringAppendsOnlyNonEmptyDetails)
{
    struct Case {
        std::optional<QString> details;
        QString expected;
    };
    const QString head = QStringLiteral("[23:59:59.999] [MATRIX] [SYNC] sync done");
    // A missing detail and an empty one print alike, without a "Details:" label. Line breaks
    // inside a detail are kept.
    const Case cases[] = {
        {std::nullopt, head},
        {QString(), head},
        {QStringLiteral("a\nb"), head + QStringLiteral("\nDetails: a\nb")},
    };
    for (const Case& c : cases) {
        const LogEntry entry(QDateTime(QDate(2024, 1, 2), QTime(23, 59, 59, 999)), LogLevel::matrix,
                             QStringLiteral("SYNC"), QStringLiteral("sync done"), c.details);
        EXPECT_EQ(entry.toString(), c.expected);
    }
}

TEST_F(AppLogServiceTest, WritersStoreAndEchoOneLine)
{
    struct Case {
        std::function<void()> write;
        LogLevel level;
        QString tag;
        std::optional<QString> details;
        QString echo;
    };
    // The rows pin what is easy to break. Without a tag, warn and error use APP, while matrix and
    // http use their own names. The details of a warning are stored but not echoed. An error's
    // echo keeps a space after the message even when no error text follows.
    const Case cases[] = {
        {[] { AppLogService::debug(QStringLiteral("tick"), QStringLiteral("PERF-SYNC")); },
         LogLevel::debug, QStringLiteral("PERF-SYNC"), std::nullopt,
         QStringLiteral("\u2139\uFE0F [DEBUG][PERF-SYNC] tick")},
        {[] { AppLogService::info(QStringLiteral("ready"), QStringLiteral("SESSION")); },
         LogLevel::info, QStringLiteral("SESSION"), std::nullopt,
         QStringLiteral("\u2139\uFE0F [INFO][SESSION] ready")},
        {[] { AppLogService::warn(QStringLiteral("slow"), QStringLiteral("SYNC"), QStringLiteral("d")); },
         LogLevel::warn, QStringLiteral("SYNC"), QStringLiteral("d"),
         QStringLiteral("🟡 [WARN][SYNC] slow")},
        {[] { AppLogService::warn(QStringLiteral("slow")); },
         LogLevel::warn, QStringLiteral("APP"), std::nullopt, QStringLiteral("🟡 [WARN][APP] slow")},
        {[] { AppLogService::error(QStringLiteral("failed"), QStringLiteral("boom")); },
         LogLevel::error, QStringLiteral("APP"), QStringLiteral("Error: boom"),
         QStringLiteral("🔴 [ERROR][APP] failed \nError: boom")},
        {[] { AppLogService::error(QStringLiteral("failed")); },
         LogLevel::error, QStringLiteral("APP"), std::nullopt, QStringLiteral("🔴 [ERROR][APP] failed ")},
        {[] { AppLogService::matrix(QStringLiteral("joined")); },
         LogLevel::matrix, QStringLiteral("MATRIX"), std::nullopt,
         QStringLiteral("🔷 [MATRIX][MATRIX] joined")},
        {[] { AppLogService::http(QStringLiteral("GET /x")); },
         LogLevel::http, QStringLiteral("HTTP"), std::nullopt, QStringLiteral("🌐 [HTTP][HTTP] GET /x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.echo.toStdString());
        // Opened for each case, so that the comparison below sees the echo of this one write and
        // proves there was exactly one line.
        DebugConsoleCapture console;
        c.write();
        const LogEntry entry = lastEntry();
        EXPECT_EQ(entry.level(), c.level);
        EXPECT_EQ(entry.tag(), c.tag);
        EXPECT_EQ(entry.details(), c.details);
        EXPECT_EQ(entry.timestamp(), clock_);
        EXPECT_EQ(console.lines(), QStringList{c.echo});
    }
}

TEST_F(AppLogServiceTest, ErrorJoinsAndTrimsItsDetails)
{
    struct Case {
        std::optional<QString> error;
        std::optional<QString> stackTrace;
        std::optional<QString> details;
    };
    // With neither part given, the details stay unset and don't become an empty string. The line
    // break that ends the stack trace "#0 main\n" is trimmed, while those between the parts stay.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt},
        {QStringLiteral("boom"), std::nullopt, QStringLiteral("Error: boom")},
        {std::nullopt, QStringLiteral("#0 main\n"), QStringLiteral("StackTrace:\n#0 main")},
        {QStringLiteral("boom"), QStringLiteral("#0 main"),
         QStringLiteral("Error: boom\nStackTrace:\n#0 main")},
    };
    for (const Case& c : cases) {
        AppLogService::error(QStringLiteral("failed"), c.error, c.stackTrace, QStringLiteral("CRYPTO"));
        EXPECT_EQ(lastEntry().details(), c.details);
        EXPECT_EQ(lastEntry().tag(), QStringLiteral("CRYPTO"));
    }
}

TEST_F(AppLogServiceTest, RingDropsOldestAtBound)
{
    // Together with the clear line this makes maxEntries + 1 writes, one more than the log holds,
    // so exactly one entry must go.
    for (int i = 1; i <= AppLogService::maxEntries; ++i)
        AppLogService::info(QString::number(i), QStringLiteral("APP"));

    const QList<LogEntry> entries = AppLogService::logs();
    ASSERT_EQ(entries.size(), AppLogService::maxEntries);
    EXPECT_EQ(entries.first().message(), QStringLiteral("1")); // the clear line went first
    EXPECT_EQ(entries.last().message(), QString::number(AppLogService::maxEntries));
}

TEST_F(AppLogServiceTest, LogsIsASnapshot)
{
    // Holds only the clear line; its size must stay 1 although the log grows to 2.
    const QList<LogEntry> before = AppLogService::logs();
    AppLogService::info(QStringLiteral("later"), QStringLiteral("APP"));
    EXPECT_EQ(before.size(), 1);
    EXPECT_EQ(AppLogService::logs().size(), 2);
}

TEST_F(AppLogServiceTest, ClearLeavesOneSystemLineAndForgetsOutage)
{
    AppLogService::warn(QStringLiteral("noise"));
    // Opens an outage, so that the checks after the clear can show it was forgotten along with the
    // entries.
    ASSERT_TRUE(AppLogService::reportNetworkFailure(refused, QStringLiteral("HTTP")));
    AppLogService::clear();

    const QList<LogEntry> entries = AppLogService::logs();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].level(), LogLevel::info);
    EXPECT_EQ(entries[0].tag(), QStringLiteral("SYSTEM"));
    EXPECT_EQ(entries[0].message(), QStringLiteral("Logs cleared by user"));

    // With no outage open, recovery writes nothing and the clear line stays alone.
    AppLogService::reportNetworkRecovered();
    EXPECT_EQ(AppLogService::logs().size(), 1);
    // The same cause as before the clear is news again, so the call returns true.
    EXPECT_TRUE(AppLogService::reportNetworkFailure(refused, QStringLiteral("HTTP")));
}

TEST(AppLogServiceSignatureTest, MapsErrorTextToCause)
{
    // The order of the checks matters: the third text mentions both a closed connection and a
    // time-out, and the closed connection wins. The first two share the prefix "SocketException",
    // so that word alone decides nothing. Unknown and empty texts get the general cause.
    const std::pair<QString, QString> cases[] = {
        {refused, QStringLiteral("Máy chủ từ chối kết nối")},
        {hostLookup, QStringLiteral("DNS không phân giải được tên miền")},
        {QStringLiteral("Connection closed before full header; timed out"), QStringLiteral("Kết nối bị đóng")},
        {QStringLiteral("RequestAbortedException"), QStringLiteral("Yêu cầu bị huỷ do quá hạn phản hồi")},
        {QStringLiteral("TypeError: Load failed"), QStringLiteral("Trình duyệt không kết nối được máy chủ")},
        {QStringLiteral("HTTP 500"), QStringLiteral("Lỗi mạng không xác định")},
        {QString(), QStringLiteral("Lỗi mạng không xác định")},
    };
    for (const auto& [error, cause] : cases)
        EXPECT_EQ(AppLogService::networkOutageSignature(error), cause) << error.toStdString();
}

TEST_F(AppLogServiceTest, RepeatedFailuresLogOnceAndRecoveryCountsThem)
{
    EXPECT_TRUE(AppLogService::reportNetworkFailure(refused, QStringLiteral("MATRIX")));
    // The first failure and these nine make the 10 tries in the recovery line, and none of the
    // nine adds an entry.
    for (int i = 0; i < 9; ++i) {
        advanceSeconds(10);
        EXPECT_FALSE(AppLogService::reportNetworkFailure(refused, QStringLiteral("MATRIX")));
    }
    // The outage runs from the first failure to the recovery: 9 × 10 + 35 = 125 seconds, printed
    // as 2 minutes 5 seconds.
    advanceSeconds(35);
    AppLogService::reportNetworkRecovered();
    // The first call closed the outage, so this one must add nothing; the count of 3 below is the
    // clear line, the failure and one recovery.
    AppLogService::reportNetworkRecovered();

    const QList<LogEntry> entries = AppLogService::logs();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1].level(), LogLevel::warn);
    EXPECT_EQ(entries[1].tag(), QStringLiteral("MATRIX"));
    EXPECT_EQ(entries[1].message(), QStringLiteral("Mất kết nối máy chủ: Máy chủ từ chối kết nối"));
    EXPECT_EQ(entries[1].details(), refused);
    EXPECT_EQ(entries[2].level(), LogLevel::info);
    // The recovery line is tagged HTTP even though the failures were reported under MATRIX.
    EXPECT_EQ(entries[2].tag(), QStringLiteral("HTTP"));
    EXPECT_EQ(entries[2].message(), QStringLiteral("Đã kết nối lại máy chủ sau 2 phút 5 giây (10 lần thử)"));
}

TEST_F(AppLogServiceTest, ChangeOfCauseClosesOldOutageAndOpensNew)
{
    // The third argument names the request; it is joined to the stored details after " | Request:
    // ".
    AppLogService::reportNetworkFailure(refused, QStringLiteral("HTTP"), QStringLiteral("GET chat.example.org/sync"));
    advanceSeconds(3);
    EXPECT_TRUE(AppLogService::reportNetworkFailure(hostLookup, QStringLiteral("HTTP")));

    const QList<LogEntry> entries = AppLogService::logs();
    // The clear line, the first outage, the line that closes it and the new outage. The closing
    // line comes before the new one and counts only the old cause: one try, 3 seconds.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[1].details(), refused + QStringLiteral(" | Request: GET chat.example.org/sync"));
    EXPECT_EQ(entries[2].level(), LogLevel::warn);
    EXPECT_EQ(entries[2].tag(), QStringLiteral("HTTP"));
    EXPECT_EQ(entries[2].message(),
              QStringLiteral("Sự cố đổi nguyên nhân — \"Máy chủ từ chối kết nối\" kết thúc sau 3 giây (1 lần thử)"));
    EXPECT_EQ(entries[3].message(), QStringLiteral("Mất kết nối máy chủ: DNS không phân giải được tên miền"));

    // The new outage is the open one: repeats of it are only counted.
    EXPECT_FALSE(AppLogService::reportNetworkFailure(hostLookup, QStringLiteral("HTTP")));
}

TEST_F(AppLogServiceTest, FailureTextsAreStoredWithTheirUrlsRedacted)
{
    // The token sits inside a URL in the middle of the text, so redaction has to remove it without
    // losing the reason that follows.
    const QString error = QStringLiteral("Error transferring https://hs.example/_matrix/client/v3/sync"
                                         "?access_token=tok-SECRET - Connection refused");
    ASSERT_TRUE(AppLogService::reportNetworkFailure(error, QStringLiteral("MATRIX")));
    // If no details were stored, the empty string makes the endsWith() check fail, where
    // dereferencing an unset optional would be undefined behaviour.
    const QString details = lastEntry().details().value_or(QString());
    EXPECT_FALSE(details.contains(QStringLiteral("tok-SECRET"))) << details.toStdString();
    EXPECT_TRUE(details.endsWith(QStringLiteral(" - Connection refused"))) << details.toStdString();
}

TEST_F(AppLogServiceTest, RecoveryWithoutOutageLogsNothing)
{
    // Created after SetUp(), so the echo of the clear line isn't in it and an empty list really
    // means silence.
    DebugConsoleCapture console;
    AppLogService::reportNetworkRecovered();
    EXPECT_EQ(AppLogService::logs().size(), 1);
    EXPECT_TRUE(console.lines().isEmpty());
}

TEST(AppLogServiceDurationTest, FormatsMinutesAndSeconds)
{
    // Input is in microseconds and fractions of a second are cut, not rounded: 59'999'999 gives 59
    // seconds. Seconds are left out when they are zero after whole minutes, and minutes never turn
    // into hours. The LL keeps 90 × 60'000'000 = 5'400'000'000 from overflowing an int.
    const std::pair<qint64, QString> cases[] = {
        {0, QStringLiteral("0 giây")},
        {59'999'999, QStringLiteral("59 giây")},
        {60'000'000, QStringLiteral("1 phút")},
        {120'000'000, QStringLiteral("2 phút")},
        {125'500'000, QStringLiteral("2 phút 5 giây")},
        {90LL * 60'000'000, QStringLiteral("90 phút")},
    };
    for (const auto& [microseconds, text] : cases)
        EXPECT_EQ(AppLogService::formatDuration(microseconds), text) << microseconds;
}

TEST_F(AppLogServiceTest, ExportStripsControlCharactersButKeepsLayout)
{
    // The length 7 has to be given, because the text holds a NUL that would otherwise end it after
    // "x". BEL, NUL, ESC and DEL must vanish, while tab, carriage return and line feed stay, which
    // leaves "ab\tc" and "x\r\ny".
    AppLogService::warn(QStringLiteral("a\u0007b\tc"), QStringLiteral("APP"),
                        QString::fromUtf16(u"x\u0000\u001B\u007F\r\ny", 7));
    // The total of 2 counts the clear line as well as the warning. The header time comes from the
    // test clock, which is what makes an exact comparison possible.
    const QString expected = QStringLiteral("=== VESKA CHAT DIAGNOSTIC LOGS ===\n"
                                            "Generated at: 2024-03-09T09:05:07.042\n"
                                            "Total entries: 2\n")
        + QString(33, QLatin1Char('=')) + QStringLiteral("\n\n")
        + QStringLiteral("[09:05:07.042] [INFO] [SYSTEM] Logs cleared by user\n"
                         "[09:05:07.042] [WARN] [APP] ab\tc\nDetails: x\r\ny\n");
    EXPECT_EQ(AppLogService::exportLogsAsString(), expected);
}

} // namespace
} // namespace tessaly::core
