/*
 * Tests how message HTML becomes styled inline spans. The fixture's build() runs a
 * VeskaSpanBuilder with a light or dark theme and optional participants. Tests of layout and links
 * then compare spanText's flat rendering, in which links, pills and tables have a notation of
 * their own, while tests of style pick a span by its text with spanOf() and look at its fields.
 * Colour parsing is tested directly through the static parseHtmlColor.
 */
#include "shared/widgets/rich_text/veska_span_builder.h"
#include "tests/shared/widgets/rich_text/span_text.h"

#include <gtest/gtest.h>

namespace {

using namespace tessaly::widgets;
using tessaly::testing::spanText;

const QColor kBodyColour = QColor::fromRgba(0xFF0F172A);
const QColor kPrimaryColour = QColor::fromRgba(0xFF0068FF);

SpanTheme theme(bool dark)
{
    // Links have a colour of their own only in the dark theme; in the light one they share the
    // primary colour.
    return {.dark = dark, .primary = kPrimaryColour, .link = dark ? QColor::fromRgba(0xFF93C5FD) : kPrimaryColour};
}

class HtmlSpans : public ::testing::Test {
protected:
    InlineSpans build(const char* html, bool dark = false, const Participants& participants = {}) const
    {
        return builder_.buildHtmlSpans(theme(dark), kBodyColour, participants, QString::fromUtf8(html));
    }

    // The first span whose text is exactly `text`.
    static const InlineSpan& spanOf(const InlineSpans& spans, const char* text)
    {
        // The result refers into the caller's list, so that list must be kept in a variable while
        // the span is used. A text that is not found throws, which fails the test with the text
        // named.
        for (const InlineSpan& span : spans) {
            if (span.text == QString::fromUtf8(text))
                return span;
        }
        throw std::runtime_error(std::string("no span ") + text);
    }

    // current_test_info() is null unless a test is running, so the fixture can only be built as
    // part of one.
    VeskaSpanBuilder builder_{QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())};
};

// One piece of HTML and the flat text that spanText must give for it.
struct Layout {
    const char* html;
    const char* text;
};

// HtmlSpans is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class HtmlLayout : public HtmlSpans, public ::testing::WithParamInterface<Layout> {};

TEST_P(HtmlLayout, LaysOutBlocksWithTheirLineBreaks)
{
    EXPECT_EQ(spanText(build(GetParam().html)).toStdString(), GetParam().text);
}

// A closing paragraph ends its line, a heading after it gets an empty line before it, and a break
// at the very start is dropped. Entities are decoded once, so "&amp;amp;" ends as "&amp;". An
// unknown tag loses only its tags, while mx-reply goes with all its content. Closing tags that
// match nothing are ignored.
INSTANTIATE_TEST_SUITE_P(
    Blocks, HtmlLayout,
    ::testing::Values(Layout{"a<br><br>b", "a\nb"}, Layout{"<p>x</p><p>y</p>", "x\ny\n"},
                      Layout{"<br>start", "start"}, Layout{"<p>para</p><h2>Head</h2>after", "para\n\nHead\nafter"},
                      Layout{"<ul><li>one</li><li>two</li></ul>", "• one\n• two\n"},
                      Layout{"a<blockquote>quoted</blockquote>", "a\n▍ quoted"},
                      Layout{"a<hr>b", "a\n──────────────\nb"}, Layout{"x<unknown>y</unknown>", "xy"},
                      Layout{"5 &lt; 6 &amp;amp;", "5 < 6 &amp;"},
                      Layout{"<mx-reply><blockquote>old</blockquote></mx-reply>new", "new"},
                      Layout{"</b></i>closing first<b>x</b>", "closing firstx"}));

TEST_F(HtmlSpans, FormattingTagsSetTheStyleOfTheirText)
{
    const InlineSpans spans = build("<b>bold</b><i>it</i><u>under</u><del>gone</del><code>c</code>plain");
    EXPECT_EQ(spanOf(spans, "bold").style->weight, 700);
    EXPECT_EQ(spanOf(spans, "it").style->italic, true);
    EXPECT_EQ(spanOf(spans, "under").style->decoration, TextDecoration::underline);
    EXPECT_EQ(spanOf(spans, "gone").style->decoration, TextDecoration::lineThrough);
    const SpanStyle code = *spanOf(spans, "c").style;
    EXPECT_EQ(code.family, QStringLiteral("monospace"));
    EXPECT_EQ(code.size, 13.5);
    EXPECT_EQ(code.color, QColor::fromRgba(0xFFC026D3));
    EXPECT_EQ(code.background, QColor::fromRgba(0xFFF1F5F9));
    // The text after the last closing tag has the base style again, so none of the five tags leaks
    // into what follows.
    const SpanStyle plain = *spanOf(spans, "plain").style;
    EXPECT_EQ(plain.weight, 400);
    EXPECT_EQ(plain.italic, false);
    EXPECT_EQ(plain.color, kBodyColour);
    EXPECT_EQ(plain.decoration, TextDecoration::none);
}

