/*
 * Fills the in-app log with a known set of entries and checks how the debug log page filters,
 * counts and labels them. The log is static and shared by the process, so SetUp clears it before
 * each fixture test; clearing writes a line of its own, which makes 11 entries with the ten added
 * here. The helpers read the log afresh at each call and reduce the results to plain strings. The
 * label functions at the end take their input as arguments and need no log.
 */
#include "core/services/app_log_service.h"
#include "features/settings/logic/debug_log_filter.h"

#include <gtest/gtest.h>

namespace tessaly::features::settings {
namespace {

using core::AppLogService;
using core::LogLevel;

// The in-app log holding a few entries of every kind, after the clear's own line.
class DebugLogFilterTest : public ::testing::Test {
protected:
    // The entries are chosen to meet the filter by different routes: some by level, some by tag,
    // some by words in the message. A change here shifts the counts and lists expected in the
    // tests below.
    void SetUp() override
    {
        AppLogService::clear();
        AppLogService::log(LogLevel::info, QStringLiteral("Đăng nhập"), QStringLiteral("AUTH"),
                           QStringLiteral("Token refreshed"));
        AppLogService::log(LogLevel::error, QStringLiteral("Sync failed"), QStringLiteral("SYNC"));
        // Belongs to two chips, WARN by its level and HTTP by its tag, so the chip counts may add
        // up to more than the entries they cover.
        AppLogService::log(LogLevel::warn, QStringLiteral("Slow request"), QStringLiteral("HTTP"));
        AppLogService::log(LogLevel::info, QStringLiteral("Room list ready"), QStringLiteral("MATRIX"));
        AppLogService::log(LogLevel::matrix, QStringLiteral("to-device batch"), QStringLiteral("CRYPTO"));
        AppLogService::log(LogLevel::http, QStringLiteral("GET /sync"), QStringLiteral("NET"));
        AppLogService::log(LogLevel::debug, QStringLiteral("Gemini answered"), QStringLiteral("SYNC"));
        // A near miss for the AI chip: "chain" and "ai" hold the letters in lower case only, and
        // the tag is another one.
        AppLogService::log(LogLevel::debug, QStringLiteral("the chain said ai"), QStringLiteral("SYNC"));
        AppLogService::log(LogLevel::info, QStringLiteral("Summary"), QStringLiteral("AI"));
        AppLogService::log(LogLevel::debug, QStringLiteral("first frame 12 ms"), QStringLiteral("PERF"));
    }

    // Returns the messages left by a chip key and a search text, in the order the filter gives
    // them. The default empty query restricts nothing.
    static QStringList messages(const QString& key, const QString& query = {})
    {
        QStringList shown;
        for (const core::LogEntry& entry : filterDebugLogs(AppLogService::logs(), key, query))
            shown << entry.message();
        return shown;
    }

