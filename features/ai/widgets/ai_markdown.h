#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace tessaly::features::ai {

// One piece of an answer: a fenced code block or the text around it.
struct AiMarkdownSegment {
    bool isCode = false;
    QString text;
    QString code;
    std::optional<QString> language;

    bool operator==(const AiMarkdownSegment&) const = default;
};

// One run of a text block. Every run is drawn as plain text; its kind only
// picks the style.
struct AiMarkdownRun {
    enum class Kind { plain, bold, code, heading1, heading2, heading3, lineBreak };
    Kind kind = Kind::plain;
    QString text;

    bool operator==(const AiMarkdownRun&) const = default;
};

// The small Markdown subset of AI answers: fenced code, three heading
// levels, bold and inline code; everything else stays as written.
class AiMarkdown {
public:
    AiMarkdown() = delete;

    // Closed fences become code segments; an open fence stays text.
    static std::vector<AiMarkdownSegment> parseContent(const QString& content);
    // The lines of a text segment with line breaks between them.
    static std::vector<AiMarkdownRun> formatText(const QString& text);
    // Bold and inline code of one ordinary line.
    static std::vector<AiMarkdownRun> parseInline(const QString& line);
    // The code block's label: its language in upper case, else CODE.
    static QString codeLabel(const std::optional<QString>& language);
};

} // namespace tessaly::features::ai
