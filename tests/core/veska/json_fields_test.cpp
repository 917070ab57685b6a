#include "core/veska/json_fields.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using namespace json_fields;

TEST(JsonFieldsTest, ParsesCommonIsoForms)
{
    const QDate date(2024, 5, 20);
    const struct {
        const char* text;
        std::optional<QDateTime> expected;
    } cases[] = {
        {"2024-05-20T14:30:00.250Z", QDateTime(date, QTime(14, 30, 0, 250), Qt::UTC)},
        {"2024-05-20T14:30:00.250123Z", QDateTime(date, QTime(14, 30, 0, 250), Qt::UTC)},
        {"2024-05-20T14:30:00.5", QDateTime(date, QTime(14, 30, 0, 500), Qt::LocalTime)},
        {"2024-05-20 14:30:00", QDateTime(date, QTime(14, 30), Qt::LocalTime)},
        {"2024-05-20T14:30", QDateTime(date, QTime(14, 30), Qt::LocalTime)},
        {"2024-05-20", QDateTime(date, QTime(0, 0), Qt::LocalTime)},
        {"20240520T143000Z", QDateTime(date, QTime(14, 30), Qt::UTC)},
        {"2024-05-20T14:30:00+02:00", QDateTime(date, QTime(12, 30), Qt::UTC)},
        {"2024-05-20T14:30:00-0130", QDateTime(date, QTime(16, 0), Qt::UTC)},
        {"2024-05-20T14:30:00 +07", QDateTime(date, QTime(7, 30), Qt::UTC)},
        {"", std::nullopt},
        {"yesterday", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-05-20T25:00:00Z", std::nullopt},
        {"1716215400", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QDateTime> parsed = parseIsoTime(QString::fromUtf8(c.text));
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(*parsed, *c.expected);
            EXPECT_EQ(parsed->timeSpec(), c.expected->timeSpec());
        }
    }
}

TEST(JsonFieldsTest, WritesIsoTextWithZoneSuffixOnlyForUtc)
{
    const QDate date(2024, 5, 20);
    const std::pair<QDateTime, const char*> cases[] = {
        {QDateTime(date, QTime(14, 30, 0, 250), Qt::UTC), "2024-05-20T14:30:00.250Z"},
        {QDateTime(date, QTime(14, 30, 0, 7), Qt::LocalTime), "2024-05-20T14:30:00.007"},
        {QDateTime(date, QTime(14, 30), Qt::OffsetFromUTC, 3600), "2024-05-20T13:30:00.000Z"},
    };
    for (const auto& [time, expected] : cases)
        EXPECT_EQ(isoText(time), QString::fromUtf8(expected));
}

TEST(JsonFieldsTest, MicrosecondsReadAndWriteBackUnchanged)
{
    const std::pair<const char*, const char*> cases[] = {
        // text read, text written
        {"2024-05-20T14:30:00.250123Z", "2024-05-20T14:30:00.250123Z"},
        {"2024-05-20T14:30:00.000001", "2024-05-20T14:30:00.000001"},
        {"2024-05-20T14:30:00.25010", "2024-05-20T14:30:00.250100"},
        {"2024-05-20T14:30:00.1234569Z", "2024-05-20T14:30:00.123456Z"},
        {"2024-05-20T14:30:00.250000Z", "2024-05-20T14:30:00.250Z"},
    };
    for (const auto& [read, written] : cases) {
        SCOPED_TRACE(read);
        const std::optional<MicroDateTime> time = parseIsoMicroTime(QString::fromUtf8(read));
        ASSERT_TRUE(time);
        EXPECT_EQ(isoText(*time), QString::fromUtf8(written));
    }
    const std::optional<MicroDateTime> time = parseIsoMicroTime(QStringLiteral("2024-05-20T14:30:00.250123+07:00"));
    ASSERT_TRUE(time);
    EXPECT_EQ(time->dateTime(), QDateTime(QDate(2024, 5, 20), QTime(7, 30, 0, 250), Qt::UTC));
    EXPECT_EQ(time->microsecond(), 123);
}

TEST(JsonFieldsTest, TurnsScalarsIntoText)
{
    const ModelJson json = ModelJson::parse(R"({"s":"a","i":-3,"u":18446744073709551615,"f":2048.9,"b":true,"n":null})");
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"s", QStringLiteral("a")},
        {"i", QStringLiteral("-3")},
        {"u", QStringLiteral("18446744073709551615")},
        {"f", QStringLiteral("2048.9")},
        {"b", QStringLiteral("true")},
        {"n", std::nullopt},
        {"missing", std::nullopt},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(asText(field(json, {key})), expected) << key;
}

TEST(JsonFieldsTest, FirstPresentKeyWins)
{
    const ModelJson json = ModelJson::parse(R"({"a":null,"b":1,"c":2})");
    EXPECT_EQ(field(json, {"a", "b", "c"}).key, "b");
    EXPECT_EQ(field(json, {"x", "y"}).key, "x");
    EXPECT_EQ(field(json, {"x", "y"}).value, nullptr);
}

TEST(JsonFieldsTest, ParsesDecimalInts)
{
    EXPECT_EQ(parseDecimalInt(QStringLiteral("2048")), 2048);
    EXPECT_EQ(parseDecimalInt(QStringLiteral("-7")), -7);
    EXPECT_EQ(parseDecimalInt(QStringLiteral("2048.0")), std::nullopt);
    EXPECT_EQ(parseDecimalInt(QStringLiteral("0x10")), std::nullopt);
    EXPECT_EQ(parseDecimalInt(QStringLiteral("99999999999999999999")), std::nullopt);
}

} // namespace
} // namespace tessaly::core
