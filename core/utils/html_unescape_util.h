#pragma once

#include <QString>

namespace tessaly::core {

// Decodes the HTML character references that message bodies carry.
class HtmlUnescapeUtil {
public:
    HtmlUnescapeUtil() = delete;

    // Numeric references (decimal, then hexadecimal) and &quot; &apos; &lt;
    // &gt; &nbsp; &amp;, in that order; a reference outside Unicode stays.
    static QString unescape(const QString& text);
    // Markup as plain text: references are decoded first, then every tag
    // goes, so an escaped tag never comes back as markup.
    static QString stripTags(const QString& html);
};

} // namespace tessaly::core