TEST_F(HtmlSpans, HeadingsShowInThreeSizesAndQuotesInItalics)
{
    const InlineSpans spans =
        build("<h1>one</h1><h2>two</h2><h3>three</h3><h6>six</h6><blockquote>q</blockquote>", true);
    EXPECT_EQ(spanOf(spans, "one").style->size, 17);
    // Sizes fall from 17 to 15.5 to 14.5, and h3 and h6 share the smallest.
    EXPECT_EQ(spanOf(spans, "two").style->size, 15.5);
    EXPECT_EQ(spanOf(spans, "three").style->size, 14.5);
    EXPECT_EQ(spanOf(spans, "six").style->size, 14.5);
    EXPECT_EQ(spanOf(spans, "six").style->weight, 700);
    EXPECT_EQ(spanOf(spans, "one").style->color, QColor::fromRgba(0xFF93C5FD));
    EXPECT_EQ(spanOf(spans, "q").style->italic, true);
    // The bar in front of a quote is a span of its own, with a colour apart from the quoted text.
    EXPECT_EQ(spanOf(spans, "▍ ").style->color, QColor::fromRgba(0xFF3B82F6));
}

TEST_F(HtmlSpans, AnUncolouredInnerSpanEndsTheOuterColour)
{
    // The inner span sets no colour, so b is still red, but the first closing tag ends the red for
    // c as well. The second closing tag then has no colour left to end.
    const InlineSpans spans = build("<span style=\"color: red\">a<span>b</span>c</span>d");
    const QColor red = QColor::fromRgba(0xFFDC2626);
    EXPECT_EQ(spanOf(spans, "a").style->color, red);
    EXPECT_EQ(spanOf(spans, "b").style->color, red);
    EXPECT_EQ(spanOf(spans, "c").style->color, kBodyColour);
    EXPECT_EQ(spanOf(spans, "d").style->color, kBodyColour);
}

TEST_F(HtmlSpans, FontTagsColourTheirText)
{
    const InlineSpans spans = build("<font color='#123456'>x</font><font color=\"purple\">y</font>");
    EXPECT_EQ(spanOf(spans, "x").style->color, QColor::fromRgba(0xFF123456));
    // Purple is not among the names the parser knows, so the text keeps the body colour.
    EXPECT_EQ(spanOf(spans, "y").style->color, kBodyColour);
}

struct ColorCase {
    const char* value;
    bool dark;
    // The expected colour, or no value where the text must be refused.
    std::optional<QRgb> color;
};

class HtmlColor : public ::testing::TestWithParam<ColorCase> {};

TEST_P(HtmlColor, ReadsHexAndNamedColours)
{
    const auto color = VeskaSpanBuilder::parseHtmlColor(QString::fromUtf8(GetParam().value), GetParam().dark);
    // Stops here when only one side has a colour, so the value is read below only if both have
    // one.
    ASSERT_EQ(color.has_value(), GetParam().color.has_value()) << GetParam().value;
    if (color) {
        EXPECT_EQ(color->rgba(), *GetParam().color) << GetParam().value;
    }
}

// Three digits are doubled, so #123 is 112233; four and eight digits are refused. Case and outer
// spaces do not matter. In the dark theme some colours are replaced by readable ones, as #ccc by
// F87171 and #123 by 93C5FD, while #4080c0 stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Values, HtmlColor,
    ::testing::Values(ColorCase{"#ccc", true, 0xFFF87171}, ColorCase{"#ccc", false, 0xFFCCCCCC},
                      ColorCase{"#123", true, 0xFF93C5FD}, ColorCase{"#123", false, 0xFF112233},
                      ColorCase{"#1234", true, std::nullopt}, ColorCase{"#12345678", false, std::nullopt},
                      ColorCase{" #FF0080 ", true, 0xFFF87171}, ColorCase{"#ee8800", true, 0xFFF87171},
                      ColorCase{"#4080c0", true, 0xFF4080C0}, ColorCase{"#zzzzzz", false, std::nullopt},
                      ColorCase{"Red", true, 0xFFF87171}, ColorCase{"blue", false, 0xFF2563EB},
                      ColorCase{"green", true, 0xFF4ADE80}, ColorCase{"orange", false, 0xFFF59E0B},
                      ColorCase{"purple", false, std::nullopt}));

