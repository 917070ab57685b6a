#pragma once

#include <QString>

namespace tessaly::widgets {

// How the rich message text reads a body: as HTML, as Markdown turned into
// HTML, or as plain text. VeskaMentionText.qml shows the result.
class VeskaMentionText {
public:
    VeskaMentionText() = delete;

    // Any of the markers of common HTML makes a body HTML.
    static bool isHtml(const QString& body);
    static bool hasMarkdownSyntax(const QString& body);
    static QString markdownToHtml(const QString& markdown);
    // Drops reply fallbacks, document wrappers, scripts, styles, event
    // handler attributes and links that may not leave the app.
    static QString sanitizeHtml(const QString& html);
};

} // namespace tessaly::widgets
