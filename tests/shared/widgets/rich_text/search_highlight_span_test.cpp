/*
 * Checks how search matches are marked in a finished span tree without changing its text. Each
 * test builds a small tree, passes it to highlightSearchSpan with a query, and reads the result
 * through pieces(), which puts brackets around the marked parts. The input is immutable and
 * shared, so comparing pointers tells whether a new tree was made. Further cases cover pills,
 * matches that cross spans, links and nested spans.
 */
#include "shared/widgets/rich_text/search_highlight_span.h"

#include <gtest/gtest.h>

namespace {

using namespace tessaly::widgets;
using tessaly::core::Brightness;

const SpanStyle kRoot{.color = QColor::fromRgba(0xFF0F172A), .size = 14.5};

// The children are moved in and the finished root becomes const, so a later difference can only
// come from a new tree.
std::shared_ptr<const InlineSpan> tree(InlineSpans children)
{
    InlineSpan root;
    root.style = kRoot;
    root.children = std::move(children);
    return std::make_shared<const InlineSpan>(std::move(root));
}

InlineSpan pill()
{
    return InlineSpan::embedded(MentionPill{.label = QStringLiteral("Kilo")});
}

// The pieces of one transformed text span as "text" or "[text]" for a match.
QString pieces(const InlineSpan& span)
{
    // A piece counts as a match when it has a style of its own, because unmarked pieces leave
    // theirs unset and the original style stays on the parent. Only direct children are read, so
    // nested spans need a call of their own.
    QString out;
    for (const InlineSpan& piece : span.children) {
        if (piece.isEmbedded() || !piece.text)
            continue;
        out += piece.style ? u'[' + *piece.text + u']' : *piece.text;
    }
    return out;
}

TEST(SearchHighlight, GivesBackTheVeryTreeWhenNothingMatches)
{
    const auto root = tree({InlineSpan::textSpan(QStringLiteral("nothing to see"))});
    // The letter n does occur in the text, so that query shows that a single character is too
    // short to search for. The last query consists of blanks only.
    const std::optional<QString> queries[] = {std::nullopt, QStringLiteral("zebra"), QStringLiteral("n"),
                                              QStringLiteral("  ")};
    for (const std::optional<QString>& query : queries)
        EXPECT_EQ(highlightSearchSpan(root, query, Brightness::light), root) << query.value_or("<none>").toStdString();
}

TEST(SearchHighlight, MarksAccentInsensitiveMatches)
{
    // The query has neither the capital nor the accent, yet the marked piece keeps the original
    // spelling.
    const auto root = tree({InlineSpan::textSpan(QStringLiteral("Cà phê sữa"))});
    const auto lit = highlightSearchSpan(root, QStringLiteral("ca"), Brightness::light);
    ASSERT_NE(lit, root);
    EXPECT_EQ(lit->style, kRoot);
    EXPECT_EQ(lit->plainText(), root->plainText());
    EXPECT_EQ(pieces(lit->children.front()), QStringLiteral("[Cà] phê sữa"));
    // The match opens the text, so the first piece is the marked one and its style can be
    // dereferenced.
    const SpanStyle highlight = *lit->children.front().children.front().style;
    EXPECT_EQ(highlight.weight, 700);
    EXPECT_EQ(highlight.color, QColor::fromRgba(0xFF493200));
    EXPECT_EQ(highlight.background, QColor::fromRgba(0xFFFFE7A3));
}

TEST(SearchHighlight, UsesTheDarkColoursOnADarkTheme)
{
    const auto lit = highlightSearchSpan(tree({InlineSpan::textSpan(QStringLiteral("find me"))}),
                                         QStringLiteral("find"), Brightness::dark);
    const SpanStyle highlight = *lit->children.front().children.front().style;
    EXPECT_EQ(highlight.color, QColor::fromRgba(0xFFFFF3C4));
    EXPECT_EQ(highlight.background, QColor::fromRgba(0xFF66501D));
}

TEST(SearchHighlight, CountsAPillAsOneCharacter)
{
    // Counted with the pill as one, the first text takes positions 0 to 2, the pill 3, and hello
    // starts at 5. A different count for the pill would shift the brackets.
    const auto root = tree({InlineSpan::textSpan(QStringLiteral("Hi ")), pill(),
                            InlineSpan::textSpan(QStringLiteral(" hello world"))});
    const auto lit = highlightSearchSpan(root, QStringLiteral("hello"), Brightness::light);
    ASSERT_EQ(lit->children.size(), 3u);
    EXPECT_EQ(pieces(lit->children[0]), QStringLiteral("Hi "));
    // Compares the pointers: the pill is shared with the input tree.
    EXPECT_EQ(lit->children[1].embed, root->children[1].embed);
    EXPECT_EQ(pieces(lit->children[2]), QStringLiteral(" [hello] world"));
}

TEST(SearchHighlight, AMatchAcrossSpansIsMarkedInEach)
{
    // Joined, the spans read "teapot ok" and the match covers positions 2 to 4. One letter falls
    // into the first span and two into the second.
    const auto root =
        tree({InlineSpan::textSpan(QStringLiteral("tea")), InlineSpan::textSpan(QStringLiteral("pot ok"))});
    const auto lit = highlightSearchSpan(root, QStringLiteral("apo"), Brightness::light);
    EXPECT_EQ(pieces(lit->children[0]), QStringLiteral("te[a]"));
    EXPECT_EQ(pieces(lit->children[1]), QStringLiteral("[po]t ok"));
}

TEST(SearchHighlight, PiecesOfALinkStayTappable)
{
    InlineSpan link = InlineSpan::textSpan(QStringLiteral("open the docs"), SpanStyle{.weight = 500});
    link.onTap = TapAction{TapAction::Kind::openLink, QStringLiteral("https://docs.example")};
    link.cursor = MouseCursor::click;
    const auto lit = highlightSearchSpan(tree({link}), QStringLiteral("docs"), Brightness::light);
    const InlineSpan& span = lit->children.front();
    EXPECT_EQ(span.style, link.style);
    EXPECT_EQ(span.onTap, link.onTap);
    // The text has moved into the pieces. If it stayed here too, it would appear twice.
    EXPECT_FALSE(span.text.has_value());
    EXPECT_EQ(pieces(span), QStringLiteral("open the [docs]"));
    // Whichever piece is hit, it has to lead to the same target as the whole link.
    for (const InlineSpan& piece : span.children) {
        EXPECT_EQ(piece.onTap, link.onTap);
        EXPECT_EQ(piece.cursor, MouseCursor::click);
    }
}

TEST(SearchHighlight, ASpansOwnTextComesBeforeItsChildren)
{
    // Parent and child together read "abab", so "ba" takes the last letter of the parent's text
    // and the first of the child's.
    InlineSpan parent = InlineSpan::textSpan(QStringLiteral("ab"));
    parent.children.push_back(InlineSpan::textSpan(QStringLiteral("ab")));
    const auto lit = highlightSearchSpan(tree({parent}), QStringLiteral("ba"), Brightness::light);
    const InlineSpan& span = lit->children.front();
    // Two pieces come from the parent's own text, followed by the original child.
    ASSERT_EQ(span.children.size(), 3u);
    EXPECT_EQ(*span.children[0].text, QStringLiteral("a"));
    EXPECT_EQ(*span.children[1].text, QStringLiteral("b"));
    EXPECT_TRUE(span.children[1].style.has_value());
    EXPECT_EQ(pieces(span.children[2]), QStringLiteral("[a]b"));
}

} // namespace
