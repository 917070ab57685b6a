#include "core/l10n/relative_time_vi.h"

#include "platform/ui/relative_time.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using platform::RelativeTime;

const QDateTime now(QDate(2024, 5, 20), QTime(12, 0), Qt::UTC);

class RelativeTimeViTest : public ::testing::Test {
protected:
    void SetUp() override { registerVietnameseRelativeTimeMessages(); }
};

TEST_F(RelativeTimeViTest, RegistersBothStyles)
{
    EXPECT_TRUE(RelativeTime::hasLocale(QStringLiteral("vi")));
    EXPECT_TRUE(RelativeTime::hasLocale(QStringLiteral("vi_short")));
}

TEST_F(RelativeTimeViTest, FormatsPastTimes)
{
    struct Case {
        const char* locale;
        qint64 secondsAgo;
        QString expected;
    };
    const Case cases[] = {
        {"vi", 10, QStringLiteral("vài giây trước")},
        {"vi", 60, QStringLiteral("một phút trước")},
        {"vi", 5 * 60, QStringLiteral("5 phút trước")},
        {"vi", 3 * 3600, QStringLiteral("3 giờ trước")},
        {"vi", 2 * 86400, QStringLiteral("2 ngày trước")},
        {"vi", 800 * 86400, QStringLiteral("2 năm trước")},
        {"vi_short", 10, QStringLiteral("vừa xong")},
        {"vi_short", 5 * 60, QStringLiteral("5 phút")},
        {"vi_short", 3 * 3600, QStringLiteral("3 giờ")},
        {"xx", 5 * 60, QStringLiteral("5 minutes ago")},
        {"", 2 * 86400, QStringLiteral("2 days ago")},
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
        {"vi", QStringLiteral("vài giây trước")},
        {"vi_short", QStringLiteral("vừa xong")},
        {"en", QStringLiteral("a moment ago")},
    };
    for (const auto& [locale, expected] : cases)
        EXPECT_EQ(RelativeTime::format(now.addSecs(3600), QString::fromLatin1(locale), now), expected) << locale;
}

} // namespace
} // namespace tessaly::core
