/*
 * Checks the decoding of HTML character references and the removal of tags from text that may hold
 * escaped markup. Both functions decode a single time, so doubly escaped text stays escaped once.
 * References that cannot be decoded are left as written.
 */
#include "core/utils/html_unescape_util.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

struct UnescapeCase {
    QString text;
    QString expected;
};

TEST(HtmlUnescapeUtilTest, DecodesReferencesInTheirOrder)
{
    // 74 and 0x4A are both J, with either case of x and of the hex digits. The named non-breaking
    // space becomes a plain blank, but its numeric form 160 keeps U+00A0.
    const UnescapeCase cases[] = {
        {QStringLiteral("no references at all"), QStringLiteral("no references at all")},
        {QStringLiteral("&#74;&#x4a;&#X4A;"), QStringLiteral("JJJ")},
        {QStringLiteral("&#0065;&#x1F600;"), QStringLiteral("A😀")},
        {QStringLiteral("&quot;a&apos;b&lt;c&gt;"), QStringLiteral("\"a'b<c>")},
        // Only one round: an escaped reference comes out as a reference.
        {QStringLiteral("&amp;lt;"), QStringLiteral("&lt;")},
        {QStringLiteral("a&nbsp;b"), QStringLiteral("a b")},
        {QStringLiteral("a&#160;b"), QStringLiteral("a\u00A0b")},
        {QStringLiteral("&copy; &eacute; & alone"), QStringLiteral("&copy; &eacute; & alone")},
    };
    for (const UnescapeCase& c : cases)
        EXPECT_EQ(HtmlUnescapeUtil::unescape(c.text), c.expected) << c.text.toStdString();
}

TEST(HtmlUnescapeUtilTest, StrippedMarkupHoldsNoTagEvenWhenTheTagWasEscaped)
{
    // Escaped tags vanish too, so decoding has to come before stripping; the other order would
    // leave a live img tag in the result. A lone less-than sign is no tag and stays.
    const UnescapeCase cases[] = {
        {QStringLiteral("<b>An</b> &amp; Bình"), QStringLiteral("An & Bình")},
        {QStringLiteral("&lt;img src=&quot;http://127.0.0.1:9/x.png&quot;&gt;hi"), QStringLiteral("hi")},
        {QStringLiteral("&#60;img src=x&#62;hi&#x3C;/b&#x3E;"), QStringLiteral("hi")},
        {QStringLiteral("&amp;lt;b&amp;gt;"), QStringLiteral("&lt;b&gt;")},
        {QStringLiteral("1 &lt; 2"), QStringLiteral("1 < 2")},
    };
    for (const UnescapeCase& c : cases)
        EXPECT_EQ(HtmlUnescapeUtil::stripTags(c.text), c.expected) << c.text.toStdString();
}

TEST(HtmlUnescapeUtilTest, ReferencesOutsideUnicodeStayAsWritten)
{
    // 1114112 is 0x110000, one past the last code point. The longer numbers would overflow a
    // 32-bit or 64-bit integer and must not wrap round to a valid character.
    const QString kept[] = {
        QStringLiteral("&#0;"),
        QStringLiteral("&#1114112;"),
        QStringLiteral("&#x110000;"),
        QStringLiteral("&#99999999999999999999999;"),
        QStringLiteral("&#xFFFFFFFFFFFF;"),
        QStringLiteral("&#12a;"),
        QStringLiteral("&#x;"),
    };
    for (const QString& text : kept)
        EXPECT_EQ(HtmlUnescapeUtil::unescape(text), text) << text.toStdString();
    // 1114111 is 0x10FFFF, the last code point, and is still decoded.
    EXPECT_EQ(HtmlUnescapeUtil::unescape(QStringLiteral("&#1114111;")), QString::fromUcs4(U"\U0010FFFF", 1));
}

} // namespace
} // namespace tessaly::core
