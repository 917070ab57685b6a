/*
 * Drives the process-wide MatrixLog through its static calls and checks what reaches the hook,
 * standard output and the collected list. Hook, level and list outlive a test, so the fixture
 * clears the list before each one and resets all three afterwards. The level is expected to limit
 * printing alone: events below it must still reach the hook and the list.
 */
#include "platform/matrix/matrix_log.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace tessaly::platform::matrix {
namespace {

class MatrixLogTest : public ::testing::Test {
protected:
    void SetUp() override { MatrixLog::clearCollected(); }
    void TearDown() override
    {
        // Hooks in these tests capture locals by reference, so one left installed would write to a
        // dead variable at the next logged event.
        MatrixLog::setHook({});
        MatrixLog::setLevel(LogLevel::info);
        MatrixLog::clearCollected();
    }
};

TEST_F(MatrixLogTest, HookSeesEveryLevelWhileOnlyThoseAtTheLevelArePrinted)
{
    std::vector<LogLevel> seen;
    MatrixLog::setHook([&seen](const LogEvent& event) { seen.push_back(event.level); });
    MatrixLog::setLevel(LogLevel::warning);

    ::testing::internal::CaptureStdout();
    MatrixLog::log(LogLevel::verbose, "v-line");
    MatrixLog::log(LogLevel::info, "i-line");
    MatrixLog::log(LogLevel::warning, "w-line");
    MatrixLog::log(LogLevel::error, "e-line", std::make_exception_ptr(std::runtime_error("cause")));
    const std::string printed = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(seen, (std::vector{LogLevel::verbose, LogLevel::info, LogLevel::warning, LogLevel::error}));
    EXPECT_EQ(printed.find("v-line"), std::string::npos);
    EXPECT_EQ(printed.find("i-line"), std::string::npos);
    EXPECT_NE(printed.find("w-line"), std::string::npos);
    EXPECT_NE(printed.find("e-line - cause"), std::string::npos);
}

TEST_F(MatrixLogTest, EventsKeepTheirErrorForTheHookToInspect)
{
    struct Special : std::runtime_error {
        Special() : std::runtime_error("special") { }
    };
    bool wasSpecial = false;
    MatrixLog::setHook([&wasSpecial](const LogEvent& event) {
        try {
            // Rethrowing recovers the dynamic type, which the text alone could not prove; the
            // catch-all keeps a wrong type from escaping the hook.
            std::rethrow_exception(event.exception);
        } catch (const Special&) {
            wasSpecial = event.exceptionText == "special";
        } catch (...) {
        }
    });
    MatrixLog::setLevel(LogLevel::error);
    MatrixLog::log(LogLevel::warning, "w", std::make_exception_ptr(Special()));
    EXPECT_TRUE(wasSpecial);
}

TEST_F(MatrixLogTest, CollectedEventsAreBounded)
{
    MatrixLog::setLevel(LogLevel::error);
    for (std::size_t i = 0; i < MatrixLog::maxCollected + 3; ++i)
        MatrixLog::log(LogLevel::debug, "event " + std::to_string(i));
    // Numbering starts at 0 and runs to maxCollected + 2, three more than fit, so events 0, 1 and
    // 2 must have been dropped from the front.
    ASSERT_EQ(MatrixLog::collected().size(), MatrixLog::maxCollected);
    EXPECT_EQ(MatrixLog::collected().front().title, "event 3");
    EXPECT_EQ(MatrixLog::collected().back().title, "event " + std::to_string(MatrixLog::maxCollected + 2));
}

} // namespace
} // namespace tessaly::platform::matrix
