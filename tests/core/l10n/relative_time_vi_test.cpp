/*
 * Pins down the Vietnamese wording of relative times and the thresholds at which one unit gives
 * way to the next. Registration puts a long and a short style into the shared RelativeTime
 * formatter, and the tests then format times against a fixed moment, so the results do not depend
 * on the real clock.
 */
#include "core/l10n/relative_time_vi.h"

#include "platform/ui/relative_time.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using platform::RelativeTime;

const QDateTime now(QDate(2024, 5, 20), QTime(12, 0), Qt::UTC);

class RelativeTimeViTest : public ::testing::Test {
protected:
    // Runs before each test, so registering the same messages repeatedly has to be harmless.
    void SetUp() override { registerVietnameseRelativeTimeMessages(); }
};

TEST_F(RelativeTimeViTest, RegistersBothStyles)
{
    EXPECT_TRUE(RelativeTime::hasLocale(QStringLiteral("vi")));
    EXPECT_TRUE(RelativeTime::hasLocale(QStringLiteral("vi_short")));
}

TEST_F(RelativeTimeViTest, FormatsPastTimes)
{
    // All lengths are in seconds, to match secondsAgo.
    constexpr qint64 minute = 60;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 day = 24 * hour;
    struct Case {
        const char* locale;
        qint64 secondsAgo;
        QString expected;
    };
    // Rows sit on both sides of the thresholds: 44 and 45 seconds, 89 and 90. Halves round up in
    // larger units too: 3.5 hours read as 4, and 2.5 days as 3. Months count as 30 days and years
    // as 365, so 75 days are 2.5 months and read as 3, and 912.5 days are 2.5 years and read as 3.
    // The last two rows show that an unknown or empty locale gets English.
    const Case cases[] = {
        {"vi", 0, QStringLiteral("một phút trước")},
        {"vi", 44, QStringLiteral("một phút trước")},
        {"vi", 45, QStringLiteral("khoảng một phút trước")},
        {"vi", 89, QStringLiteral("khoảng một phút trước")},
        // 1.5 minutes round up, away from zero.
        {"vi", 90, QStringLiteral("2 phút trước")},
        {"vi", 5 * minute + 29, QStringLiteral("5 phút trước")},
        {"vi", 44 * minute + 30, QStringLiteral("45 phút trước")},
        {"vi", 45 * minute, QStringLiteral("khoảng 1 tiếng trước")},
        {"vi", 90 * minute, QStringLiteral("2 tiếng trước")},
        {"vi", 3 * hour + 30 * minute, QStringLiteral("4 tiếng trước")},
        {"vi", 24 * hour, QStringLiteral("một ngày trước")},
        {"vi", 48 * hour, QStringLiteral("2 ngày trước")},
        {"vi", 2 * day + 12 * hour, QStringLiteral("3 ngày trước")},
        {"vi", 30 * day, QStringLiteral("khoảng 1 tháng trước")},
        {"vi", 60 * day, QStringLiteral("2 tháng trước")},
        {"vi", 75 * day, QStringLiteral("3 tháng trước")},
        {"vi", 365 * day, QStringLiteral("khoảng 1 năm trước")},
        {"vi", 730 * day, QStringLiteral("2 năm trước")},
        {"vi", 912 * day + 12 * hour, QStringLiteral("3 năm trước")},
        {"vi_short", 10, QStringLiteral("vừa xong")},
        {"vi_short", 5 * minute, QStringLiteral("5 phút")},
        {"vi_short", 3 * hour, QStringLiteral("3 giờ")},
        {"xx", 5 * minute, QStringLiteral("5 minutes ago")},
        {"", 2 * day, QStringLiteral("2 days ago")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.secondsAgo));
        EXPECT_EQ(RelativeTime::format(now.addSecs(-c.secondsAgo), QString::fromLatin1(c.locale), now),
                  c.expected);
    }
}

TEST_F(RelativeTimeViTest, FutureTimeReadsAsSmallestUnit)
{
    const std::pair<const char*, QString> cases[] = {
        {"vi", QStringLiteral("một phút trước")},
        {"vi_short", QStringLiteral("vừa xong")},
        {"en", QStringLiteral("a moment ago")},
    };
    // A time one hour ahead is not worded as the future: it reads the same as a time that has only
    // just passed.
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(RelativeTime::format(now.addSecs(3600), QString::fromLatin1(locale), now), expected) << locale;
}

} // namespace
} // namespace tessaly::core