    // Joins key and label as "KEY=label", so one list comparison covers the order, the keys and
    // the counts.
    static QStringList chipLabels()
    {
        QStringList labels;
        for (const DebugLogChip& chip : debugLogChips(countDebugLogs(AppLogService::logs())))
            labels << chip.key + u'=' + chip.label;
        return labels;
    }
};

TEST_F(DebugLogFilterTest, ChipsCountTheWholeLogAndMatrixAndHttpCountTheirTagsToo)
{
    // Matrix counts 2: "Room list ready" by its tag and "to-device batch" by its level. HTTP
    // counts 2 the same way, with "Slow request" and "GET /sync". The parentheses around the list
    // keep the macro from splitting it at its commas.
    EXPECT_EQ(chipLabels(), (QStringList{
                                QStringLiteral("ALL=Tất cả (11)"),
                                QStringLiteral("ERROR=🔴 Lỗi (1)"),
                                QStringLiteral("WARN=\u26A0\uFE0F Cảnh báo (1)"),
                                QStringLiteral("MATRIX=🔷 Matrix (2)"),
                                QStringLiteral("HTTP=🌐 HTTP (2)"),
                                QStringLiteral("AI=🤖 AI Assistant"),
                                QStringLiteral("PERF=📊 Hiệu năng (1)"),
                            }));
}

TEST_F(DebugLogFilterTest, EachChipKeepsItsEntriesInLogOrder)
{
    struct Case {
        const char* key;
        QStringList expected;
    };
    for (const Case& c : {
             Case{"ERROR", {QStringLiteral("Sync failed")}},
             Case{"WARN", {QStringLiteral("Slow request")}},
             Case{"MATRIX", {QStringLiteral("Room list ready"), QStringLiteral("to-device batch")}},
             Case{"HTTP", {QStringLiteral("Slow request"), QStringLiteral("GET /sync")}},
             // "AI" and "Gemini" count in the message only as written.
             Case{"AI", {QStringLiteral("Gemini answered"), QStringLiteral("Summary")}},
             Case{"PERF", {QStringLiteral("first frame 12 ms")}},
         }) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(messages(QString::fromLatin1(c.key)), c.expected);
    }
    EXPECT_EQ(messages(QStringLiteral("ALL")).size(), 11);
    // The clear's line was written first and comes first, so the log reads from oldest to newest.
    EXPECT_EQ(messages(QStringLiteral("ALL")).first(), QStringLiteral("Logs cleared by user"));
}

TEST_F(DebugLogFilterTest, TheSearchIgnoresCaseAcrossMessageTagAndDetailsWithinTheChip)
{
    // "token" occurs only in the details of this entry, "Token refreshed", and "perf" below only
    // in a tag.
    EXPECT_EQ(messages(QStringLiteral("ALL"), QStringLiteral("token")), QStringList{QStringLiteral("Đăng nhập")});
    EXPECT_EQ(messages(QStringLiteral("ALL"), QStringLiteral("perf")),
              QStringList{QStringLiteral("first frame 12 ms")});
    // "GET /sync" matches by its message; the two debug entries match by their SYNC tag alone.
    EXPECT_EQ(messages(QStringLiteral("ALL"), QStringLiteral("SYNC")),
              (QStringList{QStringLiteral("Sync failed"), QStringLiteral("GET /sync"),
                           QStringLiteral("Gemini answered"), QStringLiteral("the chain said ai")}));
    // The chip applies together with the search: of the four entries matching "sync", one is an
    // error. In the same way "token" finds nothing under WARN, since its entry is at info level.
    EXPECT_EQ(messages(QStringLiteral("ERROR"), QStringLiteral("sync")), QStringList{QStringLiteral("Sync failed")});
    EXPECT_TRUE(messages(QStringLiteral("WARN"), QStringLiteral("token")).isEmpty());
}

TEST_F(DebugLogFilterTest, ClearingLeavesOnlyItsOwnLineAndDropsThePerformanceChip)
{
    AppLogService::clear();
    EXPECT_TRUE(messages(QStringLiteral("PERF")).isEmpty());
    // Seven chips become six: the performance chip goes when it has no entries, while the others
    // stay.
    EXPECT_EQ(chipLabels().size(), 6);
    EXPECT_EQ(chipLabels().first(), QStringLiteral("ALL=Tất cả (1)"));
}

TEST(DebugLogsLabelsTest, TheHomeserverIsItsHostOrNotYetKnown)
{
    // A missing, an empty and a relative address have no host and share one label. A full address
    // is cut to its host, without scheme, port 8448 or path.
    EXPECT_EQ(debugLogsHomeserverLabel(std::nullopt), QStringLiteral("Chưa xác định"));
    EXPECT_EQ(debugLogsHomeserverLabel(QString()), QStringLiteral("Chưa xác định"));
    EXPECT_EQ(debugLogsHomeserverLabel(QStringLiteral("/relative/path")), QStringLiteral("Chưa xác định"));
    EXPECT_EQ(debugLogsHomeserverLabel(QStringLiteral("https://matrix.orvex.vn:8448/_matrix")),
              QStringLiteral("matrix.orvex.vn"));
    EXPECT_EQ(debugLogsConnectionLabel(core::MatrixServiceState::uninitialized), QStringLiteral("Đang khởi tạo"));
    EXPECT_EQ(debugLogsConnectionLabel(core::MatrixServiceState::error), QStringLiteral("Lỗi kết nối"));
}

} // namespace
} // namespace tessaly::features::settings
