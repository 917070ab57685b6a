/*
 * Decides what a tapped link does, from its address alone. linkTapAction first drops targets with
 * another scheme, then sorts permalinks from ordinary links, and looks for a user id only within
 * permalinks.
 */
#include "shared/widgets/rich_text/link_policy.h"

#include <QRegularExpression>
#include <cctype>

namespace tessaly::widgets {
namespace {

// An unfinished pattern, anchored at the start and ending after "/#/": linkTapAction matches it
// alone, while matrixPermalinkId appends the id group. The host is escaped so that its dot matches
// only a dot.
const QString& permalinkPrefix()
{
    static const QString prefix =
        QStringLiteral("^https?://%1/#/").arg(QRegularExpression::escape(kMatrixPermalinkHost));
    return prefix;
}

} // namespace

bool isOpenableLinkTarget(const QString& target)
{
    static const QRegularExpression openable(QStringLiteral("^(?:https?://|mailto:)"),
                                             QRegularExpression::CaseInsensitiveOption);
    return openable.match(target.trimmed()).hasMatch();
}

std::optional<QString> percentDecoded(const QString& encoded)
{
    // Works on bytes, because one character may take several escapes: "%C3%A9" is a single letter.
    const QByteArray raw = encoded.toUtf8();
    QByteArray bytes;
    bytes.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '%') {
            bytes += raw[i];
            continue;
        }
        // Two hex digits must follow the percent sign, so "%4" at the end fails while "%40" gives
        // "@".
        if (i + 2 >= raw.size() || !isxdigit(uchar(raw[i + 1])) || !isxdigit(uchar(raw[i + 2])))
            return std::nullopt;
        bytes += char(raw.mid(i + 1, 2).toInt(nullptr, 16));
        i += 2;
    }
    QString decoded = QString::fromUtf8(bytes);
    // fromUtf8 puts U+FFFD in place of invalid bytes, so one that the input did not have means a
    // failed decoding, as with "%FF".
    if (decoded.contains(QChar::ReplacementCharacter) && !encoded.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    return decoded;
}

std::optional<QString> matrixPermalinkId(const QString& target)
{
    // The id ends before a "?" or "#", so "@ann:example.org?via=x" yields "@ann:example.org".
    static const QRegularExpression permalink(permalinkPrefix() + QStringLiteral("([^?#]+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto match = permalink.match(target);
    return match.hasMatch() ? percentDecoded(match.captured(1)) : std::nullopt;
}

std::optional<TapAction> linkTapAction(const QString& target)
{
    if (!isOpenableLinkTarget(target))
        return std::nullopt;
    // Any permalink stays in the app, also one to an alias ("#/#room:server").
    static const QRegularExpression permalink(permalinkPrefix(), QRegularExpression::CaseInsensitiveOption);
    if (!permalink.match(target).hasMatch())
        return TapAction{TapAction::Kind::openLink, target};
    // The profile gets the decoded id, while other permalinks keep the full address. An id that
    // can't be decoded also ends up there.
    if (const auto id = matrixPermalinkId(target); id && id->startsWith(u'@'))
        return TapAction{TapAction::Kind::showUserProfile, *id};
    return TapAction{TapAction::Kind::openPermalink, target};
}

} // namespace tessaly::widgets
