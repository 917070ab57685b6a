/*
 * Covers how an attendance location is obtained, checked, shown as text and added to a payload.
 * The first tests call the formatting and payload functions directly. The service tests plug in
 * ScriptedLocationProvider, which returns a fix or throws, and a fixed clock against which the age
 * of the fix is measured. captureFailureOf turns the exception thrown by a capture into a value
 * that the tests can compare.
 */
#include "core/services/attendance_location_service.h"
#include "core/utils/with_timeout.h"
#include "tests/support/await_task.h"

#include <QTimeZone>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace tessaly::core {
namespace {

using testing::awaitTask;

const QDateTime kCaptureNow(QDate(2026, 12, 20), QTime(5, 0), Qt::UTC);

// A fix that passes the service's checks as it stands; tests spoil only the time or the latitude.
AttendanceLocationSnapshot locationFixAt(const QDateTime& when, double latitude = 10.762622)
{
    return {.latitude = latitude, .longitude = 106.660172, .accuracy = 12.5, .capturedAt = when};
}

TEST(AttendanceLocationSnapshotTest, JsonKeepsItsKeyOrderAndGivesTheTimeInUtc)
{
    // 12:00:00.250 at UTC+7 is 05:00:00.250 UTC.
    const QDateTime local(QDate(2026, 12, 20), QTime(12, 0, 0, 250), QTimeZone(7 * 3600));
    const nlohmann::ordered_json json = locationFixAt(local).toJson();
    // Comparing the dumped text and not the parsed object is what fixes the key order. The
    // milliseconds are kept and the offset becomes Z.
    EXPECT_EQ(json.dump(), R"({"latitude":10.762622,"longitude":106.660172,"accuracy":12.5,)"
                           R"("captured_at":"2026-12-20T05:00:00.250Z"})");
    EXPECT_EQ(attendanceLocationTimeText(local), QStringLiteral("2026-12-20T05:00:00.250Z"));
}

TEST(AttendanceLocationSnapshotTest, AccuracyShowsWholeMetresPlainAndOthersWithOneDecimal)
{
    const struct {
        double metres;
        const char* text;
    } cases[] = {{5.0, "5 m"}, {10, "10 m"}, {0, "0 m"}, {12.34, "12.3 m"}, {7.26, "7.3 m"}, {0.04, "0.0 m"}};
    for (const auto& c : cases)
        EXPECT_EQ(attendanceLocationAccuracyText(c.metres), QString::fromUtf8(c.text)) << c.metres;
}

TEST(AttendanceLocationPayloadTest, LocationIsDroppedFromTheInputAndAddedLastOnlyFromTheSnapshot)
{
    // The input carries a location of its own, placed in the middle, to show that it is removed
    // and not merged or overwritten where it stands.
    const nlohmann::ordered_json payload = nlohmann::ordered_json::parse(
        R"({"status":"PASSED","location":{"latitude":1},"score":0.9})");
    const nlohmann::ordered_json before = payload;

    const nlohmann::ordered_json without = composeAttendanceLocationPayload(std::nullopt, payload);
    EXPECT_EQ(without.dump(), R"({"status":"PASSED","score":0.9})");

    const nlohmann::ordered_json with = composeAttendanceLocationPayload(locationFixAt(kCaptureNow), payload);
    std::vector<std::string> keys;
    for (const auto& [key, value] : with.items())
        keys.push_back(key);
    // The new location comes after score, although the old one stood before it. The input object
    // itself must stay unchanged, as the last check shows.
    EXPECT_EQ(keys, (std::vector<std::string>{"status", "score", "location"}));
    EXPECT_EQ(with["location"], locationFixAt(kCaptureNow).toJson());
    EXPECT_EQ(payload, before);
}

TEST(AttendanceLocationFailureTest, EachFailureHasItsNameTextAndExceptionText)
{
    using F = AttendanceLocationFailure;
    const struct {
        F failure;
        const char* name;
        const char* text;
    } cases[] = {
        {F::unsupported, "unsupported", "Nền tảng này chưa hỗ trợ lấy vị trí."},
        {F::denied, "denied", "Bạn chưa cho phép truy cập vị trí. Có thể thử lại khi sẵn sàng."},
        {F::deniedForever, "deniedForever",
         "Quyền vị trí đã bị chặn. Hãy bật quyền trong cài đặt ứng dụng rồi thử lại."},
        {F::serviceUnavailable, "serviceUnavailable",
         "Dịch vụ vị trí không khả dụng. Hãy kiểm tra cài đặt vị trí rồi thử lại."},
        {F::timeout, "timeout", "Lấy vị trí quá thời gian. Vui lòng thử lại."},
        {F::stale, "stale", "Vị trí cảm biến đã quá cũ. Vui lòng lấy lại vị trí."},
        {F::invalid, "invalid", "Dữ liệu vị trí không hợp lệ. Vui lòng lấy lại vị trí."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(attendanceLocationFailureName(c.failure), QString::fromUtf8(c.name));
        EXPECT_EQ(attendanceLocationFailureText(c.failure), QString::fromUtf8(c.text)) << c.name;
        // The exception text carries the short name and not the Vietnamese message, which is meant
        // for the user.
        EXPECT_EQ(std::string(AttendanceLocationException(c.failure).what()),
                  std::string("AttendanceLocationException(") + c.name + ")");
    }
}

// A source that answers with what the case gives it.
class ScriptedLocationProvider final : public AttendanceLocationProvider {
public:
    explicit ScriptedLocationProvider(bool supported, std::function<AttendanceLocationSnapshot()> answer = {})
        : supported_(supported)
        , answer_(std::move(answer))
    {
    }
    bool isSupported() const override { return supported_; }
    // The answer runs inside the coroutine, so whatever it throws reaches the caller when the task
    // is awaited, as with a real source that fails. The count goes up first, so failed calls are
    // counted too.
    QCoro::Task<AttendanceLocationSnapshot> currentFix() override
    {
        ++asked;
        co_return answer_();
    }
    int asked = 0;

private:
    bool supported_;
    std::function<AttendanceLocationSnapshot()> answer_;
};

// Catches only the service's own exception type; any other exception passes through and fails the
// test.
AttendanceLocationFailure captureFailureOf(const AttendanceLocationService& service)
{
    try {
        awaitTask(service.capture());
    } catch (const AttendanceLocationException& error) {
        return error.failure();
    }
    // Records the failure without stopping, since the function still has to return a value. The
    // message, not the returned value, tells what went wrong.
    ADD_FAILURE() << "the capture succeeded";
    return AttendanceLocationFailure::serviceUnavailable;
}

TEST(AttendanceLocationServiceTest, WithoutASourceFailsUnsupportedBeforeAskingAnything)
{
    // The scripted fix is good, so only the missing support can make the capture fail. The two
    // counters show that neither the source nor the clock was used before that.
    auto provider = std::make_shared<ScriptedLocationProvider>(false, [] { return locationFixAt(kCaptureNow); });
    int clockReads = 0;
    const AttendanceLocationService service(provider, [&] {
        ++clockReads;
        return kCaptureNow;
    });
    EXPECT_EQ(captureFailureOf(service), AttendanceLocationFailure::unsupported);
    EXPECT_EQ(provider->asked, 0);
    EXPECT_EQ(clockReads, 0);
}

TEST(AttendanceLocationServiceTest, ThisDesktopsPlatformServiceFailsUnsupported)
{
    EXPECT_EQ(captureFailureOf(*AttendanceLocationService::createForPlatform()), AttendanceLocationFailure::unsupported);
}

TEST(AttendanceLocationServiceTest, SourceErrorsAndBadFixesBecomeTheirFailures)
{
    using F = AttendanceLocationFailure;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::function<AttendanceLocationSnapshot()> answer;
        F failure;
    } cases[] = {
        {"passed through", [] () -> AttendanceLocationSnapshot { throw AttendanceLocationException(F::denied); },
         F::denied},
        {"time-out", [] () -> AttendanceLocationSnapshot { throw TimeoutError(std::chrono::seconds(10)); },
         F::timeout},
        {"other error", [] () -> AttendanceLocationSnapshot { throw std::runtime_error("gps"); },
         F::serviceUnavailable},
        {"31 s old", [] { return locationFixAt(kCaptureNow.addSecs(-31)); }, F::stale},
        {"not a number", [nan] { return locationFixAt(kCaptureNow, nan); }, F::invalid},
        {"latitude past the pole", [] { return locationFixAt(kCaptureNow, 90.5); }, F::invalid},
        {"no capture time", [] { return locationFixAt(QDateTime()); }, F::invalid},
    };
    for (const auto& c : cases) {
        const AttendanceLocationService service(std::make_shared<ScriptedLocationProvider>(true, c.answer),
                                                [] { return kCaptureNow; });
        EXPECT_EQ(captureFailureOf(service), c.failure) << c.name;
    }
}

TEST(AttendanceLocationServiceTest, AFreshFixComesBackAsTaken)
{
    // Exactly 30 seconds is still fresh, while the 31 seconds above was stale. The original
    // capture time is returned, not the time of the call.
    const QDateTime taken = kCaptureNow.addSecs(-30);
    const AttendanceLocationService service(
        std::make_shared<ScriptedLocationProvider>(true, [taken] { return locationFixAt(taken); }), [] { return kCaptureNow; });
    const AttendanceLocationSnapshot fix = awaitTask(service.capture());
    EXPECT_EQ(fix.capturedAt, taken);
    EXPECT_DOUBLE_EQ(fix.latitude, 10.762622);
}

} // namespace
} // namespace tessaly::core
