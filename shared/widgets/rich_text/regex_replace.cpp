/*
 * Rebuilds the text from left to right, copying what lies between matches and inserting the
 * callback's result for each; inserted text is not searched again.
 */
#include "shared/widgets/rich_text/regex_replace.h"

namespace tessaly::widgets {

QString replaceEach(const QString& text, const QRegularExpression& pattern,
                    const std::function<QString(const QRegularExpressionMatch&)>& make)
{
    QString out;
    qsizetype last = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        out += QStringView(text).mid(last, match.capturedStart() - last);
        out += make(match);
        last = match.capturedEnd();
    }
    // Without a match, last is still 0 and this copies everything.
    out += QStringView(text).mid(last);
    return out;
}

} // namespace tessaly::widgets
