/*
 * Rewrites Markdown line by line so that images turn into links and a "<" in running text is
 * escaped. Fence lines and the lines between them pass through unchanged, since code is shown
 * literally; the others go through inertLine, which also copies inline code spans as they are. The
 * number of lines stays the same.
 */
#include "shared/widgets/rich_text/inert_markdown.h"

#include <QStringList>

namespace tessaly::widgets {
namespace {

bool opensOrClosesFence(const QString& line)
{
    const QString start = line.trimmed();
    return start.startsWith(QLatin1String("```")) || start.startsWith(QLatin1String("~~~"));
}

qsizetype backtickRun(const QString& line, qsizetype at)
{
    qsizetype end = at;
    while (end < line.size() && line.at(end) == u'`')
        ++end;
    return end - at;
}

// The end of the code span opened by a run of `length` backticks at `at`,
// or -1 when no run of the same length closes it on this line.
qsizetype codeSpanEnd(const QString& line, qsizetype at, qsizetype length)
{
    for (qsizetype i = at + length; i < line.size();) {
        const qsizetype run = backtickRun(line, i);
        if (run == length)
            return i + run;
        // A run of another length is skipped whole, or its tail could pass for the closing run. In
        // "`a``b`" the single backtick at 0 skips the pair at 2 and closes at 5, which returns 6.
        i += run > 0 ? run : 1;
    }
    return -1;
}

QString inertLine(const QString& line)
{
    QString out;
    out.reserve(line.size() + 8);
    for (qsizetype i = 0; i < line.size();) {
        const QChar c = line.at(i);
        // An escaped pair is copied whole, so "\<" gets no second backslash and an escaped
        // backtick opens no code span.
        if (c == u'\\' && i + 1 < line.size()) {
            out += line.mid(i, 2);
            i += 2;
        } else if (c == u'`') {
            const qsizetype run = backtickRun(line, i);
            const qsizetype end = codeSpanEnd(line, i, run);
            // Without a closing run only the backticks themselves are copied, and the text after
            // them is still scanned.
            const qsizetype next = end < 0 ? i + run : end;
            out += line.mid(i, next - i);
            i = next;
        } else if (c == u'!' && i + 1 < line.size() && line.at(i + 1) == u'[') {
            // Dropping the "!" leaves the link: "![cat](u)" becomes "[cat](u)".
            ++i;
        } else if (c == u'<') {
            out += QLatin1String("\\<");
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace

QString InertMarkdown::of(const QString& markdown)
{
    QStringList lines = markdown.split(u'\n');
    bool fenced = false;
    for (QString& line : lines) {
        if (opensOrClosesFence(line))
            fenced = !fenced;
        else if (!fenced)
            line = inertLine(line);
    }
    return lines.join(u'\n');
}

} // namespace tessaly::widgets