// In the expected text a link is written <target|text>, with "app:" before a target handled inside
// the app, and a mention pill is written [name=user id].
struct LinkCase {
    const char* html;
    const char* text;
};

class HtmlLinks : public HtmlSpans, public ::testing::WithParamInterface<LinkCase> {};

// Message bodies come from other users: only web and mail links open, and
// permalinks stay in the app.
TEST_P(HtmlLinks, OpenOnlyWhatMayLeaveTheApp)
{
    EXPECT_EQ(spanText(build(GetParam().html)).toStdString(), GetParam().text);
}

// A refused scheme loses the link but keeps its text. The data-href case shows that the attribute
// name must match as a whole, and the last case that a bare address in plain text becomes a link
// too.
INSTANTIATE_TEST_SUITE_P(
    Schemes, HtmlLinks,
    ::testing::Values(
        LinkCase{"<a href=\"https://host/page\">site</a>", "<https://host/page|site>"},
        LinkCase{"<a href='mailto:kilo@example.org'>mail</a>", "<mailto:kilo@example.org|mail>"},
        LinkCase{"<a href=\"javascript:alert(1)\">click</a>", "click"},
        LinkCase{"<a href=\"ftp://host/file\">file</a>", "file"},
        LinkCase{"<a href=\"file:///etc/passwd\">local</a>", "local"},
        LinkCase{"<a data-href=\"javascript:x\">x</a>", "x"},
        LinkCase{"<a href=\"https://matrix.to/#/!room:server\">room</a>",
                 "<app:https://matrix.to/#/!room:server|room>"},
        LinkCase{"<a href=\"https://matrix.to/#/@ann:server\">Ann</a>", "[Ann=@ann:server]"},
        LinkCase{"<b>see https://x.example/a</b>", "see <https://x.example/a|https://x.example/a>"}));

TEST_F(HtmlSpans, ALinkIsUnderlinedInTheLinkColour)
{
    const InlineSpans spans = build("<a href=\"https://host\"><b>bold link</b></a>");
    const InlineSpan& link = spanOf(spans, "bold link");
    EXPECT_EQ(link.style->color, kPrimaryColour);
    // The bold tag inside the anchor adds its weight without undoing the link's colour or
    // underline.
    EXPECT_EQ(link.style->weight, 700);
    EXPECT_EQ(link.style->decoration, TextDecoration::underline);
    EXPECT_EQ(link.style->decorationColor, kPrimaryColour);
    EXPECT_EQ(link.cursor, MouseCursor::click);
}

TEST_F(HtmlSpans, APermalinkAnchorBecomesAPillOfThatUserEvenWithoutMembership)
{
    // The user id is percent-encoded here: %40 is "@" and %3A is ":", so the pill must carry the
    // decoded @ann:server.
    const InlineSpans outsider = build("<a href=\"https://matrix.to/#/%40ann%3Aserver\">Ann</a> hi");
    EXPECT_EQ(spanText(outsider), QStringLiteral("[Ann=@ann:server] hi"));
    // Nothing comes before the anchor, so the pill is the first span. std::get throws if the embed
    // is of another kind.
    const auto& pill = std::get<MentionPill>(*outsider.front().embed);
    EXPECT_TRUE(pill.tappable());
    EXPECT_FALSE(pill.roomWide);

    // A raw link text gives way to the member's name, with the member's avatar.
    const Participants members{{.userId = QStringLiteral("@ann:server"), .displayName = QStringLiteral("Ann Lee"),
                                .avatarUrl = QStringLiteral("mxc://server/ann")}};
    const InlineSpans member = build("<a href=\"https://matrix.to/#/@ann:server\">@ann:server</a>", false, members);
    EXPECT_EQ(spanText(member), QStringLiteral("[Ann Lee=@ann:server]"));
    // Membership is what gives the pill an avatar to lead with.
    EXPECT_EQ(std::get<MentionPill>(*member.front().embed).leading, MentionPill::Leading::avatar);
}

