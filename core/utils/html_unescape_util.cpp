#include "core/utils/html_unescape_util.h"

#include <QRegularExpression>
#include <array>
#include <utility>

namespace tessaly::core {
namespace {

constexpr char32_t kMaxCodePoint = 0x10FFFF;

QString replaceNumeric(const QString& text, const QRegularExpression& pattern, int base)
{
    QString out;
    qsizetype copied = 0;
    auto matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        out += QStringView(text).mid(copied, match.capturedStart() - copied);
        bool ok = false;
        const char32_t codePoint = match.capturedView(1).toUInt(&ok, base);
        if (ok && codePoint >= 1 && codePoint <= kMaxCodePoint)
            out += QString::fromUcs4(&codePoint, 1);
        else
            out += match.capturedView(0);
        copied = match.capturedEnd();
    }
    out += QStringView(text).mid(copied);
    return out;
}

} // namespace

QString HtmlUnescapeUtil::unescape(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    static const QRegularExpression decimal(QStringLiteral("&#([0-9]+);"));
    static const QRegularExpression hexadecimal(QStringLiteral("&#[xX]([0-9a-fA-F]+);"));
    // &amp; last, so that an escaped reference decodes only once.
    static const std::array<std::pair<QString, QString>, 6> named{{
        {QStringLiteral("&quot;"), QStringLiteral("\"")},
        {QStringLiteral("&apos;"), QStringLiteral("'")},
        {QStringLiteral("&lt;"), QStringLiteral("<")},
        {QStringLiteral("&gt;"), QStringLiteral(">")},
        {QStringLiteral("&nbsp;"), QStringLiteral(" ")},
        {QStringLiteral("&amp;"), QStringLiteral("&")},
    }};
    QString out = replaceNumeric(replaceNumeric(text, decimal, 10), hexadecimal, 16);
    for (const auto& [reference, character] : named)
        out.replace(reference, character);
    return out;
}

QString HtmlUnescapeUtil::stripTags(const QString& html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return unescape(html).remove(tag);
}

} // namespace tessaly::core
