#include "core/utils/message_search_text.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Ranges = QList<SearchTextRange>;

TEST(MessageSearchTextTest, RangesCoverWholeCharactersOfTheText)
{
    struct Case {
        const char* name;
        QString text;
        std::optional<QString> query;
        Ranges expected;
    };
    const Case cases[] = {
        {"accent folded", QStringLiteral("Cà phê"), QStringLiteral("ca"), {{0, 2}}},
        {"decomposed text", QStringLiteral("Ca\u0300 phe\u0302"), QStringLiteral("cà phê"), {{0, 8}}},
        {"decomposed query", QStringLiteral("Cà phê"), QStringLiteral("phe\u0302"), {{3, 6}}},
        {"every hit, left to right", QStringLiteral("đá Đa da"), QStringLiteral("da"), {{0, 2}, {3, 5}, {6, 8}}},
        {"hits do not overlap", QStringLiteral("aaaa"), QStringLiteral("aa"), {{0, 2}, {2, 4}}},
        {"trimmed query", QStringLiteral("xin chào bạn"), QStringLiteral("  CHAO "), {{4, 8}}},
        {"a mark ends inside the hit's last character", QStringLiteral("ne\u0301t"), QStringLiteral("ne"), {{0, 3}}},
        {"surrogate pairs count as one", QStringLiteral("😀ab😀ab"), QStringLiteral("ab"), {{2, 4}, {6, 8}}},
        {"no hit", QStringLiteral("Cà phê"), QStringLiteral("trà"), {}},
        {"one character", QStringLiteral("Cà phê"), QStringLiteral("c"), {}},
        {"one accented character", QStringLiteral("Cà phê"), QStringLiteral("a\u0300"), {}},
        {"blanks", QStringLiteral("Cà phê"), QStringLiteral("    "), {}},
        {"no query", QStringLiteral("Cà phê"), std::nullopt, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageSearchText::ranges(c.text, c.query), c.expected) << c.name;
}

TEST(MessageSearchTextTest, AHitStartingInsideTheLastOneIsDropped)
{
    // The query is two halves of neighbouring emoji, so its second hit
    // begins in the character where the first one ends.
    const QString text = QStringLiteral("😀😀😀");
    const QChar halves[] = {text.at(1), text.at(0)};
    const QString query(halves, 2);
    EXPECT_EQ(MessageSearchText::ranges(text, query), (Ranges{{0, 4}}));
}

QString characters(QChar c, int count)
{
    return QString(count, c);
}

TEST(MessageSearchTextTest, SnippetIsAWindowOf150CharactersAroundTheFirstMatch)
{
    const QString exact = characters(u'x', 150);
    EXPECT_EQ(MessageSearchText::snippet(exact, QStringLiteral("zz")), exact);

    // 500 characters before a 10-character match, 490 after it.
    const QString match = QStringLiteral("cà phê sữa");
    ASSERT_EQ(match.size(), 10);
    const QString before = characters(u'a', 430) + characters(u'b', 70);
    const QString after = characters(u'c', 80) + characters(u'd', 410);
    const QString text = before + match + after;
    ASSERT_EQ(text.size(), 1000);
    EXPECT_EQ(MessageSearchText::snippet(text, QStringLiteral("ca phe sua")),
              u'…' + characters(u'b', 70) + match + characters(u'c', 70) + u'…');
}

TEST(MessageSearchTextTest, SnippetStaysInsideTheText)
{
    const QString body = characters(u'x', 300);
    struct Case {
        const char* name;
        QString text;
        QString query;
        QString expected;
    };
    const Case cases[] = {
        {"no match: the start", body, QStringLiteral("zz"), characters(u'x', 150) + u'…'},
        {"match near the start", QStringLiteral("ab") + body, QStringLiteral("ab"),
         QStringLiteral("ab") + characters(u'x', 148) + u'…'},
        {"match near the end", body + QStringLiteral("ab"), QStringLiteral("ab"),
         u'…' + characters(u'x', 148) + QStringLiteral("ab")},
        {"a match longer than the window starts it", body + QStringLiteral("yy") + characters(u'z', 200),
         QStringLiteral("yy") + characters(u'z', 200), u'…' + QStringLiteral("yy") + characters(u'z', 148) + u'…'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageSearchText::snippet(c.text, c.query), c.expected) << c.name;
}

TEST(MessageSearchTextTest, SnippetCountsUserPerceivedCharacters)
{
    // 200 decomposed letters: 400 code units, 200 characters.
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("e\u0301");
    const QString snippet = MessageSearchText::snippet(text, std::nullopt);
    EXPECT_EQ(snippet, text.left(300) + u'…');
    const QString flags = QString(200, u'x') + QStringLiteral("🇻🇳🇻🇳");
    EXPECT_EQ(MessageSearchText::snippet(flags, QStringLiteral("🇻🇳🇻🇳")),
              u'…' + QString(148, u'x') + QStringLiteral("🇻🇳🇻🇳"));
}

} // namespace
} // namespace tessaly::core
