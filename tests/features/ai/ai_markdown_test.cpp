/*
 * Follows an AI answer from Markdown text to what is drawn. parseContent splits the answer into
 * text and code segments at closed fences, formatText breaks text into lines that become headings
 * or inline runs, and parseInline finds bold and code inside one line. textSpan then gives each
 * run its style on top of a body style from the theme. AiMarkdownBlockModel exposes the segments
 * as rows and, while an answer is streaming in, has to report small row changes instead of
 * resetting.
 */
#include "features/ai/widgets/ai_markdown.h"
#include "features/ai/widgets/ai_markdown_block_model.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using Kind = AiMarkdownRun::Kind;
using Segments = std::vector<AiMarkdownSegment>;
using Runs = std::vector<AiMarkdownRun>;

// A text segment has no language at all, whereas code below always sets one, empty for a fence
// without a word. The two differ when segments are compared, so the helpers must keep them apart.
AiMarkdownSegment text(const char* value)
{
    return {.isCode = false, .text = QString::fromUtf8(value), .code = {}, .language = std::nullopt};
}

AiMarkdownSegment code(const char* value, const char* language)
{
    return {.isCode = true, .text = {}, .code = QString::fromUtf8(value), .language = QString::fromUtf8(language)};
}

AiMarkdownRun run(Kind kind, const char* value)
{
    return {kind, QString::fromUtf8(value)};
}

// Line breaks are runs of their own that carry the newline, so joining the texts of all runs keeps
// the line structure.
const AiMarkdownRun kBreak{Kind::lineBreak, QStringLiteral("\n")};

// Gives the numeric kind and the text of each run for failure messages, for example "0:a|" for a
// first-kind run holding "a".
std::string describe(const Runs& runs)
{
    std::string out;
    for (const AiMarkdownRun& r : runs)
        out += std::to_string(int(r.kind)) + ":" + r.text.toStdString() + "|";
    return out;
}

