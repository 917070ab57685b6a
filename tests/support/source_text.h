#pragma once

#include <QString>

namespace tessaly::testing {

// Where the string literal that starts at `at` ends (its closing quote).
inline qsizetype literalEnd(const QString& source, qsizetype at)
{
    const QChar quote = source[at];
    qsizetype i = at + 1;
    while (i < source.size() && source[i] != quote)
        i += source[i] == u'\\' ? 2 : 1;
    return i;
}

// The source of a QML, JavaScript or C++ file with its comments blanked out,
// string literals and line breaks kept.
inline QString withoutComments(QString source)
{
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        if (c == u'"' || c == u'\'' || c == u'`') {
            i = literalEnd(source, i);
        } else if (source.mid(i, 2) == QStringLiteral("//")) {
            for (; i < source.size() && source[i] != u'\n'; ++i)
                source[i] = u' ';
        } else if (source.mid(i, 2) == QStringLiteral("/*")) {
            const qsizetype end = source.indexOf(QStringLiteral("*/"), i);
            const qsizetype stop = end < 0 ? source.size() : end + 2;
            for (; i < stop; ++i)
                if (source[i] != u'\n')
                    source[i] = u' ';
            --i;
        }
    }
    return source;
}

} // namespace tessaly::testing
