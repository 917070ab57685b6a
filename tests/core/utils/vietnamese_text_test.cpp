#include "core/utils/vietnamese_text.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

TEST(VietnameseTextTest, FoldsEveryLetterOfTheTableToItsBase)
{
    struct Row {
        QChar base;
        QString letters;
    };
    const Row rows[] = {
        {u'a', QStringLiteral("àáạảãâầấậẩẫăằắặẳẵ")},
        {u'e', QStringLiteral("èéẹẻẽêềếệểễ")},
        {u'i', QStringLiteral("ìíịỉĩ")},
        {u'o', QStringLiteral("òóọỏõôồốộổỗơờớợởỡ")},
        {u'u', QStringLiteral("ùúụủũưừứựửữ")},
        {u'y', QStringLiteral("ỳýỵỷỹ")},
        {u'd', QStringLiteral("đĐ")},
    };
    qsizetype total = 0;
    for (const Row& row : rows) {
        total += row.letters.size();
        EXPECT_EQ(VietnameseText::fold(row.letters), QString(row.letters.size(), row.base));
        // Capitals fold through lower-casing.
        EXPECT_EQ(VietnameseText::fold(row.letters.toUpper()), QString(row.letters.size(), row.base));
    }
    EXPECT_EQ(total, 68);
}

TEST(VietnameseTextTest, LeavesEveryOtherCharacterAlone)
{
    struct Case {
        QString text;
        QString folded;
    };
    const Case cases[] = {
        {QStringLiteral("Cà Phê Sữa Đá"), QStringLiteral("ca phe sua da")},
        {QStringLiteral("ñüçøß"), QStringLiteral("ñüçøß")},
        // Decomposed marks are not this fold's business.
        {QStringLiteral("e\u0301"), QStringLiteral("e\u0301")},
        {QStringLiteral("日本 😀 123"), QStringLiteral("日本 😀 123")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VietnameseText::fold(c.text), c.folded) << c.text.toStdString();
}

TEST(VietnameseTextTest, MatchesIgnoringCaseAndAccents)
{
    struct Case {
        std::optional<QString> text;
        QString query;
        bool matches;
    };
    const Case cases[] = {
        {QStringLiteral("Cà phê sữa đá"), QStringLiteral("ca phe sua"), true},
        {QStringLiteral("Cà phê sữa đá"), QStringLiteral("  CÀ PHÊ  "), true},
        {QStringLiteral("ca phe sua da"), QStringLiteral("cà phê"), true},
        {QStringLiteral("Cà phê sữa đá"), QStringLiteral("tra"), false},
        {QStringLiteral("Cà phê"), QString(), true},
        {std::nullopt, QString(), true},
        {std::nullopt, QStringLiteral("   "), true},
        {std::nullopt, QStringLiteral("ca"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VietnameseText::matches(c.text, c.query), c.matches)
            << c.text.value_or("<none>").toStdString() << " / " << c.query.toStdString();
}

} // namespace
} // namespace tessaly::core
