/*
 * Table-driven tests for the static text functions of VeskaMentionText: two probes that tell what
 * kind of body a string is, a converter from Markdown to HTML, and a cleaner for HTML. Each suite
 * pairs an input with its exact result, and one parameterised test body runs once per pair, so a
 * new rule is covered by adding a row. No widget, window or event loop is involved, and the rows
 * share no state, so their order is free.
 */
#include "shared/widgets/rich_text/veska_mention_text.h"

#include <gtest/gtest.h>

using tessaly::widgets::VeskaMentionText;

namespace {

// Serves both probes. The input is UTF-8 and is also printed on failure, which identifies the row
// that broke.
struct Case {
    const char* input;
    bool expected;
};

class IsHtml : public ::testing::TestWithParam<Case> {};

TEST_P(IsHtml, TellsHtmlByItsMarkers)
{
    EXPECT_EQ(VeskaMentionText::isHtml(QString::fromUtf8(GetParam().input)), GetParam().expected) << GetParam().input;
}

// A "<" alone is not enough: "5 < 6" and "I <3 this" stay plain text. The tag name has to match in
// full, so "<pa>" fails where "<p>" passes. Letter case does not matter, and a lone closing tag
// such as "</div>" already counts.
INSTANTIATE_TEST_SUITE_P(Bodies, IsHtml,
                         ::testing::Values(Case{"Hello <b>world</b>", true}, Case{"5 < 6", false},
                                           Case{"I <3 this", false}, Case{"<P>upper case</P>", true},
                                           Case{"a<br>b", true}, Case{"<p>x</p>", true},
                                           Case{"<pa>not a paragraph", false}, Case{"<mx-reply>", false},
                                           Case{"line</div>", true}, Case{"<Font color=red>", true}));

class MarkdownProbe : public ::testing::TestWithParam<Case> {};

TEST_P(MarkdownProbe, FindsMarkdownSyntax)
{
    EXPECT_EQ(VeskaMentionText::hasMarkdownSyntax(QString::fromUtf8(GetParam().input)), GetParam().expected)
        << GetParam().input;
}

// The near misses fix the limits: "#Title" lacks the space after the hash, "a * b" has spaces
// inside the asterisk, and a link counts with https but not with ftp. Numbered lists are not
// recognised, which agrees with the converter below leaving "1. a" as it is.
INSTANTIATE_TEST_SUITE_P(Bodies, MarkdownProbe,
                         ::testing::Values(Case{"", false}, Case{"plain words", false}, Case{"**bold**", true},
                                           Case{"__bold__", true}, Case{"an *it* word", true},
                                           Case{"~~gone~~", true}, Case{"run `ls`", true},
                                           Case{"> quoted", true}, Case{"text\n- item", true},
                                           Case{"# Title", true}, Case{"#Title", false},
                                           Case{"[site](https://host/page)", true},
                                           Case{"[site](ftp://host/page)", false}, Case{"1. first", false},
                                           Case{"a * b", false}));

struct Conversion {
    const char* markdown;
    const char* html;
};

class MarkdownToHtml : public ::testing::TestWithParam<Conversion> {};

// Compares the whole output as UTF-8 bytes, so even an extra <br> fails the row.
TEST_P(MarkdownToHtml, ConvertsTheSupportedSyntax)
{
    EXPECT_EQ(VeskaMentionText::markdownToHtml(QString::fromUtf8(GetParam().markdown)).toStdString(),
              GetParam().html);
}

// Line breaks become <br> even between two block elements, as "- a\n* b" shows. Markers inside a
// word are left alone ("2*3*4", "snake_case_name"), and so are those inside code, where only HTML
// characters are escaped. Text that already holds an entity passes unchanged: "&amp;lt;" is
// neither escaped again nor decoded.
INSTANTIATE_TEST_SUITE_P(
    Bodies, MarkdownToHtml,
    ::testing::Values(
        Conversion{"**Bold** and *it*", "<b>Bold</b> and <i>it</i>"}, Conversion{"2*3*4", "2*3*4"},
        Conversion{"snake_case_name", "snake_case_name"}, Conversion{"__strong__ _em_", "<b>strong</b> <i>em</i>"},
        Conversion{"~~old~~", "<del>old</del>"}, Conversion{"# Title", "<h1>Title</h1>"},
        Conversion{"  # Title", "  # Title"}, Conversion{"#Title", "#Title"},
        Conversion{"###### x", "<h6>x</h6>"}, Conversion{"a\n## Sub", "a<br><h2>Sub</h2>"},
        Conversion{"- a\n* b", "<li>a</li><br><li>b</li>"}, Conversion{"1. a", "1. a"},
        Conversion{"[site](https://host/page)", "<a href=\"https://host/page\">site</a>"},
        Conversion{"[site](ftp://host/page)", "[site](ftp://host/page)"},
        Conversion{"> said\n> more", "<blockquote>said</blockquote><br><blockquote>more</blockquote>"},
        Conversion{"```js\na < b\n```", "<pre>a &lt; b<br></pre>"},
        Conversion{"```\n**not bold** _x_\n```", "<pre>**not bold** _x_<br></pre>"},
        Conversion{"use `a<b>` *now*", "use <code>a&lt;b&gt;</code> <i>now</i>"},
        Conversion{"&amp;lt;", "&amp;lt;"}, Conversion{"5 < 6 & 7", "5 &lt; 6 &amp; 7"},
        // A quote in a link address cannot end the attribute it is written into.
        Conversion{"[x](https://a.b/\"onclick=\"y)", "<a href=\"https://a.b/%22onclick=%22y\">x</a>"}));

struct Cleaning {
    const char* html;
    const char* clean;
};

class SanitizeHtml : public ::testing::TestWithParam<Cleaning> {};

TEST_P(SanitizeHtml, DropsWrappersAndHostileMarkup)
{
    EXPECT_EQ(VeskaMentionText::sanitizeHtml(QString::fromUtf8(GetParam().html)).toStdString(), GetParam().clean);
}

// A reply wrapper and a document head go together with their content, while html and body lose
// only their tags. Blank runs between tags and at both ends are removed, as are closing tags at
// the start that nothing opened.
INSTANTIATE_TEST_SUITE_P(
    Wrappers, SanitizeHtml,
    ::testing::Values(
        Cleaning{"<mx-reply><blockquote>earlier</blockquote></mx-reply>answer", "answer"},
        Cleaning{"<MX_REPLY>quoted</mx_reply> hi", "hi"},
        Cleaning{"<!DOCTYPE html><html><head><title>t</title></head><body><p>x</p></body></html>", "<p>x</p>"},
        Cleaning{"a<!-- note -->b", "ab"}, Cleaning{"<meta charset=\"utf-8\"><link rel=x>text", "text"},
        Cleaning{"<p>x</p>\n  \n<p>y</p>", "<p>x</p><p>y</p>"},
        Cleaning{"</div></p>  </span>text", "text"}, Cleaning{"  <b>x</b>  ", "<b>x</b>"}));

// A script element goes with its content only when it is closed; otherwise just the tag goes and
// the rest stays as text, so "a<script>alert(1)" gives "aalert(1)". A refused address removes the
// href but keeps the link's text, whatever the quoting, letter case or leading space. Other
// attributes, such as class, survive.
INSTANTIATE_TEST_SUITE_P(
    Hostile, SanitizeHtml,
    ::testing::Values(
        Cleaning{"a<script>alert(1)</script>b", "ab"}, Cleaning{"a<SCRIPT src=x.js></SCRIPT>b", "ab"},
        Cleaning{"a<script>alert(1)", "aalert(1)"}, Cleaning{"<style>p{}</style>x", "x"},
        Cleaning{"<img src=x onerror=\"alert(1)\">", "<img src=x>"},
        Cleaning{"<b onclick='steal()' class=\"k\">x</b>", "<b class=\"k\">x</b>"},
        Cleaning{"<a href=\"javascript:alert(1)\">x</a>", "<a>x</a>"},
        Cleaning{"<a href=' JavaScript:alert(1)'>x</a>", "<a>x</a>"},
        Cleaning{"<a href=javascript:alert(1)>x</a>", "<a>x</a>"},
        Cleaning{"<a data-href=\"javascript:x\" href=\"https://ok.example\">x</a>",
                 "<a href=\"https://ok.example\">x</a>"},
        Cleaning{"<a href=\"data:text/html,x\">x</a>", "<a>x</a>"},
        Cleaning{"<a href=\"mailto:kilo@example.org\">m</a>", "<a href=\"mailto:kilo@example.org\">m</a>"},
        Cleaning{"<br/>x", "<br/>x"}));

} // namespace
