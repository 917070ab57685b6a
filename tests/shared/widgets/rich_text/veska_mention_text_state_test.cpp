/*
 * Checks the state behind a message text: how it turns a body into styled content, and when it
 * shortens a long one. The fixture takes the object through its QML start-up first, so the tests
 * set properties on a completed object and read the content straight after. They cover the body
 * formats, default and custom styles, reuse of built spans under a changing search, and the
 * collapsed state. The collapse rule is also tested on its own as a static function of the body.
 */
#include "shared/widgets/rich_text/veska_mention_text_state.h"

#include <gtest/gtest.h>

namespace {

using namespace tessaly::widgets;

// Joining puts breaks only between the lines, so 14 lines contain 13 breaks and no empty line
// follows.
QString lines(int count, const QString& line = QStringLiteral("short"))
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << line;
    return out.join(u'\n');
}

struct Collapse {
    QString body;
    bool collapses;
};

class CollapseRule : public ::testing::TestWithParam<Collapse> {};

TEST_P(CollapseRule, CollapsesOver900UnitsOrOver14Lines)
{
    EXPECT_EQ(VeskaMentionTextState::shouldCollapse(GetParam().body), GetParam().collapses)
        << GetParam().body.size() << " units, " << GetParam().body.count(u'\n') + 1 << " lines";
}

// Each limit is tried on both sides while the other stays out of play. The runs of x are a single
// line, and lines(15) has just 75 letters and 14 breaks, or 89 units.
INSTANTIATE_TEST_SUITE_P(Bodies, CollapseRule,
                         ::testing::Values(Collapse{QString(901, u'x'), true}, Collapse{QString(900, u'x'), false},
                                           Collapse{lines(15), true}, Collapse{lines(14), false},
                                           // 900 units over 14 lines: 13 line breaks and 887 letters.
                                           Collapse{lines(13, QString(63, u'x')) + u'\n' + QString(68, u'y'), false},
                                           Collapse{QString(), false}));

class MentionTextState : public ::testing::Test {
protected:
    void SetUp() override
    {
        state_.setPrimaryColor(QColor::fromRgba(0xFF0068FF));
        state_.classBegin();
        state_.componentComplete();
    }

    VeskaMentionTextState state_;
};

TEST_F(MentionTextState, AnEmptyBodyShowsNothing)
{
    EXPECT_TRUE(state_.content().isEmpty());
    EXPECT_FALSE(state_.shouldCollapse());
}

TEST_F(MentionTextState, ReadsHtmlMarkdownAndPlainBodies)
{
    state_.setText(QStringLiteral("<b>bold</b> &amp; more"));
    EXPECT_EQ(state_.content().plainText(), QStringLiteral("bold & more"));
    // Only one level of escaping may be undone. A second pass would turn the remaining &lt; into a
    // bare angle bracket.
    state_.setText(QStringLiteral("**bold** &amp;lt;"));
    EXPECT_EQ(state_.content().plainText(), QStringLiteral("bold &lt;"));
    // Entities are decoded even in a body without any markup.
    state_.setText(QStringLiteral("plain &amp; simple"));
    EXPECT_EQ(state_.content().plainText(), QStringLiteral("plain & simple"));
}

TEST_F(MentionTextState, UsesTheDefaultBodyStyleInTheThemesColours)
{
    state_.setText(QStringLiteral("hello"));
    const SpanStyle light = *state_.content().root()->style;
    EXPECT_EQ(light.size, 14.5);
    EXPECT_EQ(light.height, 1.52);
    EXPECT_EQ(light.letterSpacing, 0.05);
    EXPECT_EQ(light.weight, 400);
    EXPECT_EQ(light.color, QColor::fromRgba(0xFF0F172A));
    EXPECT_EQ(state_.linkColor(), QColor::fromRgba(0xFF0068FF));
    // The switch takes effect without setting the text again. The link colour then no longer
    // equals the primary colour set in SetUp.
    state_.setDark(true);
    EXPECT_EQ(state_.content().root()->style->color, QColor::fromRgba(0xFFF1F5F9));
    EXPECT_EQ(state_.linkColor(), QColor::fromRgba(0xFF93C5FD));
}

TEST_F(MentionTextState, ACallersStyleReplacesTheDefault)
{
    state_.setText(QStringLiteral("hello"));
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(20);
    // DemiBold is weight 600 in Qt.
    font.setWeight(QFont::DemiBold);
    state_.setTextFont(font);
    state_.setTextColor(QColor(Qt::red));
    const SpanStyle custom = *state_.content().root()->style;
    EXPECT_EQ(custom.size, 20);
    EXPECT_EQ(custom.weight, 600);
    EXPECT_EQ(custom.color, QColor(Qt::red));
    // Resetting the font brings back the default size and not the last one set.
    state_.resetTextFont();
    EXPECT_EQ(state_.content().root()->style->size, 14.5);
}

TEST_F(MentionTextState, KeepsItsSpansWhileTheKeyHoldsAndHighlightsOnTop)
{
    state_.setText(QStringLiteral("find the needle here"));
    // Kept as a copy to compare with what the state returns after each change.
    const RichText built = state_.content();
    state_.setHighlightQuery(QStringLiteral("zebra"));
    EXPECT_EQ(state_.content(), built);
    state_.setHighlightQuery(QStringLiteral("needle"));
    EXPECT_NE(state_.content(), built);
    EXPECT_EQ(state_.content().plainText(), built.plainText());
    state_.setHighlightQuery(QString());
    // The highlight is laid over the built spans and not written into them, so clearing the query
    // brings back the same content.
    EXPECT_EQ(state_.content(), built);
    // Whose message it is belongs to the key, so this change makes the spans anew.
    state_.setOwnMessage(true);
    EXPECT_NE(state_.content(), built);
}

TEST_F(MentionTextState, WithoutARoomServiceNamesStayPlainText)
{
    // No room service exists here, so the member list is empty and the name cannot be matched. A
    // mention of the whole room needs no members and still becomes a pill.
    state_.setRoomId(QStringLiteral("!room:server"));
    state_.setText(QStringLiteral("@Kilo Echo and @all"));
    const auto& children = state_.content().root()->children;
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].text, QStringLiteral("@Kilo Echo and "));
    EXPECT_TRUE(children[1].isEmbedded());
}

TEST_F(MentionTextState, ALongBodyCollapsesUntilExpandedOrSearched)
{
    state_.setText(lines(20));
    EXPECT_TRUE(state_.collapsed());
    // A collapsed body shows fewer lines than the 14 it may have without collapsing, so a body of
    // 15 short lines hides three.
    EXPECT_EQ(state_.maximumLineCount(), 12);
    state_.toggleExpanded();
    EXPECT_TRUE(state_.expanded());
    EXPECT_FALSE(state_.collapsed());
    // Zero stands for no limit.
    EXPECT_EQ(state_.maximumLineCount(), 0);
    state_.toggleExpanded();
    EXPECT_TRUE(state_.collapsed());
    state_.setHighlightQuery(QStringLiteral("short"));
    EXPECT_FALSE(state_.collapsed());
    // A search opens the body so that matches are not hidden, but the rule itself looks only at
    // the body and still holds.
    EXPECT_TRUE(state_.shouldCollapse());
}

} // namespace
