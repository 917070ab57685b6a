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
};

} // namespace tessaly::core