TEST_F(HtmlSpans, MentionsInsideFormattedTextKeepTheSegmentStyle)
{
    // The name holds a space, so the mention has to be matched against the whole display name and
    // not just up to the next blank.
    const Participants members{{.userId = QStringLiteral("@kilo:server"), .displayName = QStringLiteral("Kilo Echo")}};
    const InlineSpans spans = build("<i>ask @Kilo Echo now</i>", false, members);
    EXPECT_EQ(spanText(spans), QStringLiteral("ask [Kilo Echo=@kilo:server] now"));
    // The pill splits the italic text in two, and the part after it must still be italic.
    EXPECT_EQ(spanOf(spans, " now").style->italic, true);
}

TEST_F(HtmlSpans, ATableWithHeaderCellsGetsAHeaderRowAndAlternatingRows)
{
    const InlineSpans spans = build("before<table><tr><th>Name</th><th align=\"right\">Qty</th></tr>"
                                    "<tr><td>tea</td><td style=\"text-align:center\"><b>2</b></td></tr>"
                                    "<tr><td>milk</td></tr></table>after");
    EXPECT_EQ(spanText(spans), QStringLiteral("before\n[table]\nafter"));
    // The text and the line break before the table come first, so the table is the span at index
    // 2.
    const auto& table = std::get<RichTable>(*spans[2].embed);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_TRUE(table.rows[0].header);
    EXPECT_EQ(table.rows[0].background, QColor::fromRgba(0xFFF1F5F9));
    // Rows below the header alternate between two backgrounds, starting with the tinted one.
    EXPECT_EQ(table.rows[1].background, QColor::fromRgba(0xFFF8FAFC));
    EXPECT_EQ(table.rows[2].background, QColor::fromRgba(0xFFFFFFFF));
    // Header cells are centred and body cells left-aligned by default; an align attribute or a
    // text-align style overrides that.
    EXPECT_EQ(table.rows[0].cells[0].alignment, RichTableCell::Alignment::center);
    EXPECT_EQ(table.rows[0].cells[1].alignment, RichTableCell::Alignment::right);
    EXPECT_EQ(table.rows[1].cells[0].alignment, RichTableCell::Alignment::left);
    EXPECT_EQ(table.rows[1].cells[1].alignment, RichTableCell::Alignment::center);
    EXPECT_EQ(table.rows[0].cells[0].content->style->weight, 700);
    EXPECT_EQ(table.rows[0].cells[0].content->style->color, QColor::fromRgba(0xFF0F172A));
    EXPECT_EQ(table.rows[1].cells[1].content->plainText(), QStringLiteral("2"));
    // The bold tag belongs to a child span of the cell, whereas a header cell has its weight on
    // the content itself.
    EXPECT_EQ(table.rows[1].cells[1].content->children.front().style->weight, 700);
    // A short row is not filled up: the third one keeps its single cell beside two columns above
    // it.
    EXPECT_EQ(table.rows[2].cells.size(), 1u);
}

TEST_F(HtmlSpans, DarkTablesUseTheDarkRowColours)
{
    const InlineSpans spans = build("<table><tr><th>h</th></tr><tr><td>a</td></tr><tr><td>b</td></tr></table>", true);
    const auto& table = std::get<RichTable>(*spans.front().embed);
    EXPECT_EQ(table.rows[0].background, QColor::fromRgba(0xFF1E293B));
    // The first body row is white at alpha 5 of 255, so it is compared with its alpha included.
    EXPECT_EQ(table.rows[1].background.rgba(), qRgba(255, 255, 255, 5));
    EXPECT_EQ(table.rows[2].background, QColor::fromRgba(0xFF0F172A));
    EXPECT_EQ(table.frameBorder, QColor::fromRgba(0xFF334155));
    EXPECT_EQ(table.rows[0].cells[0].content->style->color, QColor::fromRgba(0xFFFFFFFF));
}

TEST_F(HtmlSpans, ATableWithoutRowsDisappearsWithItsText)
{
    // Text that stands in a table outside any cell has no place to go, so it disappears along with
    // the tags.
    EXPECT_EQ(spanText(build("a<table>lost text</table>b")), QStringLiteral("ab"));
    // An unclosed table is no table: its tags are dropped and its texts run together.
    EXPECT_EQ(spanText(build("<table><tr><td>x</td><td>y</td></tr>")), QStringLiteral("xy"));
}

} // namespace
