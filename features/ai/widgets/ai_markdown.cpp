/*
 * Splits an answer into code and text segments, then a text segment into styled runs. parseContent
 * and parseInline share one method: walk the pattern's matches, emit the text between the previous
 * match and this one, emit the match without its markers, and finally emit the rest. formatText
 * cuts the text into lines and sends those that are not headings to parseInline.
 */
#include "features/ai/widgets/ai_markdown.h"

#include <QRegularExpression>

namespace tessaly::features::ai {
namespace {

using Kind = AiMarkdownRun::Kind;

// The lazy body ends at the nearest closing fence. The newline after the language is dropped, but
// one before the closing fence stays: a fence opened with cpp around the line "x;" gives language
// "cpp" and code "x;\n".
const QRegularExpression& fencePattern()
{
    static const QRegularExpression pattern(QStringLiteral("```([a-zA-Z0-9_-]*)\\n?([\\s\\S]*?)```"));
    return pattern;
}

// An unclosed marker does not match and stays in the plain text.
const QRegularExpression& inlinePattern()
{
    static const QRegularExpression pattern(QStringLiteral("(\\*\\*.*?\\*\\*|`.*?`)"));
    return pattern;
}

AiMarkdownSegment textSegment(QString text)
{
    return {.isCode = false, .text = std::move(text), .code = {}, .language = std::nullopt};
}

} // namespace

std::vector<AiMarkdownSegment> AiMarkdown::parseContent(const QString& content)
{
    std::vector<AiMarkdownSegment> segments;
    qsizetype end = 0;
    for (auto it = fencePattern().globalMatch(content); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() > end)
            segments.push_back(textSegment(content.mid(end, match.capturedStart() - end)));
        segments.push_back({.isCode = true,
                            .text = {},
                            .code = match.captured(2),
                            .language = match.captured(1).trimmed()});
        end = match.capturedEnd();
    }
    if (end < content.size())
        segments.push_back(textSegment(content.mid(end)));
    return segments;
}

std::vector<AiMarkdownRun> AiMarkdown::formatText(const QString& text)
{
    // The space belongs to each prefix, so "#tag" and "#### x" are ordinary lines.
    static const std::pair<QLatin1StringView, Kind> headings[] = {
        {QLatin1StringView("### "), Kind::heading3},
        {QLatin1StringView("## "), Kind::heading2},
        {QLatin1StringView("# "), Kind::heading1},
    };
    std::vector<AiMarkdownRun> runs;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Breaks stand between lines, not after them: "a\n\nb" gives a, two breaks, b.
        if (i > 0)
            runs.push_back({Kind::lineBreak, QStringLiteral("\n")});
        const QString& line = lines[i];
        const auto heading = std::find_if(std::begin(headings), std::end(headings),
                                          [&](const auto& prefix) { return line.startsWith(prefix.first); });
        if (heading != std::end(headings)) {
            runs.push_back({heading->second, line.mid(heading->first.size())});
            continue;
        }
        const std::vector<AiMarkdownRun> inlineRuns = parseInline(line);
        runs.insert(runs.end(), inlineRuns.begin(), inlineRuns.end());
    }
    return runs;
}

std::vector<AiMarkdownRun> AiMarkdown::parseInline(const QString& line)
{
    std::vector<AiMarkdownRun> runs;
    qsizetype end = 0;
    for (auto it = inlinePattern().globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() > end)
            runs.push_back({Kind::plain, line.mid(end, match.capturedStart() - end)});
        // For "a **b** c" the match is five characters long, so mid(2, 1) gives b, between the
        // plain runs "a " and " c".
        const QString marked = match.captured(1);
        if (marked.startsWith(QLatin1StringView("**")))
            runs.push_back({Kind::bold, marked.mid(2, marked.size() - 4)});
        else
            runs.push_back({Kind::code, marked.mid(1, marked.size() - 2)});
        end = match.capturedEnd();
    }
    if (end < line.size())
        runs.push_back({Kind::plain, line.mid(end)});
    return runs;
}

QString AiMarkdown::codeLabel(const std::optional<QString>& language)
{
    return language && !language->isEmpty() ? language->toUpper() : QStringLiteral("CODE");
}

} // namespace tessaly::features::ai
