#include "core/utils/smart_date_keyword_detector.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

struct Case {
    const char* text;
    bool intent;
};

void expectAll(const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(SmartDateKeywordDetector::hasTaskOrDateIntent(QString::fromUtf8(c.text)), c.intent) << c.text;
}

TEST(SmartDateKeywordDetectorTest, TextsShorterThanSixCodeUnitsAfterTrimmingAreNoIntent)
{
    expectAll({{"họp 9", false}, {"   họp 9  ", false}, {"họp 9h", true}, {"  họp 9h ", true}});
}

TEST(SmartDateKeywordDetectorTest, ATaskWordNeedsADateUnlessItIsADeadlineOrReminderWord)
{
    expectAll({
        {"Họp lúc 14h nhé", true},
        {"HỌP lúc 14h nhé", true},
        {"Nhớ deadline nhé", true},
        {"Nhắc tôi gọi anh Nam", true},
        {"họp thứ tư", true},
        {"thứ 6 nộp báo cáo", true},
        {"Phân công việc cho nhóm", false},
        {"Hoàn thành ngày 12/3", true},
    });
}

TEST(SmartDateKeywordDetectorTest, ADateAloneNeedsOneOfTheSendSubmitOrBeforeWords)
{
    expectAll({
        {"Gửi file cho anh", false},
        {"Gửi file trước 17:00", true},
        {"Hẹn 25/12", false},
        {"Cà phê ngày mai nhé", false},
        {"Xong chưa, tối mai?", true},
    });
}

TEST(SmartDateKeywordDetectorTest, CalendarDatesAndClockTimesNeedWordBoundaries)
{
    expectAll({
        {"nộp ngày 5a nhé", false},
        {"nộp ngày 5.", true},
        {"nộp vào 3 giờ", true},
        {"nộp vào 3 giờ chiều", true},
        {"nộp mã 123:45", false},
        {"nộp lúc 9h30", true},
    });
}

TEST(SmartDateKeywordDetectorTest, OnlyAsciiDigitsMakeADateOrTime)
{
    expectAll({
        {"Gửi file trước ١٧:٠٠", false}, // Arabic-Indic
        {"Gửi file trước ۱۷:۰۰", false}, // Persian
        {"Hoàn thành ngày １２/３", false}, // full-width
        {"nộp lúc ９h３０", false},
        {"nộp vào ३ giờ", false}, // Devanagari
    });
}

} // namespace
} // namespace tessaly::core