TEST(AiMarkdownTest, ClosedFencesBecomeCodeAndTheRestStaysText)
{
    struct Case {
        const char* name;
        const char* content;
        Segments segments;
    };
    // The line break after the opening fence belongs to the fence, but the one after the closing
    // fence stays with the following text: "\nSau". The language is the run of letters, digits,
    // hyphens and underscores directly after the fence, so "```x = 1```" loses its x to the
    // language and keeps " = 1" as code. An unclosed fence is not split off, not even from the
    // text before it, because an answer still arriving may yet close it.
    const Case cases[] = {
        {"empty", "", {}},
        {"plain text", "Xin chào", {text("Xin chào")}},
        {"text, python code, text", "Trước\n```python\nprint(1)\n```\nSau",
         {text("Trước\n"), code("print(1)\n", "python"), text("\nSau")}},
        {"two blocks apart by line breaks", "```a\nx```\n\n```b\ny```",
         {code("x", "a"), text("\n\n"), code("y", "b")}},
        {"fence without a word", "```\nls -la\n```", {code("ls -la\n", "")}},
        {"a word right after the fence is its language", "```x = 1```", {code(" = 1", "x")}},
        {"a word with a hyphen and underscore", "```objective-c_2\n@end```", {code("@end", "objective-c_2")}},
        {"a fence never closed stays text", "Xem:\n```js\nlet a", {text("Xem:\n```js\nlet a")}},
        {"a second fence still open", "```a\n1```\n```b\n2", {code("1", "a"), text("\n```b\n2")}},
        {"code spans blank lines", "```\na\n\nb```", {code("a\n\nb", "")}},
        {"an image tag is text", "<img src=\"https://x.example/a.png\">",
         {text("<img src=\"https://x.example/a.png\">")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AiMarkdown::parseContent(QString::fromUtf8(c.content)), c.segments) << c.name;
}

TEST(AiMarkdownTest, LinesBecomeHeadingsOrInlineRunsWithBreaksBetween)
{
    struct Case {
        const char* name;
        const char* text;
        Runs runs;
    };
    // A heading needs one to three hashes and then a space, and its text is not searched for bold
    // or code. Breaks stand between lines and an empty line adds no run, so "a\n\nb" gives two
    // breaks in a row and "a\n" ends with one. Only \n splits lines; a \r remains at the end of
    // its run.
    const Case cases[] = {
        {"levels one to three", "# A\n## B\n### C",
         {run(Kind::heading1, "A"), kBreak, run(Kind::heading2, "B"), kBreak, run(Kind::heading3, "C")}},
        {"four hashes is an ordinary line", "#### D", {run(Kind::plain, "#### D")}},
        {"a hash without a space is ordinary", "#tag", {run(Kind::plain, "#tag")}},
        {"a heading keeps its asterisks", "## **Đậm**", {run(Kind::heading2, "**Đậm**")}},
        {"empty lines stay", "a\n\nb", {run(Kind::plain, "a"), kBreak, kBreak, run(Kind::plain, "b")}},
        {"a trailing line break", "a\n", {run(Kind::plain, "a"), kBreak}},
        {"a carriage return stays on its line", "a\r\nb", {run(Kind::plain, "a\r"), kBreak, run(Kind::plain, "b")}},
        {"lists and links as written", "- [x](http://a.example)",
         {run(Kind::plain, "- [x](http://a.example)")}},
    };
    for (const Case& c : cases) {
        const Runs runs = AiMarkdown::formatText(QString::fromUtf8(c.text));
        EXPECT_EQ(runs, c.runs) << c.name << ": " << describe(runs);
    }
}

TEST(AiMarkdownTest, BoldAndInlineCodeEndAtTheirNearestMarker)
{
    struct Case {
        const char* name;
        const char* line;
        Runs runs;
    };
    // The line is read from left to right and the earliest marker wins: in "`**x**` y" the
    // backtick comes first, so the asterisks are code text. A marker closes at the nearest match,
    // which makes "**a** và **b**" two bold runs and not one long one. Nothing is nested, an empty
    // pair still gives a run, and a marker without a partner stays as ordinary text.
    const Case cases[] = {
        {"plain, bold, plain, code", "Dùng **lệnh** này: `ls`",
         {run(Kind::plain, "Dùng "), run(Kind::bold, "lệnh"), run(Kind::plain, " này: "), run(Kind::code, "ls")}},
        {"an unclosed pair and single asterisks as written", "**mở và *nghiêng*",
         {run(Kind::plain, "**mở và *nghiêng*")}},
        {"two backticks give an empty chip", "a``b", {run(Kind::plain, "a"), run(Kind::code, ""), run(Kind::plain, "b")}},
        {"four asterisks give an empty bold run", "****", {run(Kind::bold, "")}},
        {"lazy: two bold runs", "**a** và **b**",
         {run(Kind::bold, "a"), run(Kind::plain, " và "), run(Kind::bold, "b")}},
        {"bold tried first at a position", "**`x`**", {run(Kind::bold, "`x`")}},
        {"code keeps asterisks", "`**x**` y", {run(Kind::code, "**x**"), run(Kind::plain, " y")}},
        {"underscores and strikes as written", "_a_ ~~b~~", {run(Kind::plain, "_a_ ~~b~~")}},
        {"an image tag as written", "<img src=x onerror=y>", {run(Kind::plain, "<img src=x onerror=y>")}},
        {"empty line", "", {}},
    };
    for (const Case& c : cases) {
        const Runs runs = AiMarkdown::parseInline(QString::fromUtf8(c.line));
        EXPECT_EQ(runs, c.runs) << c.name << ": " << describe(runs);
    }
}

TEST(AiMarkdownTest, TheCodeLabelIsTheLanguageInUpperCaseElseCode)
{
    EXPECT_EQ(AiMarkdown::codeLabel(QStringLiteral("py")), QStringLiteral("PY"));
    // An empty language is what parseContent gives for a fence without a word, so it needs the
    // same fallback as no language.
    EXPECT_EQ(AiMarkdown::codeLabel(QString()), QStringLiteral("CODE"));
    EXPECT_EQ(AiMarkdown::codeLabel(std::nullopt), QStringLiteral("CODE"));
}

TEST(AiMarkdownTest, EachRunKindIsDrawnInItsStyleOverTheBodyStyle)
{
    const AiMarkdownTheme theme{.text = QColor(Qt::white), .accent = QColor(Qt::cyan), .family = QStringLiteral("Be")};
    // An empty optional means the run must leave that property unset, so that it comes from the
    // body style. Heading three sets 14 explicitly although the body has the same size.
    struct Case {
        Kind kind;
        std::optional<int> weight;
        std::optional<double> size;
        std::optional<QColor> color;
        std::optional<QString> family;
    };
    const Case cases[] = {
        {Kind::plain, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {Kind::bold, 700, std::nullopt, std::nullopt, std::nullopt},
        {Kind::code, 600, 13, theme.accent, QStringLiteral("monospace")},
        {Kind::heading1, 700, 18, theme.accent, std::nullopt},
        {Kind::heading2, 700, 16, theme.accent, std::nullopt},
        {Kind::heading3, 700, 14, theme.accent, std::nullopt},
    };
    for (const Case& c : cases) {
        const widgets::InlineSpan span = AiMarkdownBlockModel::textSpan({{c.kind, QStringLiteral("x")}}, theme);
        ASSERT_EQ(span.children.size(), 1u);
        // The style is read for plain runs as well, so textSpan has to attach one even when it
        // sets nothing in it.
        const widgets::SpanStyle& style = *span.children.front().style;
        EXPECT_EQ(style.weight, c.weight) << int(c.kind);
        EXPECT_EQ(style.size, c.size) << int(c.kind);
        EXPECT_EQ(style.color, c.color) << int(c.kind);
        EXPECT_EQ(style.family, c.family) << int(c.kind);
        EXPECT_EQ(span.children.front().text, QStringLiteral("x")) << "the run's text as it stands";
        // A tap handler would make text written by the model act as a link.
        EXPECT_FALSE(span.children.front().onTap) << "nothing in an answer opens";
    }
    // Even with no runs the root carries the body style, which the children rely on for everything
    // they leave unset.
    const widgets::InlineSpan root = AiMarkdownBlockModel::textSpan({}, theme);
    const widgets::SpanStyle& body = *root.style;
    EXPECT_EQ(body.size, 14);
    EXPECT_EQ(body.height, 1.5);
    EXPECT_EQ(body.color, theme.text);
    EXPECT_EQ(body.family, theme.family);
}

TEST(AiMarkdownTest, AGrowingAnswerRedrawsOnlyTheBlocksThatChanged)
{
    AiMarkdownBlockModel model;
    // Gives three rows: "Mở đầu\n", the code "x = 1\n" and "\nTiếp". The spies are created only
    // afterwards, so the insertions of this first fill are not counted.
    model.setContent(QStringLiteral("Mở đầu\n```py\nx = 1\n```\nTiếp"));
    ASSERT_EQ(model.rowCount(), 3);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    const auto kind = [&](int row) { return model.data(model.index(row), AiMarkdownBlockModel::KindRole).toString(); };

    model.setContent(model.content() + QStringLiteral(" theo"));
    ASSERT_EQ(changed.size(), 1);
    // The first argument of dataChanged is the top-left index. Touching rows 0 or 1 here would
    // redraw blocks whose text did not change.
    EXPECT_EQ(changed.first().first().toModelIndex().row(), 2) << "only the last text block";
    // A fence opens: still text until it closes, then the text splits into text and code.
    model.setContent(model.content() + QStringLiteral("\n```sh\nls"));
    EXPECT_EQ(model.rowCount(), 3);
    // Closing the fence shortens the last text to "\nTiếp theo\n" and adds the code "ls" as row 3,
    // reported as one insertion.
    model.setContent(model.content() + QStringLiteral("```"));
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(kind(3), QStringLiteral("code"));
    EXPECT_EQ(model.data(model.index(3), AiMarkdownBlockModel::LabelRole).toString(), QStringLiteral("SH"));
    EXPECT_EQ(inserted.size(), 1);
    model.setContent(QStringLiteral("Mở đầu"));
    EXPECT_EQ(model.rowCount(), 1);
    // Rows 1 to 3 go in a single removal, since the spy counts signals and not rows.
    EXPECT_EQ(removed.size(), 1);
    // A reset would make views rebuild every block, so even a shrinking answer must be handled
    // through row changes.
    EXPECT_TRUE(reset.isEmpty());
    // Empty content has no segments, so the last row goes too instead of staying as an empty text
    // block.
    model.setContent(QString());
    EXPECT_EQ(model.rowCount(), 0);
}

} // namespace
} // namespace tessaly::features::ai
