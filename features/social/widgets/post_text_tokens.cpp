/*
 * Splits a post's text into plain, hashtag and mention pieces and finds out whom a mention names.
 * postTextTokens walks the pattern's matches and asks resolveMentionedUserId about each mention,
 * which tries the tagged users before the directory. The directory is a pair of functions, so the
 * lookup isn't tied to the social service.
 */
#include "features/social/widgets/post_text_tokens.h"

#include "core/social/matrix_social_service.h"

#include <QRegularExpression>

namespace tessaly::features::social {

MentionDirectory MentionDirectory::social()
{
    return {
        .displayName = [](const QString& userId) {
            return core::MatrixSocialService::instance().resolveUserDisplayName(userId);
        },
        .firstColleague = [](const QString& key) -> std::optional<QString> {
            const auto found = core::MatrixSocialService::instance().getKnownColleagues(false, std::nullopt, key);
            if (found.isEmpty())
                return std::nullopt;
            return found.front().userId;
        },
    };
}

std::optional<QString> resolveMentionedUserId(const QString& mention, const QStringList& taggedUserIds,
                                              const MentionDirectory& directory)
{
    QString key = mention;
    if (const qsizetype at = key.indexOf(u'@'); at >= 0)
        key.remove(at, 1);
    key = key.trimmed().toLower();
    // Without this a lone "@" would name the first tagged user, because every name starts with the
    // empty string.
    if (key.isEmpty())
        return std::nullopt;
    if (mention.startsWith(u'@') && mention.contains(u':'))
        return mention;
    // List order decides: the first user to pass any of the three tests wins. Both sides are in
    // lower case, so "@Lan" finds "lan nguyen".
    for (const QString& userId : taggedUserIds) {
        const QString name = directory.displayName(userId).toLower();
        if (name == key || name.startsWith(key) || userId.toLower().contains(key))
            return userId;
    }
    return directory.firstColleague(key);
}

std::vector<PostTextToken> postTextTokens(const QString& text, const QStringList& taggedUserIds,
                                          const MentionDirectory& directory)
{
    // The full id stands first because alternatives are tried in order; the name form would stop
    // at the colon. A name takes up to three words, as the pattern can't tell where it ends.
    static const QRegularExpression pattern(
        QStringLiteral("(@[a-zA-Z0-9._=-]+:[a-zA-Z0-9.-]+|@[\\p{L}\\p{N}_.-]+(?:\\s+[\\p{L}\\p{N}_.-]+){0,2}|"
                       "#[\\p{L}\\p{N}_]+)"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    std::vector<PostTextToken> tokens;
    qsizetype position = 0;
    // Text before position is already in the tokens. An empty stretch adds no piece, so
    // neighbouring matches get nothing between them.
    const auto plainUpTo = [&](qsizetype end) {
        if (position < end)
            tokens.push_back({.text = text.mid(position, end - position)});
    };
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        plainUpTo(match.capturedStart());
        QString token = match.captured();
        if (!token.startsWith(u'@')) {
            tokens.push_back({.kind = PostTextToken::Kind::hashtag, .text = token});
            position = match.capturedEnd();
            continue;
        }
        std::optional<QString> userId = resolveMentionedUserId(token, taggedUserIds, directory);
        // The match may have swallowed ordinary words. In "Hi @Lan went home" it is "@Lan went
        // home"; if nobody fits, it is cut to "@Lan" and looked up once more.
        if (!userId && token.contains(u' ')) {
            token = token.split(whiteSpace).front();
            userId = resolveMentionedUserId(token, taggedUserIds, directory);
        }
        tokens.push_back({.kind = PostTextToken::Kind::mention, .text = token, .userId = userId});
        // Moves past the token as kept, not the whole match. In that example position becomes 3 +
        // 4 = 7, so " went home" follows as plain text and nothing is lost.
        position = match.capturedStart() + token.size();
    }
    plainUpTo(text.size());
    return tokens;
}

} // namespace tessaly::features::social
